// What the front-end menus ask of the Java side, and the rating counters over the build
// version the device reports.
#include <gmock/gmock.h>

#include "bridge/JavaTestSupport.h"
#include "core/profile/VersionManager.h"
#include "engine/Director.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "menus/CreditsNode.h"
#include "menus/ModalPrompt.h"
#include "menus/RateManager.h"
#include "menus/ReviewLayer.h"
#include "menus/ReviewNode.h"
#include "menus/SettingsNode.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

class MenusBridgeTest : public JavaBridgeTest {
protected:
    engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }
};

// Each case is a start of the application with the build version the device reports.
TEST_F(MenusBridgeTest, TheRatingCountersLastAsLongAsTheBuildVersion) {
    struct Case {
        const char* version;
        int countAtStart;
        bool ratedAtStart;
    };
    // The rows build on each other and must stay in this order. Row one ends with three events and
    // the rated mark; row two has the same version and finds 3 and true, while row three's new
    // version finds 0 and false.
    const Case cases[] = {
        {"2.0", 0, false}, // a fresh installation
        {"2.0", 3, true},  // the same version again: carried over
        {"2.1", 0, false}, // a new version: both start again
        {"2.1", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        setJavaSetting("skerrin.buildVersion", c.version);
        // The version is recorded before the new RateManager is made, in the order of an
        // application start.
        VersionManager::getInstance()->start();
        // Only the object goes away. The settings store keeps its values, and they are what a real
        // restart would find.
        RateManager::destroyInstance(); // the application starts again
        RateManager* rate = RateManager::getInstance();
        EXPECT_EQ(store().getInt("RateEventCount"), c.countAtStart);
        EXPECT_EQ(rate->isCurrentVersionRated(), c.ratedAtStart);
        EXPECT_EQ(store().getString("CurrentVersionTraking"), c.version);
        // These three events and the rated mark below are the state the next row starts from.
        for (int i = 0; i < 3; ++i)
            rate->addRateItEventCount();
        store().setBool("LastVersionRated", true);
    }
}

TEST_F(MenusBridgeTest, TheReviewPromptsRateButtonOpensTheStoresDialog) {
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    ReviewLayer* prompt = ReviewLayer::create();
    ASSERT_NE(prompt, nullptr);
    // dynamic_cast passes a null pointer through, so the single assert below covers both a missing
    // child and one of another type.
    auto* panel = dynamic_cast<ReviewNode*>(prompt->getChildByTag(ModalPrompt::kContentTag));
    ASSERT_NE(panel, nullptr);
    // Empties the call record, so the exact match below sees just what the tap causes.
    takeJavaCalls();
    panel->didTapRateItem();
    EXPECT_THAT(takeJavaCalls(), ElementsAre("openRateDialog()"));
    // The version counts as rated from the tap itself: no callback is delivered between the tap
    // and this check.
    EXPECT_TRUE(RateManager::getInstance()->isCurrentVersionRated());
}

TEST_F(MenusBridgeTest, TheCreditsShowTheBuildVersionAsRecorded) {
    // The suffix shows that the text reaches the label unchanged, not parsed as a number and
    // formatted again.
    setJavaSetting("skerrin.buildVersion", "2.3.1 (beta)");
    // The version has to be recorded before the node is created, since the label is read straight
    // after creation.
    VersionManager::getInstance()->start();
    CreditsNode* credits = CreditsNode::create();
    ASSERT_NE(credits, nullptr);
    auto* version = dynamic_cast<engine::Label*>(credits->getChildByTag(CreditsNode::kVersionTag));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getString(), "2.3.1 (beta)");
    ASSERT_NE(credits->getChildByTag(CreditsNode::kHiddenTag), nullptr);
    EXPECT_FALSE(credits->getChildByTag(CreditsNode::kHiddenTag)->isVisible());
}

#if SKERRIN_DEVELOPER_MENU
TEST_F(MenusBridgeTest, TheSettingsTestNotificationIsScheduledTenSecondsAhead) {
    SettingsNode* settings = SettingsNode::create();
    ASSERT_NE(settings, nullptr);
    takeJavaCalls();
    settings->didTapTestNotifications();
    // Contains allows the tap to make other Java calls besides this one.
    EXPECT_THAT(takeJavaCalls(), Contains("addLocalNotification(Test,10)"));
}
#endif

} // namespace

#include <gmock/gmock.h>

#include "common/GameFixture.h"
#include "core/profile/VersionManager.h"
#include "engine/platform/SettingsStore.h"
#include "menus/RateManager.h"

namespace {

using ::testing::ElementsAre;

class RateManagerTest : public GameTest {
protected:
    engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }
};

TEST_F(RateManagerTest, TheSeventhCountedEventIsTheFirstDueUntilTheVersionIsRated) {
    std::vector<bool> due;
    for (int event = 0; event < 8; ++event)
        due.push_back(RateManager::getInstance()->addRateItEventCount());
    EXPECT_THAT(due, ElementsAre(false, false, false, false, false, false, true, true));
    store().setBool("LastVersionRated", true);
    EXPECT_TRUE(RateManager::getInstance()->isCurrentVersionRated());
    EXPECT_FALSE(RateManager::getInstance()->addRateItEventCount());
    EXPECT_EQ(store().getInt("RateEventCount"), 9) << "still counted";
}

// Without the Java side the build version is unknown, so every start counts as a new version.
TEST_F(RateManagerTest, AnotherVersionStartsTheCountersAgain) {
    const std::string current = VersionManager::getInstance()->getCurrentVersion();
    store().setString("CurrentVersionTraking", current + "-older");
    store().setInt("RateEventCount", 4);
    store().setBool("LastVersionRated", true);
    RateManager::getInstance();
    EXPECT_EQ(store().getInt("RateEventCount"), 0);
    EXPECT_FALSE(store().getBool("LastVersionRated"));
    EXPECT_EQ(store().getString("CurrentVersionTraking"), current);
}

} // namespace

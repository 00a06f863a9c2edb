#include <gmock/gmock.h>

#include "common/GameFixture.h"
#include "core/profile/VersionManager.h"
#include "engine/platform/SettingsStore.h"
#include "menus/RateManager.h"

namespace {

class RateManagerTest : public GameTest {
protected:
    engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }
};

// One installation's life: counted run ends, closes and a rating, with the answer and the
// stored count after each step.
TEST_F(RateManagerTest, TheCountersFollowRunEndsClosesAndTheRating) {
    enum class Step { Count, Close, Rate };
    struct Case {
        Step step;
        int times;
        bool lastAnswer; // of the last count of the step
        int count;       // stored after the step
        bool rated;
    };
    const Case cases[] = {
        {Step::Count, 6, false, 6, false}, // six run ends: not due yet
        {Step::Count, 1, true, 7, false},  // the seventh is the first due
        {Step::Count, 3, true, 10, false}, // and every later one
        {Step::Close, 1, false, 0, false}, // the close button starts again
        {Step::Count, 6, false, 6, false}, {Step::Count, 1, true, 7, false},
        {Step::Rate, 1, false, 7, true}, // rated: still counted, never due
        {Step::Count, 5, false, 12, true},
    };
    RateManager* rate = RateManager::getInstance();
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        bool answer = false;
        for (int n = 0; n < c.times; ++n) {
            switch (c.step) {
            case Step::Count:
                answer = rate->addRateItEventCount();
                break;
            case Step::Close:
                rate->resetRateItEventCount();
                break;
            case Step::Rate:
                rate->openRateDialog();
                break;
            }
        }
        if (c.step == Step::Count) {
            EXPECT_EQ(answer, c.lastAnswer);
        }
        EXPECT_EQ(store().getInt("RateEventCount"), c.count);
        EXPECT_EQ(rate->isCurrentVersionRated(), c.rated);
    }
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

#include <gmock/gmock.h>

#include <string>

#include "common/GameFixture.h"
#include "core/text/TimeUtil.h"
#include "engine/platform/SettingsStore.h"
#include "rewards/DailyReward.h"

namespace {

using E = GameEntityType;

class DailyRewardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        setWallClock(1766836800.0); // 2025-12-27 12:00 UTC
    }
    engine::SettingsStore& store() { return *engine::SettingsStore::getInstance(); }
    void recordedAgo(long seconds, E last, int next, int level = 0) {
        store().setString("DailyRewardTimeLastLetterPickedString",
                          std::to_string(static_cast<long>(TimeUtil::nowSeconds()) - seconds));
        store().setInt("DailyRewardLastLetterPicked", static_cast<int>(last));
        store().setInt("DailyRewardNextLetter", next);
        store().setInt("DailyRewardLevel", level);
    }
};

TEST_F(DailyRewardTest, AFreshInstallationStartsTheWordAtB) {
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusB);
    EXPECT_TRUE(DailyReward::isRewarded());
    EXPECT_EQ(store().getInt("DailyRewardLevel"), 0);
}

TEST_F(DailyRewardTest, LettersAdvanceAndSCompletesTheWord) {
    DailyReward::setLastBonusLetterPicked(E::BonusB);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusO);
    DailyReward::setLastBonusLetterPicked(E::BonusU);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusS);
    DailyReward::setLastBonusLetterPicked(E::BonusS);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::None);
    EXPECT_EQ(store().getInt("DailyRewardLevel"), 1);
    EXPECT_FALSE(DailyReward::isRewarded());
    store().setInt("DailyRewardLevel", 4);
    DailyReward::setLastBonusLetterPicked(E::BonusS);
    EXPECT_EQ(store().getInt("DailyRewardLevel"), 5);
}

TEST_F(DailyRewardTest, ANewDayKeepsACompletedWordsLevelAndRestartsOtherwise) {
    // Yesterday is between one and two days before the end of today.
    recordedAgo(86400 + 60, E::BonusS, 0, 2);
    store().setBool("DailyRewardRewarded", false);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusB);
    EXPECT_EQ(store().getInt("DailyRewardLevel"), 2);
    EXPECT_TRUE(DailyReward::isRewarded()) << "an unclaimed prize is dropped";

    recordedAgo(86400 + 60, E::BonusN, 26, 2);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusB);
    EXPECT_EQ(store().getInt("DailyRewardLevel"), 0) << "yesterday ended without the word";

    recordedAgo(3 * 86400, E::BonusS, 0, 3);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusB);
    EXPECT_EQ(store().getInt("DailyRewardLevel"), 0) << "a missed day";

    recordedAgo(0, E::BonusN, 26, 1);
    EXPECT_EQ(DailyReward::getNextBonusLetter(), E::BonusU) << "today: nothing changes";
    EXPECT_EQ(store().getInt("DailyRewardLevel"), 1);
}

} // namespace

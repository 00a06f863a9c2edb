/*
 * Checks which scores a run still has to beat and what the end of a run sets off: the upgrade
 * hint, the rating prompt, the stage statistics and the daily letter. The score list is built
 * either straight from made-up friend scores or by a run that takes the best distance from the
 * profile. Runs read the profile, the settings store, the missions and the weapon table, so the
 * tests prepare these before makeRun() and look at the run or the store after gameOver() or a
 * record call. Where a test changes the store while a run is alive, it plays the passing of time.
 */
#include <gmock/gmock.h>

#include <string>

#include "RunStateFixture.h"
#include "career/Mission.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/TimeUtil.h"
#include "engine/platform/SettingsStore.h"
#include "menus/RateManager.h"
#include "play/ScoresToBeat.h"
#include "rewards/DailyReward.h"

namespace {

using ::testing::ElementsAre;

class ScoresAndGameOverTest : public RunStateTest {
protected:
    static UserScore friendScore(int score, bool local = false) {
        // The id comes from the score, so two calls with 700 give entries that agree in id as well
        // as in score.
        return UserScore(UserScoreType::GameServices, "id" + std::to_string(score), "friend", local, score);
    }
    // Keeps the order of the list, so ElementsAre checks the sorting along with the content.
    static std::vector<int> scoresOf(const std::vector<UserScore>& list) {
        std::vector<int> scores;
        for (const UserScore& score : list)
            scores.push_back(score.score);
        return scores;
    }
    static UserScore own(int best) { return UserScore(UserScoreType::Local, "", "Me", true, best); }
};

TEST_F(ScoresAndGameOverTest, FriendsAboveTheBestComeHighestFirstThenTheOwnEntry) {
    const std::vector<UserScore> friends = {friendScore(900), friendScore(700), friendScore(700),
                                            friendScore(300), friendScore(1200, true)};
    EXPECT_THAT(scoresOf(ScoresToBeat::build(friends, 500, own(500), 0.0f)), ElementsAre(900, 700, 500))
        << "300 is below the best, the second 700 is dropped, the player's own board entry is skipped";
    // This input is out of order, so the result also proves the sort. With a best of 0 the own
    // entry is left out although one is passed in.
    EXPECT_THAT(scoresOf(ScoresToBeat::build({friendScore(300), friendScore(900), friendScore(600)}, 0,
                                             own(0), 0.0f)),
                ElementsAre(900, 600, 300))
        << "no best: every friend, no own entry";
    // No friends and no best give an empty list, not an own entry with score 0.
    EXPECT_TRUE(ScoresToBeat::build({}, 0, own(0), 0.0f).empty());
}

// A list rebuilt during a run (sign-in, refreshed scores) would bring back scores already passed
// and a second new-record banner.
TEST_F(ScoresAndGameOverTest, AListRebuiltDuringARunHoldsNoScoreAlreadyPassed) {
    const std::vector<UserScore> friends = {friendScore(900), friendScore(700), friendScore(550)};
    struct Case {
        float distance;
        std::vector<int> expected;
    };
    // A score equal to the distance is dropped too: at 500 the own 500 goes, at 700 the friend's
    // 700. At 950 even the highest score, 900, is behind the run.
    for (const Case& c : {Case{0.0f, {900, 700, 550, 500}}, Case{500.0f, {900, 700, 550}},
                          Case{600.0f, {900, 700}}, Case{700.0f, {900}}, Case{950.0f, {}}}) {
        EXPECT_EQ(scoresOf(ScoresToBeat::build(friends, 500, own(500), c.distance)), c.expected)
            << c.distance;
    }

    // The best has to be in the profile before makeRun(), because the run's list takes its own
    // entry from there.
    profile()._bestDistance = 500;
    const auto run = makeRun();
    UserScore beaten;
    run->distance = 500.5f;
    // A successful call takes the entry off the list, so after it only the rebuild below could
    // bring the 500 back.
    ASSERT_TRUE(run->getNextScoreBeaten(&beaten));
    run->loadScoresToBeat();
    EXPECT_TRUE(run->scoresToBeat.empty()) << "the own best, passed already, does not come back";
    EXPECT_FALSE(run->getNextScoreBeaten(&beaten));
}

TEST_F(ScoresAndGameOverTest, TheOwnBestIsTheFirstScoreARunBeats) {
    {
        const auto run = makeRun();
        UserScore next;
        EXPECT_TRUE(run->scoresToBeat.empty()) << "best 0, no game services";
        EXPECT_FALSE(run->getNextScoreToBeat(&next));
    }
    profile()._bestDistance = 500;
    const auto run = makeRun();
    // Filled with values that differ from the own entry in each field, so the checks below prove
    // that the call overwrote them.
    UserScore next(UserScoreType::GameServices, "x", "y", false, 1);
    ASSERT_TRUE(run->getNextScoreToBeat(&next));
    EXPECT_EQ(next.type, UserScoreType::Local);
    EXPECT_EQ(next.playerId, "");
    EXPECT_EQ(next.name, "Me");
    EXPECT_TRUE(next.isLocalPlayer);
    EXPECT_EQ(next.score, 500);
    EXPECT_EQ(run->scoresToBeat.size(), 1u) << "looking does not take it";

    UserScore beaten;
    // The distance must exceed the score: exactly 500 does not beat 500, half a unit more does.
    run->distance = 500.0f;
    EXPECT_FALSE(run->getNextScoreBeaten(&beaten));
    run->distance = 500.5f;
    ASSERT_TRUE(run->getNextScoreBeaten(&beaten));
    EXPECT_EQ(beaten.score, 500);
    EXPECT_TRUE(run->scoresToBeat.empty());
    EXPECT_FALSE(run->getNextScoreToBeat(&next));
}

TEST_F(ScoresAndGameOverTest, TheUpgradeHintShowsFromTheThirdGameWhileTheFirstUpgradeIsOpen) {
    reachRank(2); // rank 2 holds mission 10450
    struct Case {
        int games;
        bool upgraded;
        bool accomplished;
        bool hint;
    };
    // The hint needs three or more games, a Laser still at level 0 and mission 10450 open. The
    // last two cases each break one of the latter conditions at a game count that would otherwise
    // show it.
    for (const Case c :
         {Case{2, false, false, false}, Case{3, false, false, true}, Case{12, false, false, true},
          Case{3, true, false, false}, Case{3, false, true, false}}) {
        SCOPED_TRACE(c.games);
        // Missions left from the previous case would keep their state, so they are dropped before
        // the stored flag changes.
        Mission::destroyMissions();
        SDCloudUserDefaults::setBoolForKey(c.accomplished, "Mission10450Accomplished");
        // The weapon entry is shared between the cases, so the level is written both ways;
        // otherwise the 1 of the fourth case would reach the fifth.
        WeaponConfig::getWeapon(WeaponType::Laser)->level = c.upgraded ? 1 : 0;
        profile()._gamesPlayed = c.games;
        const auto run = makeRun();
        run->gameOver();
        EXPECT_TRUE(run->gameEnded);
        EXPECT_EQ(run->showWeaponUpgradeHint, c.hint);
        run->setOffInterstitials();
        EXPECT_FALSE(run->showWeaponUpgradeHint);
    }
}

TEST_F(ScoresAndGameOverTest, TheReviewPromptComesAtRankThreeAndThenFromTheSeventhCountedEvent) {
    // Each call plays out a new run, so only the profile and the settings store carry anything
    // from one game over to the next.
    auto gameOverPrompt = [this] {
        const auto run = makeRun();
        run->gameOver();
        return run->showRatePrompt;
    };
    auto* store = engine::SettingsStore::getInstance();
    reachRank(2);
    EXPECT_FALSE(gameOverPrompt());
    EXPECT_EQ(store->getInt("RateEventCount"), 0) << "below rank 3 nothing is counted";

    reachRank(3);
    // With no games played in the range, the prompt comes at once and the event count stays at 0.
    profile()._gamesPlayedInRange = 0;
    EXPECT_TRUE(gameOverPrompt()) << "the first game over at rank 3";
    EXPECT_EQ(store->getInt("RateEventCount"), 0);

    profile()._gamesPlayedInRange = 1;
    std::vector<bool> prompts;
    // The eight ends count from 1 to 8. The first six give no prompt, the seventh and eighth do.
    for (int end = 0; end < 8; ++end)
        prompts.push_back(gameOverPrompt());
    EXPECT_THAT(prompts, ElementsAre(false, false, false, false, false, false, true, true));

    store->setBool("LastVersionRated", true);
    EXPECT_FALSE(gameOverPrompt());
    EXPECT_EQ(store->getInt("RateEventCount"), 8) << "a rated version is not counted";
}

TEST_F(ScoresAndGameOverTest, GameOverClosesTheStageBeingPlayed) {
    const auto run = makeRun();
    run->gameOver();
    EXPECT_EQ(run->getNumLevelStatistics(), 0) << "the entry stage has no number";
    const auto played = makeRun();
    // The 4 passed here is not the number that gets stored: the closed stage is recorded as stage
    // 2.
    moveToStage(*played, 4);
    played->coins = 9;
    played->gameOver();
    ASSERT_EQ(played->getNumLevelStatistics(), 1);
    EXPECT_EQ(played->getLevelStatistics(0).stageNumber, 2);
    EXPECT_EQ(played->getLevelStatistics(0).coins, 9);
}

// Recording the start letter of a run that picked nothing re-stamps the day's word and, across
// midnight, advances it without a letter collected.
TEST_F(ScoresAndGameOverTest, TheDailyLetterIsRecordedOnlyWhenTheRunPickedOne) {
    auto* store = engine::SettingsStore::getInstance();
    const long now = static_cast<long>(TimeUtil::nowSeconds());
    // Writes the three stored values together so that they agree: a next letter of 25 goes with a
    // last picked letter of 24. The stamp is kept as text, in seconds.
    auto startDay = [&](int nextLetter, long stamp) {
        store->setInt("DailyRewardNextLetter", nextLetter);
        store->setInt("DailyRewardLastLetterPicked", nextLetter - 1);
        store->setString("DailyRewardTimeLastLetterPickedString", std::to_string(stamp));
    };

    startDay(25, now);
    {
        const auto run = makeRun();
        ASSERT_EQ(run->lastBonusLetter, GameEntityType::BonusO);
        // Moved back a minute after the run began, so a wrong re-stamp with the current time would
        // show as a different text.
        store->setString("DailyRewardTimeLastLetterPickedString", std::to_string(now - 60));
        run->recordBonusLetterPicked();
        EXPECT_EQ(store->getString("DailyRewardTimeLastLetterPickedString"), std::to_string(now - 60))
            << "nothing picked: nothing recorded";
        run->lastBonusLetter = GameEntityType::BonusN; // picked
        EXPECT_TRUE(run->didPickBonusLetter());
        run->recordBonusLetterPicked();
        EXPECT_EQ(store->getInt("DailyRewardNextLetter"), 26);
        EXPECT_EQ(store->getInt("DailyRewardLastLetterPicked"), 25);
    }

    // The run began on one day and ends on the next: the new day starts again at B.
    startDay(25, now);
    const auto run = makeRun();
    // The run was made under today's stamp; putting the stamp 86400 seconds back afterwards has
    // the same effect as midnight passing during the run.
    store->setString("DailyRewardTimeLastLetterPickedString", std::to_string(now - 86400));
    run->recordBonusLetterPicked();
    EXPECT_EQ(DailyReward::getNextBonusLetter(), GameEntityType::BonusB);

    // A finished word records nothing more.
    startDay(0, now);
    const auto done = makeRun();
    // Changes the run's letter as a pick would, so it is the finished word that must keep the next
    // letter at 0.
    done->lastBonusLetter = GameEntityType::BonusS;
    done->recordBonusLetterPicked();
    EXPECT_EQ(store->getInt("DailyRewardNextLetter"), 0);
}

} // namespace

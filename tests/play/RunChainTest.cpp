// The end of a run: the chain of screens in its order (poker, bookkeeping, daily prize, missions,
// game over), each opened by the one before it when that one closes, with the bookkeeping exactly
// once; and the day's bonus letter recorded only when the run picked one (a run that crosses
// midnight without a letter must not hand today the letters of yesterday); the run reported over
// once its save is durable.
#include <ostream>
#include <string>
#include <vector>

#include "career/Mission.h"
#include "career/MissionAccomplishedLayer.h"
#include "common/SettingsWriterGate.h"
#include "core/profile/GameManager.h"
#include "engine/platform/SettingsStore.h"
#include "hud/GameOverLayer.h"
#include "online/GCManagerAndroid.h"
#include "play/GameLayer.h"
#include "play/GameSceneFixture.h"
#include "poker/PokerLayer.h"
#include "rewards/DailyReward.h"
#include "rewards/DailyRewardAccomplishedLayer.h"
#include "rewards/DailyRewardAccomplishedNode.h"

namespace {

enum class Missions { OneOpen, EmptyList, AllRewarded, RewardWaiting };

struct ChainCase {
    const char* name;
    int chips;
    bool prizeWaiting; // today's word is complete and its prize not handed out
    Missions missions;
    std::vector<std::string> screens; // in the order they appear
};

void PrintTo(const ChainCase& c, std::ostream* os) {
    *os << c.name;
}

class RunChainTest : public GameSceneTest, public ::testing::WithParamInterface<ChainCase> {
protected:
    static void completeTodaysWord() {
        for (GameEntityType letter : {GameEntityType::BonusB, GameEntityType::BonusO, GameEntityType::BonusN,
                                      GameEntityType::BonusU, GameEntityType::BonusS})
            DailyReward::setLastBonusLetterPicked(letter);
        ASSERT_FALSE(DailyReward::isRewarded());
    }
    static void shapeMissions(GameState& state, Missions shape) {
        if (shape == Missions::EmptyList) {
            state.missions.clear();
            return;
        }
        ASSERT_FALSE(state.missions.empty());
        for (Mission* mission : state.missions) {
            mission->condition = nullptr; // the end-of-run check must not change the case
            mission->accomplished = shape != Missions::OneOpen;
            mission->rewarded = shape == Missions::AllRewarded;
        }
        if (shape == Missions::OneOpen) state.missions[0]->accomplished = false;
        if (shape == Missions::RewardWaiting) {
            for (Mission* mission : state.missions)
                mission->accomplished = mission->rewarded = false;
            state.missions[1]->accomplished = true;
        }
    }
    // The chain screen on the scene now, "" when none is.
    static std::string currentScreen(const GameScene* scene) {
        if (childOfType<PokerLayer>(scene)) return "poker";
        if (childOfType<DailyRewardAccomplishedLayer>(scene)) return "daily prize";
        if (childOfType<MissionAccomplishedLayer>(scene)) return "missions";
        if (childOfType<GameOverLayer>(scene)) return "game over";
        return "";
    }
    void closeScreen(GameScene* scene) {
        if (auto* poker = childOfType<PokerLayer>(scene)) {
            // The close button once the screen has slid in, then its 0.7 s slide-out.
            advance(0.8);
            poker->didTapBackItem();
            return advance(0.8);
        }
        if (auto* prize = childOfType<DailyRewardAccomplishedLayer>(scene)) {
            // The claim, the prize shown for 2 s, the slide out.
            prize->didTapAndroidBackButton();
            return advance(DailyRewardAccomplishedNode::kExitDelay +
                           DailyRewardAccomplishedLayer::kSlideTime + 0.1);
        }
        if (auto* missions = childOfType<MissionAccomplishedLayer>(scene)) return missions->didTapCloseItem();
    }
};

TEST_P(RunChainTest, ScreensFollowEachOtherAndTheBookkeepingRunsOnce) {
    const ChainCase& c = GetParam();
    if (c.prizeWaiting) completeTodaysWord();
    GameScene* scene = runStartedRun();
    GameState* state = scene->getGameState();
    state->pokerChipsToPlay = c.chips;
    shapeMissions(*state, c.missions);
    const int gamesPlayed = GameManager::getInstance()->_gamesPlayed;
    SoundManager::setBackgroundMusicVolume(1.0f);

    scene->endGame();
    EXPECT_TRUE(scene->blurEnabled);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.5f);
    std::vector<std::string> seen;
    for (int guard = 0; guard < 8; ++guard) {
        const std::string screen = currentScreen(scene);
        ASSERT_FALSE(screen.empty()) << "the chain stopped after " << seen.size() << " screens";
        seen.push_back(screen);
        if (screen == "game over") break;
        EXPECT_EQ(scene->getBookkeepingCount(), screen == "poker" ? 0 : 1) << screen;
        closeScreen(scene);
        step();
    }
    EXPECT_EQ(seen, c.screens);
    EXPECT_EQ(countOfType<GameOverLayer>(scene), 1u);
    EXPECT_EQ(scene->getBookkeepingCount(), 1);
    EXPECT_TRUE(state->gameEnded);
    EXPECT_TRUE(scene->getGameLayer()->isPaused());
    EXPECT_FALSE(scene->deferringAchievements);
    EXPECT_FALSE(GCManagerAndroid::getInstance()->isDeferringAchievements());
    GameManager::destroyInstance();
    EXPECT_EQ(GameManager::getInstance()->_gamesPlayed, gamesPlayed + 1) << "folded in and saved";
}

INSTANTIATE_TEST_SUITE_P(
    Chain, RunChainTest,
    ::testing::Values(
        ChainCase{"NothingToShow", 0, false, Missions::OneOpen, {"game over"}},
        ChainCase{"ChipsFirst", 3, false, Missions::OneOpen, {"poker", "game over"}},
        ChainCase{"DailyPrize", 0, true, Missions::OneOpen, {"daily prize", "game over"}},
        ChainCase{"EveryScreen",
                  2,
                  true,
                  Missions::RewardWaiting,
                  {"poker", "daily prize", "missions", "game over"}},
        ChainCase{"EmptyMissionListShowsNoMissions", 0, false, Missions::EmptyList, {"game over"}},
        ChainCase{"AllAccomplishedShowsMissionsEvenRewarded",
                  0,
                  false,
                  Missions::AllRewarded,
                  {"missions", "game over"}},
        ChainCase{
            "ChipsThenMissions", 1, false, Missions::RewardWaiting, {"poker", "missions", "game over"}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// The bookkeeping does not wait for the disk; the run is reported over ("Run over", which the
// career checks sum) on the game thread once its save is durable, never before.
TEST_F(GameSceneTest, TheRunIsReportedOverOnceItsSaveIsDurable) {
    GameScene* scene = runStartedRun();
    auto* store = engine::SettingsStore::getInstance();
    const int gamesPlayed = GameManager::getInstance()->_gamesPlayed;
    {
        testsupport::SettingsWriterGate gate(store);
        scene->showBonusLayer();
        EXPECT_EQ(GameManager::getInstance()->_gamesPlayed, gamesPlayed + 1) << "folded in at once";
        for (int frame = 0; frame < 30; ++frame) // the fixture's step would wait for the writer
            engine::Director::getInstance()->step(kFrameTime);
        EXPECT_FALSE(logContains("Run over")) << "reported before the save reached the disk";
    }
    store->waitForWrites();
    EXPECT_FALSE(logContains("Run over")) << "the report comes on the game thread";
    step();
    EXPECT_EQ(countLogLines("Run over: distance"), 1);
    EXPECT_EQ(engine::valueForKey(readStoredSettings(), "gameManagerGamesPlayed").asInt(), gamesPlayed + 1);
}

class BonusLetterTest : public GameSceneTest {};

TEST_F(BonusLetterTest, TheDaysLetterIsRecordedOnlyWhenTheRunPickedOne) {
    GameScene* none = runStartedRun();
    ASSERT_EQ(DailyReward::getNextBonusLetter(), GameEntityType::BonusB);
    none->getGameState()->missions.clear();
    none->endGame();
    EXPECT_EQ(DailyReward::getNextBonusLetter(), GameEntityType::BonusB)
        << "a run without a letter records none";
    EXPECT_FALSE(isStored("DailyRewardLastLetterPicked"));

    GameScene* picked = runStartedRun();
    picked->getGameState()->missions.clear();
    picked->getGameState()->lastBonusLetter = GameEntityType::BonusB;
    picked->endGame();
    EXPECT_EQ(DailyReward::getNextBonusLetter(), GameEntityType::BonusO);
}

TEST_F(BonusLetterTest, ARunThatCrossesMidnightWithoutALetterLeavesTodayItsOwnWord) {
    setTimeZone("LOC-3");
    const double midnight = 1766782800.0; // 2025-12-27 00:00 local
    setWallClock(midnight - 600);         // 23:50 the day before
    DailyReward::setLastBonusLetterPicked(GameEntityType::BonusB);
    DailyReward::setLastBonusLetterPicked(GameEntityType::BonusO);
    GameScene* scene = runStartedRun();
    ASSERT_EQ(scene->getGameState()->lastBonusLetter, GameEntityType::BonusO) << "the run starts after O";
    scene->getGameState()->missions.clear();
    setWallClock(midnight + 600);
    scene->endGame();
    EXPECT_EQ(DailyReward::getNextBonusLetter(), GameEntityType::BonusB)
        << "yesterday's word was not finished: today starts at B, not after yesterday's O";
}

} // namespace

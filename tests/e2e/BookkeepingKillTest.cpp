// A process killed at random instants while it folds runs into the profile, the play scene's
// end-of-run bookkeeping run again and again on one run state without waiting for the disk:
// the stored file parses, holds each run it counts with all of that run's figures, never loses
// a run whose save the store acknowledged durable, and never counts a run not begun.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

#include "common/ChildProcess.h"
#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

constexpr int kDistance = 1234; // metres a run
constexpr int kCoins = 56;
constexpr float kRunTime = 78.0f;

using BookkeepingKillTest = GameTest;

TEST_F(BookkeepingKillTest, AKilledBookkeepingLeavesEveryAcknowledgedRunCountedWhole) {
    GameManager::getInstance()->setTutorialDone(true);
    std::mt19937 draw(52u);
    // Kills spread over several of the child's rounds, however slow a build makes one.
    std::uniform_int_distribution<int> extraMicroseconds(0, 20000);
    int reachedTwo = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        restart();
        // What the file held before this child.
        const engine::ValueMap start = readStoredSettings();
        const int gamesBefore = engine::valueForKey(start, "gameManagerGamesPlayed").asInt();
        restart();
        int acknowledged = 0;
        int begun = 0;
        auto take = [&](int message) {
            if (message > 0) begun = std::max(begun, message);
            if (message < 0) acknowledged = std::max(acknowledged, -message);
            return acknowledged != 0;
        };
        const testsupport::KilledChild child = testsupport::killAfterReport(
            [](const std::function<void(int)>& report) {
                engine::Director::getInstance()->runWithScene(engine::Scene::create());
                GameScene* scene = GameScene::create(true, 1, false, nullptr);
                if (!scene) ::_exit(1);
                scene->retain();
                GameState* run = scene->getGameState();
                run->runStarted = true;
                run->distance = static_cast<float>(kDistance);
                run->coins = kCoins;
                run->runTime = kRunTime;
                engine::SettingsStore* store = engine::SettingsStore::getInstance();
                std::atomic<int> acknowledged{0};
                for (int n = 1;; ++n) {
                    // Begun n (positive), then acknowledged n (negative), one message each.
                    report(n);
                    scene->showBonusLayer();
                    store->whenDurable([&acknowledged, report, n] {
                        acknowledged = n;
                        report(-n);
                    });
                    // A few bookkeepings ahead of the disk at most, as a player's runs are.
                    if (n - acknowledged > 3) store->flush();
                }
            },
            take, std::chrono::microseconds(extraMicroseconds(draw)));
        if (acknowledged == 0) ADD_FAILURE() << "the child never had a bookkeeping acknowledged";
        ASSERT_TRUE(child.signalled);

        const engine::ValueMap file = readStoredSettings();
        const int games = engine::valueForKey(file, "gameManagerGamesPlayed").asInt() - gamesBefore;
        reachedTwo += games >= 2 ? 1 : 0;
        EXPECT_GE(games, acknowledged) << "a run acknowledged durable is lost";
        EXPECT_LE(games, begun) << "a run is counted twice";
        const int total = engine::valueForKey(file, "gameManagerGamesPlayed").asInt();
        EXPECT_EQ(engine::valueForKey(file, "gameManagerTotalDistance").asInt(), total * kDistance);
        EXPECT_EQ(engine::valueForKey(file, "gameManagerTotalMoneyEarned").asInt(), total * kCoins);
        EXPECT_EQ(engine::valueForKey(file, "gameManagerTimePlayed").asInt(),
                  total * static_cast<int>(kRunTime));
        if (HasFailure()) break;
    }
    EXPECT_GT(reachedTwo, 0) << "the kills fell after a first bookkeeping too";
}

} // namespace

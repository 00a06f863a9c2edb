// The summary line: this run's own figures from the play scene's run state, also for a run the
// frame limit stops early, and a real-time factor with two significant digits for a slow run too.
#include <gtest/gtest.h>

#include <chrono>

#include "RunSummary.h"
#include "common/GameFixture.h"
#include "engine/Director.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

TEST(RunSummaryFormat, TheRealTimeFactorHasTwoSignificantDigits) {
    const struct {
        double game, wall;
        const char* factor;
    } cases[] = {
        {10.0, 25.0, "0.4"},    // a window, or every frame drawn
        {10.0, 23.0, "0.43"},   //
        {75.85, 2.43, "31"},    // headless
        {60.0, 0.0264, "2300"}, // no exponent however fast
        {60.0, 0.6, "100"},     //
        {0.0, 1.0, "0"},        // nothing played
        {1.0, 0.0, "0"},        // no wall time measured
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::formatRealTimeFactor(c.game, c.wall), c.factor) << c.game << " / " << c.wall;
}

using RunSummaryTest = GameTest;

TEST_F(RunSummaryTest, ARunStoppedEarlyGivesItsFiguresSoFarAndATakenRunIsNotReadAgain) {
    GameScene* scene = GameScene::create(false, 1, false, nullptr);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    step();
    GameState* state = scene->getGameState();
    const auto start = host::RunSummary::Clock::now();
    host::RunSummary summary(start);

    // Under the menu the run has not started: nothing to tell yet.
    summary.observe();
    EXPECT_EQ(summary.getFigures().distance, 0);

    state->runStarted = true;
    state->distance = 123.7f;
    state->coins = 7;
    summary.observe();
    EXPECT_EQ(summary.takeLine(false, 600, 10.0, start + std::chrono::seconds(25)),
              "run: stopped at the frame limit, distance 123, kills 0, coins 7, stage " +
                  std::to_string(state->getCurrentLevelNumber()) +
                  ", frames 600, wall 25.00 s (0.4x real time)");

    // Its game-over screen stays up: the next line does not count it again.
    state->gameEnded = true;
    summary.observe();
    EXPECT_EQ(summary.takeLine(true, 700, 12.0, start + std::chrono::seconds(26)),
              "run: over, distance 0, kills 0, coins 0, stage 0, frames 100, wall 1.00 s (2x real time)");
}

} // namespace

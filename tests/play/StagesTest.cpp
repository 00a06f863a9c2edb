/*
 * Checks the chain of stages a run builds: its order, when the run moves from one stage to the
 * next, when entities may spawn and how difficulty grows. Each test sets table values or profile
 * data first, then calls makeRun, because the chain takes them in while it is built. A test then
 * sets the time and distance of a stage and polls getNextLevel. That call is more than a query:
 * when the stage is over it makes the following one current and returns its type, otherwise it
 * returns None, so the order of the calls matters.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>

#include "RunStateFixture.h"
#include "core/profile/GameManager.h"

namespace {

using ::testing::ElementsAre;
using L = LevelType;

class StagesTest : public RunStateTest {};

// The chain's places: 0 the entry stage, 1 a cave, 2 stage 1, ..., 20 stage 10.
constexpr size_t kCave = 1;
// Themed stage n sits at place 2n, so kStage1 + 2 is stage 2 and kStage1 + 4 is stage 3.
constexpr size_t kStage1 = 2;
constexpr size_t kLastStage = 20;

TEST_F(StagesTest, AFreshRunHoldsTheWholeChainInOrder) {
    const auto run = makeRun();
    // The chain has 21 places but the list has 12 types, because the recurring cave is named only
    // once.
    EXPECT_THAT(run->getRemainingLevelTypes(),
                ElementsAre(L::Entry, L::Cave, L::Jungle, L::Japan, L::Sunset, L::Snow, L::Egypt, L::Volcano,
                            L::China, L::Carnival, L::Chaos, L::Tempest));
    EXPECT_EQ(run->getNextLevelToPreload(), L::Cave);
    EXPECT_EQ(run->getLevel(0), L::Entry) << "the entry stage comes first";
    EXPECT_EQ(run->getLevelDistance(0), static_cast<int>(200.0f * run->scoreMultiplier));
    EXPECT_EQ(run->getLevel(1), L::Jungle);
    // getLevel counts the entry stage and the themed stages and skips the caves: 1 is at place 2
    // and 10 at place 20. Past the end, 11 gives None and a distance of 0.
    EXPECT_EQ(run->getLevel(10), L::Tempest);
    EXPECT_EQ(run->getLevel(11), L::None);
    EXPECT_EQ(run->getLevelDistance(11), 0);

    int numbered = 0;
    for (size_t place = 0; place < run->levels.size(); ++place) {
        const Level& level = *run->levels[place];
        EXPECT_EQ(level.next, place + 1 < run->levels.size() ? run->levels[place + 1].get() : nullptr);
        // Even places after the entry stage are themed. Only these spawn and carry a number, and
        // their target time of 0 goes with ending by distance rather than time.
        const bool themed = place % 2 == 0 && place > 0;
        EXPECT_EQ(level.canSpawn, themed) << place;
        EXPECT_EQ(level.targetTime, themed ? 0.0f : 6.0f) << place;
        if (themed) {
            EXPECT_EQ(level.number, ++numbered);
        }
    }
    const Level& jungle = *run->levels[kStage1];
    EXPECT_TRUE(jungle.parachutistsAllowed && jungle.jetpacksAllowed && jungle.boatsAllowed);
    EXPECT_FALSE(jungle.helicoptersAllowed || jungle.bombersAllowed || jungle.submarinesAllowed ||
                 jungle.minesAllowed);
    const Level& japan = *run->levels[kStage1 + 2];
    EXPECT_TRUE(japan.minesAllowed && japan.bombersAllowed);
    EXPECT_FALSE(japan.helicoptersAllowed || japan.submarinesAllowed);

    // The remaining types begin with the current stage, so the last stage still lists itself but
    // has nothing to preload.
    RunStateTest::moveToStage(*run, kLastStage);
    EXPECT_THAT(run->getRemainingLevelTypes(), ElementsAre(L::Tempest));
    EXPECT_EQ(run->getNextLevelToPreload(), L::None);
}

TEST_F(StagesTest, StageOneEasesItsMinimumForNewPlayers) {
    const float read = 0.1f; // "Stages" "1" "minDifficulty" of the game's table
    struct Case {
        int games;
        float minimum;
    };
    // The eased minimum is a share of the table value: 0.1 becomes 0.01 with no games played, 0.03
    // after 3 and the full 0.1 after 15.
    for (const Case c : {Case{0, read * 0.1f}, Case{3, read * 0.3f}, Case{15, read}}) {
        // Must be set before makeRun, since the easing is already in minDifficulty when the run is
        // returned.
        profile()._gamesPlayed = c.games;
        const auto run = makeRun();
        EXPECT_NEAR(run->levels[kStage1]->minDifficulty, c.minimum, 1e-6f) << c.games;
        EXPECT_NEAR(run->levels[kStage1 + 2]->minDifficulty, 0.2f, 1e-6f) << "only stage 1 is eased";
    }
}

TEST_F(StagesTest, EntryStageEndsByTimeOrDistanceACaveByTimeAThemedStageByDistance) {
    {
        const auto run = makeRun();
        run->currentLevel->elapsed = 6.01f;
        EXPECT_EQ(run->getNextLevel(), L::Cave) << "after 6 s without moving";
    }
    {
        const auto run = makeRun();
        run->addDistance(201.0f / run->scoreMultiplier);
        EXPECT_EQ(run->getNextLevel(), L::Cave) << "after 200 m before 6 s";
        run->addDistance(5000.0f);
        EXPECT_EQ(run->getNextLevel(), L::None) << "a cave ignores the distance";
        run->currentLevel->elapsed = 6.01f;
        EXPECT_EQ(run->getNextLevel(), L::Jungle);
        // The stage is now Jungle, entered by the call above, so this time is set on a new current
        // level.
        run->currentLevel->elapsed = 1000.0f;
        EXPECT_EQ(run->getNextLevel(), L::None) << "a themed stage ignores the time";
        run->currentLevel->travelled = run->currentLevel->length + 1.0f;
        EXPECT_EQ(run->getNextLevel(), L::Cave);
        // The entry stage and the first cave were left as well, but being unnumbered they add no
        // record.
        EXPECT_EQ(run->getNumLevelStatistics(), 1) << "leaving a numbered stage records it";
    }
}

TEST_F(StagesTest, TheStageHoldsWhileTheScreenIsBusyOrNobodyCanGoOn) {
    const auto run = makeRun();
    // 7 s is past the 6 s of the entry stage, so only the conditions below can hold it. Each one
    // is undone before the next is tried, and the last call proves that nothing else was holding
    // the stage.
    run->currentLevel->elapsed = 7.0f;
    run->pendingEnemies.push_back({GameEntityType::EnemyJetpack, 1000.0f});
    EXPECT_EQ(run->getNextLevel(), L::None);
    run->pendingEnemies.clear();

    run->lives[0] = 0;
    EXPECT_EQ(run->getNextLevel(), L::None) << "out of lives";
    run->lives[0] = 1;
    run->setPlayerDead(true, 1);
    EXPECT_EQ(run->getNextLevel(), L::None) << "dead";
    run->setPlayerDead(false, 1);

    run->tutorial = true;
    EXPECT_EQ(run->getNextLevel(), L::None) << "the tutorial stays in the entry stage";
    run->tutorial = false;
    EXPECT_EQ(run->getNextLevel(), L::Cave);
}

TEST_F(StagesTest, NothingSpawnsInTheEntryStageACaveOrTheFirstTwoSeconds) {
    const auto run = makeRun();
    for (size_t place : {size_t{0}, kCave}) {
        // 3 s is past the two-second pause, so the refusal comes from the kind of stage.
        Level& level = RunStateTest::moveToStage(*run, place, 3.0f);
        EXPECT_FALSE(level.canCreateEntity()) << place;
    }
    // The pause includes its limit: at exactly 2 s nothing spawns yet, at 2.01 s it may.
    Level& jungle = RunStateTest::moveToStage(*run, kStage1, 2.0f);
    EXPECT_FALSE(jungle.canCreateEntity());
    jungle.elapsed = 2.01f;
    EXPECT_TRUE(jungle.canCreateEntity());
    jungle.travelled = jungle.length;
    EXPECT_FALSE(jungle.canCreateEntity()) << "a finished stage spawns nothing more";

    Level& last = RunStateTest::moveToStage(*run, kLastStage);
    // At three times the length the progress is capped, so the factor stays at the maximum instead
    // of climbing past it.
    last.travelled = last.length * 3.0f;
    EXPECT_TRUE(last.canCreateEntity()) << "the last stage never ends";
    EXPECT_EQ(last.getDifficultyFactor(), last.maxDifficulty);
    EXPECT_EQ(run->getNextLevel(), L::None);
}

TEST_F(StagesTest, DifficultyClimbsOverTheStageAndHalvesAfterAHit) {
    const auto run = makeRun();
    Level& stage = RunStateTest::moveToStage(*run, kStage1 + 2); // stage 2: 0.2 to 0.4 over 800 m
    // Halfway between 0.2 and 0.4 gives 0.3, the base of the shares below.
    stage.travelled = stage.length / 2.0f;
    run->timeWithoutHit = 30.0f;
    EXPECT_NEAR(run->getDifficultyFactor(), 0.3f, 1e-6f);

    run->didHitPlayer(1, GameEntityType::EnemyBoat);
    struct Case {
        float withoutHit;
        float share;
    };
    // After a hit the share climbs from a half to the whole in 10 s: at 5 s it is 0.5 + 5 / 20 =
    // 0.75, so the factor is 0.225. Beyond 10 s it stays at 1.
    for (const Case c : {Case{0.0f, 0.5f}, Case{5.0f, 0.75f}, Case{10.0f, 1.0f}, Case{25.0f, 1.0f}}) {
        run->timeWithoutHit = c.withoutHit;
        EXPECT_NEAR(run->getDifficultyFactor(), 0.3f * c.share, 1e-6f) << c.withoutHit;
    }
}

TEST_F(StagesTest, EnteringAStageWithAShamrockPlacesItWithinTheStage) {
    const auto run = makeRun();
    // 7 s lets the cave end by time, so the next call enters the stage that has the shamrock
    // pending.
    Level& cave = RunStateTest::moveToStage(*run, kCave, 7.0f);
    cave.next->shamrockPending = true;
    run->distance = 300.0f;
    std::srand(99);
    const int r = std::rand();
    // Seeding again makes the run draw the same number as r, provided its placement takes the
    // first draw after the seed.
    std::srand(99);
    ASSERT_EQ(run->getNextLevel(), L::Jungle);
    // r % 10 is 0 to 9, so the shamrock lies 9% to 90% into the stage. With a remainder of 4 it is
    // 45% of the length past the 300 already run.
    EXPECT_FLOAT_EQ(run->nextShamrockDistance, 300.0f + run->currentLevel->length * (1 + r % 10) * 0.09f);
}

// A themed stage whose length reads 0 would make its progress 0/0.
TEST_F(StagesTest, AStageWithoutLengthHasNoProgressAndNeverEnds) {
    setParameter("Stages", "2",
                 engine::Value(engine::ValueMap{{"minDifficulty", engine::Value(0.25f)},
                                                {"maxDifficulty", engine::Value(0.5f)},
                                                {"length", engine::Value(0.0f)}}));
    const auto run = makeRun();
    Level& stage = RunStateTest::moveToStage(*run, kStage1 + 2);
    EXPECT_EQ(stage.getDifficultyFactor(), 0.25f);
    run->timeWithoutHit = 20.0f;
    run->slowDownSpeed = 0.0f;
    // Two seconds of frames feed the speed back into the distance, so a value that is not finite
    // in one would spread to the other.
    for (int frame = 0; frame < 120; ++frame) {
        run->update(1.0f / 60.0f);
        run->addDistance(run->getSpeed() / 60.0f);
    }
    EXPECT_TRUE(std::isfinite(run->getSpeed()));
    EXPECT_TRUE(std::isfinite(run->distance));
    EXPECT_GT(run->getSpeed(), 15.0f);
    // With a length of 0 any distance would count as enough, yet the stage must not be taken as
    // finished.
    EXPECT_EQ(run->getNextLevel(), L::None);
}

TEST_F(StagesTest, StageValuesThatAreNotFiniteAreRefused) {
    setParameter("Stages", "3",
                 engine::Value(engine::ValueMap{{"minDifficulty", engine::Value(RunStateTest::kNotFinite)},
                                                {"maxDifficulty", engine::Value(0.5)},
                                                {"length", engine::Value(RunStateTest::kNotFinite)}}));
    const auto run = makeRun();
    const Level& stage = *run->levels[kStage1 + 4];
    // Each refused value falls back to 0 and is logged once, while the valid maximum in the same
    // row is kept.
    EXPECT_EQ(stage.minDifficulty, 0.0f);
    EXPECT_EQ(stage.length, 0.0f);
    EXPECT_EQ(stage.maxDifficulty, 0.5f);
    EXPECT_EQ(countLogLines("Stages 3 minDifficulty is not a finite number"), 1);
    EXPECT_EQ(countLogLines("Stages 3 length is not a finite number"), 1);
}

} // namespace

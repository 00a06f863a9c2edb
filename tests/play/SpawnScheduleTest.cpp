/*
 * Checks when a run hands out enemies, prize boxes and extras, and which ones it picks. A run
 * keeps a due time or due distance for each kind; the getNext calls compare it with runTime or
 * distance, hand out what is due and draw the next interval. Tests either seed rand() and repeat
 * the same draws to predict a value, or set the due values by hand and look at what comes out.
 * Profile and parameter changes must come before makeRun, because the first draws are made while
 * the run is built. A run must also be moved to a stage before it spawns, as the entry stage holds
 * the schedule back.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <map>

#include "RunStateFixture.h"
#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/RandomSource.h"
#include "play/SpawnTable.h"

namespace {

using ::testing::ElementsAre;
using E = GameEntityType;

// Positions in the run's levels, also given to moveToStage; the first stage sits at index 2, not
// 1.
constexpr size_t kStage1 = 2;
constexpr size_t kJapan = 4;
constexpr size_t kSunset = 6;

// Adds to the run fixture a search for seeds, so a test can choose the outcome of a draw without
// replacing rand().
class SpawnScheduleTest : public RunStateTest {
protected:
    // A seed whose first rand() % 10 is r.
    static unsigned seedForFirstDecile(int r) {
        // The search has no upper limit and ends at the first seed that fits. It leaves rand() one
        // draw further on, so callers seed again with the result.
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if (std::rand() % 10 == r) return seed;
        }
    }
};

// The expected values call rand() in the order in which the run's construction does. Moving one of
// these lines, or a draw in the run, shifts every value after it.
TEST_F(SpawnScheduleTest, FirstDrawsComeInTheirOrderAndComeSoonerForNewPlayers) {
    // The game's "Box": weapon 8..15, bonus 20..40, gem 300..600, poker 25..45, heal 30..60.
    for (int games : {0, 5, 9}) {
        SCOPED_TRACE(games);
        // Set before makeRun, since the run reads it while drawing its first intervals.
        profile()._gamesPlayed = games;
        seedRandom(kSeed);
        const auto run = makeRun();
        // Only a player with no games behind him gets halved waits: a weapon interval of 11
        // seconds becomes 5.5. Five or nine games already give the full wait.
        const float k = games == 0 ? 0.5f : 1.0f;
        std::srand(kSeed);
        // Distances grow with the score multiplier while times don't, so m appears in the enemy
        // and special coin lines alone.
        const float m = run->scoreMultiplier;
        EXPECT_FLOAT_EQ(run->nextEnemyDistance, m * static_cast<float>(50 + std::rand() % 30));
        // The upper bound is never reached: 8 + rand() % 7 gives 8 to 14 for the bounds 8 and 15.
        EXPECT_FLOAT_EQ(run->nextWeaponBoxTime, k * static_cast<float>(8 + std::rand() % 7));
        EXPECT_FLOAT_EQ(run->nextBonusLetterTime, k * static_cast<float>(20 + std::rand() % 20));
        EXPECT_FLOAT_EQ(run->nextSpecialCoinDistance, k * m * static_cast<float>(300 + std::rand() % 300));
        EXPECT_FLOAT_EQ(run->nextPokerChipTime, k * static_cast<float>(25 + std::rand() % 20));
        // Samba and bird times, like the enemy distance, aren't shortened for a new player.
        EXPECT_FLOAT_EQ(run->nextSambaTime, static_cast<float>(20 + std::rand() % 30));
        EXPECT_FLOAT_EQ(run->nextBirdTime, static_cast<float>(15 + std::rand() % 25));
        EXPECT_FLOAT_EQ(run->nextHealthPackTime, static_cast<float>(30 + std::rand() % 30)) << "never scaled";
        EXPECT_EQ(run->levels[kStage1]->shamrockPending, std::rand() % 2 == 0);
        // A distance this large keeps a shamrock from falling due at the start, even when the draw
        // above has marked one as pending.
        EXPECT_EQ(run->nextShamrockDistance, 9999999.0f);
    }
}

// Makes every kind of box due at once. Each call then gives one item, which shows the priority
// among them.
TEST_F(SpawnScheduleTest, PrizeBoxesComeOnePerCallInTheirOrder) {
    const auto run = makeRun();
    moveToStage(*run, kStage1, 5.0f);
    run->levels[kStage1]->shamrockPending = true;
    run->sambaEnabled = true;
    // The health turn needs a player who has lost a life; at full lives it would give nothing and
    // drop out of the expected order.
    run->lives[0] = 2;
    run->runTime = 100.0f;
    run->distance = 1000.0f;
    // Zero lies below both the run time of 100 and the distance of 1000, so every due value has
    // passed.
    run->nextWeaponBoxTime = run->nextHealthPackTime = run->nextSambaTime = run->nextBonusLetterTime = 0.0f;
    run->nextPokerChipTime = run->nextSpecialCoinDistance = run->nextShamrockDistance = 0.0f;

    const E weapon = run->getNextItemBox();
    // The weapon is drawn at random, so its place in the enum is checked as a range; this relies
    // on the weapon power-ups standing between these two values.
    EXPECT_GE(weapon, E::PowerUpHeavyMachineGun);
    EXPECT_LE(weapon, E::PowerUpRedLaser);
    std::vector<E> rest;
    // Six calls for the six remaining items and a seventh that must give nothing, which shows that
    // each item was rescheduled or used up when handed out.
    for (int frame = 0; frame < 7; ++frame)
        rest.push_back(run->getNextItemBox());
    EXPECT_THAT(rest, ElementsAre(E::PowerUpHealthPack, E::PowerUpSamba, E::BonusB, E::SpecialCoin,
                                  E::PokerChip, E::Shamrock, E::None));
    EXPECT_FALSE(run->levels[kStage1]->shamrockPending) << "one shamrock a stage";
    EXPECT_GT(run->nextWeaponBoxTime, run->runTime);
    EXPECT_GT(run->nextSpecialCoinDistance, run->distance);
}

// Rescheduling without giving anything matters: otherwise the overdue pack would appear the moment
// a life is lost.
TEST_F(SpawnScheduleTest, AHealthPackTurnAtFullLivesGivesNothingAndStillReschedules) {
    const auto run = makeRun(2);
    moveToStage(*run, kStage1, 5.0f);
    run->runTime = 100.0f;
    // Pushed far ahead so that the weapon, which has priority, doesn't answer the call meant for
    // the health pack.
    run->nextWeaponBoxTime = 1000.0f;
    run->nextHealthPackTime = 50.0f;
    EXPECT_EQ(run->getNextPowerUp(), E::None);
    // The run time of 100 plus the shortest health interval of 30.
    EXPECT_GE(run->nextHealthPackTime, 130.0f);
    run->lives[1] = 2; // player 2 hurt in a two-player run
    run->nextHealthPackTime = 50.0f;
    EXPECT_EQ(run->getNextPowerUp(), E::PowerUpHealthPack);
}

// The next letter follows from lastBonusLetter, which records what was picked up, and not from
// what was offered before.
TEST_F(SpawnScheduleTest, LettersFollowTheLastOnePickedAndEndAfterS) {
    const auto run = makeRun();
    moveToStage(*run, kStage1, 5.0f);
    run->runTime = 100.0f;
    std::vector<E> offered;
    for (E last : {E::None, E::BonusB, E::BonusU, E::BonusS}) {
        run->lastBonusLetter = last;
        run->nextBonusLetterTime = 0.0f;
        offered.push_back(run->getNextBonusLetter());
        // 100 seconds of run time plus the shortest letter interval of 20.
        EXPECT_GE(run->nextBonusLetterTime, 120.0f) << "rescheduled also with nothing to give";
    }
    EXPECT_THAT(offered, ElementsAre(E::BonusB, E::BonusO, E::BonusS, E::None));
    run->nextBonusLetterTime = 0.0f;
    run->lastBonusLetter = E::BonusB;
    EXPECT_EQ(run->getNextBonusLetter(), E::BonusO) << "not picked: offered again";
    // With letters switched off even an overdue one is withheld.
    run->bonusLetterEnabled = false;
    run->nextBonusLetterTime = 0.0f;
    EXPECT_EQ(run->getNextBonusLetter(), E::None);
}

// The run is still in its entry stage. There update() moves the due times on by the time that
// passes and addDistance() moves the enemy distance, so the remaining waits stay the same and
// nothing piles up for the first stage.
TEST_F(SpawnScheduleTest, TheScheduleWaitsWhileNothingMaySpawn) {
    const auto run = makeRun();
    const float weapon = run->nextWeaponBoxTime, bird = run->nextBirdTime, heal = run->nextHealthPackTime;
    const float enemy = run->nextEnemyDistance, gem = run->nextSpecialCoinDistance;
    run->update(1.5f);
    run->addDistance(40.0f);
    EXPECT_FLOAT_EQ(run->nextWeaponBoxTime, weapon + 1.5f);
    EXPECT_FLOAT_EQ(run->nextBirdTime, bird + 1.5f);
    EXPECT_FLOAT_EQ(run->nextHealthPackTime, heal + 1.5f);
    // addDistance() scales its argument by the score multiplier, so the due distance moves by the
    // scaled amount.
    EXPECT_FLOAT_EQ(run->nextEnemyDistance, enemy + 40.0f * run->scoreMultiplier);
    EXPECT_EQ(run->nextSpecialCoinDistance, gem) << "the special coin does not pause";
    // Far past every due value, so only the ban on spawning can explain the empty answers that
    // follow.
    run->distance = 1e6f;
    run->runTime = 1e6f;
    EXPECT_EQ(run->getNextEnemy(), E::None);
    EXPECT_EQ(run->getNextItemBox(), E::None);
    EXPECT_EQ(run->getNextExtraEntity(), E::None);
}

// The largest group depends on the kind and on the difficulty factor: for parachutists it is 1 at
// 0.1, 6 at 0.55 and 10 at 1.0.
TEST_F(SpawnScheduleTest, GroupsGrowWithTheDifficulty) {
    struct Case {
        E type;
        float factor;
        int largest;
    };
    for (const Case c : {Case{E::EnemyParachutist, 0.1f, 1}, Case{E::EnemyJetpack, 0.1f, 1},
                         Case{E::EnemySubmarine, 0.1f, 1}, Case{E::EnemyParachutist, 1.0f, 10},
                         Case{E::EnemyJetpack, 1.0f, 5}, Case{E::EnemySubmarine, 1.0f, 4},
                         Case{E::EnemyParachutist, 0.55f, 6}}) {
        const EnemyGroupRow* group = SpawnTable::groupOf(c.type);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(SpawnTable::maxGroupSize(*group, c.factor), c.largest)
            << static_cast<int>(c.type) << " at " << c.factor;
    }
    // A null row marks a kind that comes singly, which is how the next test tells the two apart.
    EXPECT_EQ(SpawnTable::groupOf(E::EnemyBoat), nullptr);
}

// getNextEnemy() has two outcomes when an enemy is due: it returns a single enemy, or it returns
// None and fills pendingEnemies with a group whose members later calls hand out. The test walks
// through 400 such waves and empties each group before going on.
TEST_F(SpawnScheduleTest, GroupMembersComeSpacedOutOneByOne) {
    // Sunset allows every kind; at factor 1.0 groups reach their full size.
    for (float factor : {0.1f, 1.0f}) {
        SCOPED_TRACE(factor);
        const auto run = makeRun();
        Level& sunset = moveToStage(*run, kSunset, 5.0f);
        // Equal bounds pin the difficulty, whatever the progress within the stage.
        sunset.minDifficulty = sunset.maxDifficulty = factor;
        run->timeWithoutHit = 60.0f;
        std::map<E, int> largest;
        for (int wave = 0; wave < 400; ++wave) {
            // Jumps straight to the next due distance, so each pass starts a wave.
            run->distance = run->nextEnemyDistance;
            const E single = run->getNextEnemy();
            if (single != E::None) {
                EXPECT_EQ(SpawnTable::groupOf(single), nullptr);
                continue;
            }
            // None at a due distance must mean that a group was queued; the assertion also guards
            // the front() call below.
            ASSERT_FALSE(run->pendingEnemies.empty());
            const E type = run->pendingEnemies.front().type;
            const float spacing = SpawnTable::groupOf(type)->spacing * run->scoreMultiplier;
            for (size_t i = 0; i < run->pendingEnemies.size(); ++i) {
                EXPECT_EQ(run->pendingEnemies[i].type, type);
                // The first member is due at once and the others follow at equal gaps: with gap s,
                // three members stand at d, d + s and d + 2s.
                EXPECT_FLOAT_EQ(run->pendingEnemies[i].dueDistance,
                                run->distance + spacing * static_cast<float>(i));
            }
            largest[type] = std::max(largest[type], static_cast<int>(run->pendingEnemies.size()));
            // Members come out one by one as the distance reaches them; no new group meanwhile.
            const size_t members = run->pendingEnemies.size();
            // Runs to the count taken beforehand, because the queue shrinks with each member
            // handed out.
            for (size_t i = 0; i < members; ++i) {
                EXPECT_EQ(run->getNextEnemy(), type);
                // Left out after the last member: the queue is then empty and a further call would
                // no longer test the spacing.
                if (i + 1 < members) {
                    EXPECT_EQ(run->getNextEnemy(), E::None) << "the next member is not due yet";
                }
                run->distance += spacing;
            }
            EXPECT_TRUE(run->pendingEnemies.empty());
        }
        // Group sizes are random, so the largest seen must equal the limit: below it the full size
        // is never drawn, above it the limit is broken.
        for (const auto& [type, size] : largest)
            EXPECT_EQ(size, SpawnTable::maxGroupSize(*SpawnTable::groupOf(type), factor))
                << static_cast<int>(type);
        // Exactly three kinds come in groups in this stage.
        EXPECT_EQ(largest.size(), 3u);
    }
}

// A run's frames as the play layer drives them, from the entry stage on, with a hit now and then:
// everything the schedule hands out, in order, with the stage and the figures at each change.
TEST_F(SpawnScheduleTest, OneSeedReplaysTheSameRun) {
    // Plays 240 seconds at 60 frames a second and returns a log of numbers, so two runs can be
    // compared with a single check. Seeding comes before makeRun, as building the run already
    // draws.
    auto play = [this](unsigned seed) {
        seedRandom(seed);
        const auto run = makeRun();
        std::vector<long long> seen;
        constexpr float dt = 1.0f / 60.0f;
        for (int frame = 0; frame < 60 * 240; ++frame) {
            run->update(dt);
            run->runTime += dt;
            run->addDistance(run->getSpeed() * dt);
            // A braced list is evaluated from left to right, so the enemy, box and extra draws
            // keep the same order in every frame.
            for (E type : {run->getNextEnemy(), run->getNextItemBox(), run->getNextExtraEntity()})
                if (type != E::None) seen.push_back(frame * 100LL + static_cast<int>(type));
            // Stage changes are logged as negative numbers, which keeps them apart from the
            // spawns, and they carry the distance so that a small drift shows.
            if (const LevelType next = run->getNextLevel(); next != LevelType::None)
                seen.push_back(-static_cast<long long>(run->distance * 1000.0f) - static_cast<int>(next));
            // Hits fall at frames 900, 2700, 4500 and so on, so the replay also covers what a hit
            // changes in the run.
            if (frame % 1800 == 900) run->didHitPlayer(1, E::EnemyBoat);
        }
        seen.push_back(static_cast<long long>(run->getSpeed() * 1000.0f));
        return seen;
    };
    const auto first = play(kSeed);
    EXPECT_EQ(first, play(kSeed));
    EXPECT_NE(first, play(kSeed + 1));
    EXPECT_GT(first.size(), 50u) << "the run reached its stages and spawned";
}

// The group's size comes from the 32-bit generator, so rand() sees only the enemy interval and the
// kind: the same seed gives the same rand() sequence whatever the group's size.
TEST_F(SpawnScheduleTest, AGroupsSizeDrawsNothingFromRand) {
    // Looks for a seed whose second number picks parachutists, a kind that comes in groups; the
    // first number goes to the enemy interval.
    unsigned seed = 1;
    for (;; ++seed) {
        std::srand(seed);
        std::rand();
        if (std::rand() % 10 <= 2) break; // the second draw picks parachutists in the jungle
    }
    std::srand(seed);
    std::rand();
    std::rand();
    // The number that must still be next once the interval and the kind have been drawn.
    const int third = std::rand();

    const auto run = makeRun();
    moveToStage(*run, kStage1, 5.0f);
    run->distance = run->nextEnemyDistance;
    // Seeded after makeRun, so that the draws made while building the run don't count.
    std::srand(seed);
    ASSERT_EQ(run->getNextEnemy(), E::None);
    ASSERT_FALSE(run->pendingEnemies.empty());
    EXPECT_EQ(run->pendingEnemies.front().type, E::EnemyParachutist);
    EXPECT_EQ(std::rand(), third);
}

// chooseEnemy() takes the stage and the kinds now on screen. Draws of 0 to 2 stand for
// parachutists and 3 to 4 for jetpacks; from 5 up it looks for another kind and falls back to
// parachutists when none is left.
TEST_F(SpawnScheduleTest, EnemiesOnScreenRuleOutTheirKinds) {
    const auto run = makeRun();
    const Level& japan = *run->levels[kJapan];
    struct Case {
        int r;
        E expected;
    };
    // Japan with a bomber and a boat on screen: no candidate is left.
    for (const Case c :
         {Case{0, E::EnemyParachutist}, Case{2, E::EnemyParachutist}, Case{3, E::EnemyJetpack},
          Case{4, E::EnemyJetpack}, Case{5, E::EnemyParachutist}, Case{9, E::EnemyParachutist}}) {
        std::srand(seedForFirstDecile(c.r));
        EXPECT_EQ(SpawnTable::chooseEnemy(japan, {E::EnemyBomber, E::EnemyBoat}), c.expected) << c.r;
    }
    // Without parachutists, r 0 to 2 goes to the jetpacks.
    Level noParachutists = japan;
    // Changed on a copy, so the run's own stage keeps its setting.
    noParachutists.parachutistsAllowed = false;
    std::srand(seedForFirstDecile(1));
    EXPECT_EQ(SpawnTable::chooseEnemy(noParachutists, {}), E::EnemyJetpack);

    const Level& sunset = *run->levels[kSunset];
    std::map<E, int> chosen;
    for (int draw = 0; draw < 2000; ++draw)
        ++chosen[SpawnTable::chooseEnemy(sunset, {E::EnemyHelicopter, E::EnemySubmarine})];
    // A helicopter on screen rules out bombers as well as further helicopters. The map has an
    // entry just for kinds that were drawn, so a count of 0 means never chosen.
    EXPECT_EQ(chosen.count(E::EnemyHelicopter) + chosen.count(E::EnemyBomber) +
                  chosen.count(E::EnemySubmarine),
              0u);
    EXPECT_GT(chosen[E::EnemyBoat], 0);
    EXPECT_GT(chosen[E::EnemyMine], 0);
    // The counts carry on from the first loop, but helicopters and submarines stood at zero there,
    // so any found now come from the draws with an empty screen.
    for (int draw = 0; draw < 2000; ++draw)
        ++chosen[SpawnTable::chooseEnemy(sunset, {})];
    EXPECT_GT(chosen[E::EnemyHelicopter], 0);
    EXPECT_GT(chosen[E::EnemySubmarine], 0);
}

TEST_F(SpawnScheduleTest, AWeaponLoadComesFromAnAvatarOfTheRun) {
    // Chosen before makeRun(2), so that the second player's weapons count in this run.
    profile()._avatarPlayer2 = 4;
    const auto run = makeRun(2);
    std::map<E, int> loads;
    for (int draw = 0; draw < 400; ++draw)
        ++loads[run->getRandomPowerUpWeapon()];
    std::map<E, int> carried;
    // Collects the power-up of every weapon of both avatars; empty weapon slots are null and
    // skipped.
    for (int player : {1, 2})
        for (const WeaponConfig* weapon : run->getAvatar(player)->weapons)
            if (weapon) carried[weapon->powerUpType] = 0;
    for (const auto& [load, count] : loads)
        EXPECT_EQ(carried.count(load), 1u) << static_cast<int>(load) << " is carried by neither avatar";
    // Together with the check above this makes both sets equal: nothing foreign is drawn and
    // nothing carried is left out.
    EXPECT_EQ(loads.size(), carried.size()) << "every carried weapon comes up";

    run->runTime = 30.0f;
    run->resetWeaponItemBoxTimer();
    // 30 seconds of run time plus an interval of 8 to 14, hence from 38 to below 45.
    EXPECT_GE(run->nextWeaponBoxTime, 38.0f);
    EXPECT_LT(run->nextWeaponBoxTime, 45.0f);
}

// Both runs get the same seed before each draw, so the number of players is the only difference:
// an interval of 60 for one becomes 39 for two.
TEST_F(SpawnScheduleTest, TwoPlayersMeetEnemiesAtTwoThirdsOfTheDistance) {
    const auto one = makeRun(1);
    const auto two = makeRun(2);
    for (int draw = 0; draw < 20; ++draw) {
        std::srand(kSeed + static_cast<unsigned>(draw));
        const float single = one->getRandomEntityIntervalDistance();
        std::srand(kSeed + static_cast<unsigned>(draw));
        EXPECT_FLOAT_EQ(two->getRandomEntityIntervalDistance(), single * 0.65f);
        std::srand(kSeed + static_cast<unsigned>(draw));
        const float weapon = one->getRandomPowerUpWeaponIntervalTime();
        std::srand(kSeed + static_cast<unsigned>(draw));
        EXPECT_EQ(two->getRandomPowerUpWeaponIntervalTime(), weapon) << "prize boxes do not change";
    }
}

// With max = min the draw would divide by zero as soon as a play scene builds its run state.
TEST_F(SpawnScheduleTest, AnIntervalWhoseMaxIsNotAboveItsMinIsItsMin) {
    // Builds a parameter entry with the two bounds from which an interval is drawn.
    auto bounds = [](int min, int max) {
        return engine::Value(engine::ValueMap{{"min", engine::Value(min)}, {"max", engine::Value(max)}});
    };
    setParameter("Box", "weapon", bounds(8, 8));
    // Three cases: equal bounds above, reversed bounds here and, below, an entry without bounds,
    // which yields 0.
    setParameter("Box", "heal", bounds(40, 10));
    setParameter("Box", "poker", engine::Value());
    const auto run = makeRun();
    for (int draw = 0; draw < 5; ++draw) {
        EXPECT_EQ(run->getRandomPowerUpWeaponIntervalTime(), 8.0f);
        EXPECT_EQ(run->getRandomHealthPackIntervalTime(), 40.0f);
        EXPECT_EQ(run->getRandomPokerChipIntervalTime(), 0.0f);
    }
    EXPECT_EQ(run->nextHealthPackTime, 40.0f);
    // The interval is asked for while the run is built and five times more, yet the complaint is
    // logged once.
    EXPECT_EQ(countLogLines("Box weapon has max 8 not above min 8"), 1);
    EXPECT_EQ(countLogLines("Box heal has max 10 not above min 40"), 1);
    EXPECT_EQ(countLogLines("Box poker"), 1);
    EXPECT_EQ(countLogLines("Box bonus"), 0);

    // Seeds, asks for the fixed interval and draws; the number must match the first one after a
    // fresh seeding.
    std::srand(kSeed);
    run->getRandomPowerUpWeaponIntervalTime();
    const int next = std::rand();
    std::srand(kSeed);
    EXPECT_EQ(next, std::rand()) << "a fixed interval draws nothing";
}

// Birds depend on an open mission: the same due time gives a bird in the first run and nothing
// once the mission is accomplished.
TEST_F(SpawnScheduleTest, BirdsComeWhileABirdMissionIsOpen) {
    reachRank(26); // 10590 is a mission of rank 26
    {
        const auto run = makeRun();
        moveToStage(*run, kStage1, 5.0f);
        run->runTime = 500.0f;
        run->nextBirdTime = 0.0f;
        EXPECT_EQ(run->getNextExtraEntity(), E::Bird);
        // 500 seconds of run time plus the shortest bird interval of 15.
        EXPECT_GE(run->nextBirdTime, 515.0f);
        EXPECT_EQ(run->getNextExtraEntity(), E::None);
    }
    // Drops the missions used by the first run, so that the flag set next counts for the second.
    Mission::destroyMissions();
    SDCloudUserDefaults::setBoolForKey(true, "Mission10590Accomplished");
    const auto run = makeRun();
    moveToStage(*run, kStage1, 5.0f);
    run->runTime = 500.0f;
    run->nextBirdTime = 0.0f;
    EXPECT_EQ(run->getNextExtraEntity(), E::None);
    // Unlike a health pack refused at full lives, a bird without a mission isn't rescheduled.
    EXPECT_EQ(run->nextBirdTime, 0.0f) << "the due time stays";
}

} // namespace

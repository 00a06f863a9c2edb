/*
 * Checks the figures a run gathers while it is played: combos, kills by weapon, streaks of hits,
 * stage records, speed and distance. The tests make their runs with makeRun(), without a scene,
 * and feed them events such as addKill() or didHitPlayer(), while update() moves the clocks. Where
 * playing up to a situation would take long, they write the run's fields directly. Stage records
 * depend on order: each is the difference between the run's totals and those kept in stageStart
 * when the previous record was taken, so the events must come before the call that closes the
 * stage.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "RunStateFixture.h"

namespace {

using ::testing::ElementsAre;
using E = GameEntityType;

class RunRecordsTest : public RunStateTest {
protected:
    // The pistol makes this a projectile kill, which is what feeds the combo. The last field marks
    // a kill in bullet time and is false here.
    static Kill shotKill(E type = E::EnemyBoat) { return Kill{type, GunType::Pistol, {}, false}; }
    // Advances the run's clocks without the stage or the speed mattering.
    static void wait(GameState& run, float seconds) {
        // The margin of 1e-4 keeps rounding in the summed t from adding a step: 1.0 s is 20 steps
        // of 0.05 s and 1.3 s is 26.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
            run.update(0.05f);
    }
};

TEST_F(RunRecordsTest, ProjectileKillsWithinAQuarterAndASecondMakeACombo) {
    const auto run = makeRun();
    run->addKill(shotKill());
    EXPECT_EQ(run->getCombo(), 1);
    EXPECT_EQ(run->getMaxCombo(), 0) << "a combo of 1 is not recorded";
    wait(*run, 1.0f);
    run->addKill(shotKill());
    EXPECT_EQ(run->getCombo(), 2);
    EXPECT_EQ(run->getMaxCombo(), 2);
    // 1.3 s lies just beyond the 1.25 s limit, as 1.0 s lay within it. The combo drops to 0
    // through update() alone, without another kill, while the maximum stays.
    wait(*run, 1.3f);
    EXPECT_EQ(run->getCombo(), 0);
    run->addKill(shotKill());
    EXPECT_EQ(run->getCombo(), 1);
    EXPECT_EQ(run->getMaxCombo(), 2);
}

TEST_F(RunRecordsTest, AKillWithoutAProjectileCountsButLeavesTheComboAlone) {
    const auto run = makeRun();
    run->addKill(shotKill());
    // A value other than 0, so that a kill that wrongly restarted the combo clock would show.
    run->timeSinceLastKill = 0.5f;
    run->addKill(Kill{E::EnemyMine, GunType::None, {}, false});
    EXPECT_EQ(run->getCombo(), 1);
    EXPECT_EQ(run->timeSinceLastKill, 0.5f);
    EXPECT_EQ(run->getNumKills(), 2);
    EXPECT_EQ(run->getNumKillsByEntity(E::EnemyMine), 1);
    EXPECT_THAT(run->weaponsUsedForKilling, ElementsAre(WeaponType::Pistol));
}

TEST_F(RunRecordsTest, WeaponsUsedForKillingAreThoseOfPlayerOneEachOnce) {
    const auto run = makeRun();
    run->addKill(shotKill());
    run->loadWeapon(WeaponType::HeavyMachineGun, 1);
    run->addKill(Kill{E::EnemyJetpack, GunType::HeavyMachineGun, {}, true});
    // Player 2's weapon must stay out of the list. Player 1 kills with pistol, heavy machine gun
    // and pistol again, which makes 2 different weapons; a 3 would mean a repeat or the rocket
    // launcher was counted.
    run->loadWeapon(WeaponType::RocketLauncher, 2);
    run->loadWeapon(WeaponType::Pistol, 1);
    run->addKill(shotKill());
    EXPECT_EQ(run->getNumDifferentWeaponsUsedForKilling(), 2);
    EXPECT_EQ(run->getNumKillsWithWeapon(GunType::Pistol), 2);
    EXPECT_EQ(run->getNumKillsInBulletTime(), 1);
}

TEST_F(RunRecordsTest, AShotThatMissesWithEveryProjectileEndsTheStreakOnce) {
    const auto run = makeRun();
    run->didFireShot(1);
    // One projectile may kill several times: the streak counts kills, not shots, so a single shot
    // brings it to 3.
    run->didKillWithShot(1);
    run->didKillWithShot(1);
    run->didKillWithShot(1);
    EXPECT_EQ(run->maxKillsByOneShot, 3);
    EXPECT_EQ(run->killStreak, 3);
    run->didFinishShot(1, true);
    // The entry of a shot goes away when its last projectile finishes, so the map does not grow
    // over a run.
    EXPECT_TRUE(run->shots.empty());

    // Three projectiles that all miss: the streak ends when the last one does.
    for (int i = 0; i < 3; ++i)
        run->didFireShot(2);
    // Firing three times under id 2 makes one shot of three projectiles. The first two misses
    // leave the streak at 3, because a projectile still in flight could hit.
    run->didFinishShot(2, false);
    run->didFinishShot(2, false);
    EXPECT_EQ(run->killStreak, 3);
    run->didFinishShot(2, false);
    EXPECT_EQ(run->killStreak, 0);
    EXPECT_EQ(run->maxKillStreak, 3);

    // One hit among them keeps the streak.
    run->didKillWithShot(3);
    run->didFireShot(4);
    run->didFireShot(4);
    // The hit comes first and the miss finishes the shot, so the shot must remember its earlier
    // hit when the last projectile ends.
    run->didFinishShot(4, true);
    run->didFinishShot(4, false);
    EXPECT_EQ(run->killStreak, 1);
    run->didFinishShot(99, false); // unknown shot: nothing
    EXPECT_EQ(run->killStreak, 1);
    // count() looks the id up without creating an entry, which operator[] would do.
    EXPECT_EQ(run->shots.count(99), 0u);
}

TEST_F(RunRecordsTest, AStageRecordTakesWhatHappenedSinceItBegan) {
    const auto run = makeRun();
    Level& stage = moveToStage(*run, 2);
    // The health pack is bought first, yet the record names the rocket launcher: health packs are
    // only counted, and do not qualify as the first power-up.
    run->addPowerUpBuyed(E::PowerUpHealthPack);
    run->addPowerUpBuyed(E::PowerUpRocketLauncher);
    run->addPowerUpBuyed(E::PowerUpHealthPack);
    run->coins = 120;
    run->livesLost = 1;
    run->addKill(shotKill());
    // The fractions show that records cut off and do not round: 612.7 becomes 612 and 48.9 becomes
    // 48.
    run->distance = 612.7f;
    run->runTime = 48.9f;
    // Being past the stage's length lets getNextLevel() below move on to Cave. That call also
    // writes the stage record, so everything the record should contain has to be set before it.
    stage.travelled = stage.length + 1.0f;
    run->lives[0] = 2;
    ASSERT_EQ(run->getNextLevel(), LevelType::Cave);

    ASSERT_EQ(run->getNumLevelStatistics(), 1);
    const LevelStatistics record = run->getLevelStatistics(0);
    // moveToStage() was given 2, a position in the stage list; the record numbers stages
    // differently and says 1.
    EXPECT_EQ(record.stageNumber, 1);
    EXPECT_EQ(record.firstPowerUpBought, static_cast<int>(E::PowerUpRocketLauncher));
    EXPECT_EQ(record.healthPacksBought, 2);
    EXPECT_EQ(record.coins, 120);
    EXPECT_EQ(record.livesLost, 1);
    EXPECT_EQ(record.kills, 1);
    EXPECT_EQ(record.stageDistance, 612);
    EXPECT_EQ(record.stageTime, 48);
    EXPECT_EQ(run->stageStart.powerUpsBought, 3);
    EXPECT_EQ(run->stageStart.distance, 612);

    // The next stage counts from there.
    moveToStage(*run, 4);
    run->coins = 150;
    // The distance is counted from the stored 612, not from 612.7: 1000 - 612 = 388, where the
    // exact start would give 387. Coins work alike: 150 - 120 = 30.
    run->distance = 1000.0f;
    run->addPowerUpBuyed(E::PowerUpHealthPack);
    run->addLevelStatistics();
    const LevelStatistics second = run->getLevelStatistics(1);
    EXPECT_EQ(second.coins, 30);
    // Only a health pack was bought since the last record, so there is no first power-up; the
    // earlier rocket launcher must not carry over.
    EXPECT_EQ(second.firstPowerUpBought, 0);
    EXPECT_EQ(second.healthPacksBought, 1);
    EXPECT_EQ(second.stageDistance, 388);
    EXPECT_EQ(second.kills, 0);

    // Each type appears once, in the order of its first purchase.
    EXPECT_THAT(run->getNumOfDifferentTypesOfPowerUps(),
                ElementsAre(E::PowerUpHealthPack, E::PowerUpRocketLauncher));
    EXPECT_EQ(run->getNumPowerUpsBuyed(E::PowerUpHealthPack), 3);
    EXPECT_EQ(run->getPowerUpBuyed(1), E::PowerUpRocketLauncher);
    // Four purchases occupy indexes 0 to 3, so 4 and -1 are the nearest misses on either side.
    // They give None, and a missing stage record reads as stage number 0.
    EXPECT_EQ(run->getPowerUpBuyed(4), E::None);
    EXPECT_EQ(run->getPowerUpBuyed(-1), E::None);
    EXPECT_EQ(run->getLevelStatistics(2).stageNumber, 0);
}

TEST_F(RunRecordsTest, QueriesCountTheirLists) {
    const auto run = makeRun();
    run->addDodge({E::EnemyHelicopter});
    run->addDodge({E::EnemyHelicopter});
    run->addDodge({E::EnemyMine});
    run->didHitPlayer(1, E::EnemyBomber);
    // Hits on both players go into one list: the two by Gun counted below are one on each player.
    run->didHitPlayer(2, E::Gun);
    run->didHitPlayer(1, E::Gun);
    EXPECT_EQ(run->getNumDodges(), 3);
    EXPECT_EQ(run->getNumDodges(E::EnemyHelicopter), 2);
    EXPECT_EQ(run->getNumHits(), 3);
    EXPECT_EQ(run->getNumHits(E::Gun), 2);
    EXPECT_EQ(run->getNumHits(E::EnemyBoat), 0);
    EXPECT_EQ(run->getMissions().size(), 4u) << "rank 1's missions";
}

TEST_F(RunRecordsTest, SpeedClimbsByTheDifficultyAndSlowsAfterAHit) {
    const auto run = makeRun();
    run->enableCrazyMode(); // factor 1.0 throughout once 10 s pass without a hit
    run->timeWithoutHit = 10.0f;
    run->update(1.0f / 60.0f);
    // A new run starts with a slow-down target set, and the update that clears it does not
    // accelerate as well.
    EXPECT_EQ(run->getSpeed(), 15.0f) << "the first update only clears the slow-down";
    EXPECT_EQ(run->slowDownSpeed, 0.0f);
    for (int frame = 0; frame < 60; ++frame)
        run->update(1.0f / 60.0f);
    // At factor 1.0 the speed gains 1 per second, so 60 frames bring 15 to 16. Another 30 s would
    // give 46, but the speed stops at 45.
    EXPECT_NEAR(run->getSpeed(), 16.0f, 1e-3f);
    for (int frame = 0; frame < 60 * 30; ++frame)
        run->update(1.0f / 60.0f);
    EXPECT_EQ(run->getSpeed(), 45.0f);

    // Outside elite mode a hit at 40 aims at 20, a 1 % step a frame.
    const auto normal = makeRun();
    normal->speed = 40.0f;
    normal->slowDownSpeed = 0.0f;
    normal->didHitPlayer(1, E::EnemyBoat);
    EXPECT_EQ(normal->slowDownSpeed, 20.0f);
    EXPECT_EQ(normal->getTimeWithoutHit(), 0.0f);
    int frames = 0;
    // The limit of 1000 frames turns a target that is never cleared into a failed count, not an
    // endless loop.
    while (normal->slowDownSpeed > 0.0f && frames < 1000) {
        normal->update(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 70) << "69 steps of 1 % bring 40 to 20 or less, the 70th clears the target";
    EXPECT_LE(normal->getSpeed(), 20.0f);
    // The last step starts above 20 and takes off 1 %, so the speed cannot end below 20 * 0.99 =
    // 19.8.
    EXPECT_GE(normal->getSpeed(), 19.8f);
    normal->update(1.0f / 60.0f);
    EXPECT_GT(normal->getSpeed(), 19.8f) << "then it climbs again";

    const auto slowest = makeRun();
    slowest->speed = 16.0f;
    slowest->slowDownSpeed = 0.0f;
    slowest->didHitPlayer(1, E::EnemyBoat);
    // Half of 16 would be 8; the target is raised to the minimum.
    EXPECT_EQ(slowest->slowDownSpeed, 15.0f) << "never below 15";

    run->didHitPlayer(1, E::EnemyBoat);
    EXPECT_EQ(run->slowDownSpeed, 0.0f) << "elite mode: no slow-down";
    EXPECT_EQ(run->getTimeWithoutHit(), 0.0f);
    EXPECT_EQ(run->getSpeed(), 45.0f);
}

TEST_F(RunRecordsTest, DistanceCountsTheMultiplierAndStopsAtItsCap) {
    const auto run = makeRun();
    run->scoreMultiplier = 2.0f;
    run->addDistance(10.0f);
    EXPECT_EQ(run->distance, 20.0f);
    EXPECT_EQ(run->currentLevel->travelled, 20.0f);
    run->addDistance(1e7f);
    // 10 000 000 * 2 exceeds the cap. 9 999 999 is below 2^24, so a float holds it exactly and the
    // test can compare for equality.
    EXPECT_EQ(run->distance, 9999999.0f);
    EXPECT_EQ(run->nextEnemyDistance, 9999999.0f) << "the paused enemy distance has the same cap";

    const auto tutorial = makeRun();
    tutorial->tutorial = true;
    // In the tutorial no distance is added, and the run does not move to another stage.
    tutorial->addDistance(500.0f);
    EXPECT_EQ(tutorial->distance, 0.0f);
    EXPECT_EQ(tutorial->getNextLevel(), LevelType::None);
}

TEST_F(RunRecordsTest, ValuesThatAreNotFiniteNeverReachSpeedOrDistance) {
    const auto run = makeRun();
    run->addDistance(30.0f);
    run->update(0.5f);
    // Taken after one valid step, so the checks compare with values the run really reached, not
    // with its initial ones.
    const float distance = run->distance, speed = run->getSpeed(), elapsed = run->currentLevel->elapsed;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int frame = 0; frame < 3; ++frame) {
        run->addDistance(nan);
        run->addDistance(inf);
        run->addDistance(-inf);
        run->update(nan);
        run->update(inf);
    }
    // Both factors are finite, and only their product exceeds the range of a float. Checking the
    // argument alone would let this one through.
    run->scoreMultiplier = 3e38f;
    run->addDistance(1e10f); // the product overflows
    EXPECT_EQ(run->distance, distance);
    EXPECT_EQ(run->getSpeed(), speed);
    EXPECT_EQ(run->currentLevel->elapsed, elapsed);
    EXPECT_TRUE(std::isfinite(run->getTimeWithoutHit()));
    // Nine bad distances and the overflow make ten rejected steps, and six bad frame times were
    // passed, yet each kind is logged once, so a lasting fault does not flood the log.
    EXPECT_EQ(countLogLines("distance step"), 1);
    EXPECT_EQ(countLogLines("frame time"), 1);
}

} // namespace

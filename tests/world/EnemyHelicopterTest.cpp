// The enemy helicopter: its entry, the lock's build and decay, the warning and the burst of 24
// shots at the frozen cross-hair, leaving, and the laser and loop-sound faults.
#include <gtest/gtest.h>

#include <cmath>

#include "core/media/SoundManager.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "world/EnemyTestSupport.h"
#include "world/enemies/EnemyHelicopter.h"

namespace {

using engine::Vec2;

// Covers the helicopter from its static lock and laser formulas up to whole attacks on the play
// scene. An attack runs in a fixed order: the entry action, the laser, the hunt in which the lock
// builds, a warning with the cross-hair frozen, the burst, then hunting again. The tests follow it
// through isHunting, the tagged actions and the recorded shots, and hold the soldier in reach by
// placing him again before a frame. Later tests break in on that order with a dead player, a
// cross-hair moved by hand, a muted loop sound or a shot.
TEST(EnemyHelicopterLockTest, BuildsWithinTwoMetresAndFallsTwiceAsFastOutside) {
    const float r = 64.0f, dt = 0.1f;
    struct Case {
        float lock, distance, after;
    };
    // Inside the radius a step adds dt, outside it takes off 2 × dt: 0.3 becomes 0.4 at 64 points,
    // while 0.5 becomes 0.3 at 64.1. From 0.1 the fall would give −0.1 and is held at 0.
    const Case cases[] = {
        {0.0f, 0.0f, 0.1f},   {0.3f, 64.0f, 0.4f},  // on the radius still builds
        {0.5f, 64.1f, 0.3f},  {0.1f, 500.0f, 0.0f}, // never under 0
        {0.0f, 100.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EnemyHelicopter::lockAfterStep(c.lock, c.distance, r, dt), c.after, 1e-6f)
            << c.lock << " " << c.distance;
}

// The stretch is the length of the line from the start down to the rest level, times 1.25, over
// the sprite's width. Straight down that is 276 × 1.25 / 100 = 3.45. A cross-hair level with the
// start or above it never meets the rest level going down, so the result is 0 instead of a
// division by zero or a negative scale.
TEST(EnemyHelicopterLaserTest, TheStretchIsFiniteBelowTheStartAndNoneLevelWithOrAboveIt) {
    const Vec2 s(600, 500);
    const float rest = 224.0f, width = 100.0f;
    // 45 degrees down-left: the line meets the rest level after (500 − 224) × √2.
    EXPECT_NEAR(EnemyHelicopter::laserStretch(s, {500, 400}, rest, width),
                276.0f * std::sqrt(2.0f) * 1.25f / width, 1e-3f);
    // Straight down.
    EXPECT_NEAR(EnemyHelicopter::laserStretch(s, {600, 300}, rest, width), 276.0f * 1.25f / width, 1e-3f);
    // Almost level: large but finite.
    const float flat = EnemyHelicopter::laserStretch(s, {100, 499.999f}, rest, width);
    EXPECT_TRUE(std::isfinite(flat));
    EXPECT_GT(flat, 0.0f);
    for (const Vec2 c : {Vec2(100, 500), Vec2(100, 600), Vec2(700, 800)}) {
        EXPECT_EQ(EnemyHelicopter::laserStretch(s, c, rest, width), 0.0f) << c.x << "," << c.y;
    }
}

class EnemyHelicopterTest : public EnemyPlayTest {
protected:
    void SetUp() override {
        EnemyPlayTest::SetUp();
        start();
    }
    // Holds player 1's soldier where the helicopter can reach him.
    void holdTarget() {
        // Puts him on the sea surface at 0.45 W. The scene moves the character in its own update,
        // so callers repeat this before each frame.
        layer->getFirstCharacter()->setPosition(
            Vec2(0.45f * width(), layer->getSeaLayer()->getSeaHeightWithX(0.45f * width())));
    }
};

TEST_F(EnemyHelicopterTest, EntersLocksWarnsAndFiresTwentyFourShotsAtTheFrozenCrossHair) {
    setDifficulty(1.0f);
    auto* heli = spawn<EnemyHelicopter>(GameEntityType::EnemyHelicopter);
    EXPECT_FLOAT_EQ(heli->getPositionX(), 1.25f * width());
    EXPECT_FLOAT_EQ(heli->getRotation(), -20.0f);
    while (heli->getActionByTag(EnemyHelicopter::kEntryTag)) {
        holdTarget();
        frame();
    }
    EXPECT_NEAR(time, heli->getEntryTime(), 2.5f * kFrame);
    EXPECT_NEAR(heli->getPositionX(), 0.75f * width(), 1e-2f);
    EXPECT_NEAR(heli->getRotation(), 0.0f, 1e-3f);
    holdTarget();
    frame();
    ASSERT_NE(heli->getCrossHairLaser(), nullptr);
    EXPECT_FALSE(heli->isHunting) << "the laser shows 0.6 s before the hunt";
    // Hunt until the burst has begun.
    float lockedAt = -1.0f;
    // The lock has no event to wait for, so isHunting is compared before and after each frame; the
    // first change from true to false marks the moment of the lock.
    while (timesOf(GunType::HeavyMachineGun).empty() && time < 20.0f) {
        holdTarget();
        const bool wasHunting = heli->isHunting;
        frame();
        if (wasHunting && !heli->isHunting && lockedAt < 0.0f) lockedAt = time;
    }
    ASSERT_GT(lockedAt, 0.0f);
    // Read once the burst has begun; the shots must carry exactly this point, hence the comparison
    // without a tolerance below.
    const Vec2 frozen = heli->crossHair;
    while (heli->getNumberOfRunningActions() > 1 && !heli->isHunting && time < 30.0f)
        frame();
    const std::vector<float> shots = timesOf(GunType::HeavyMachineGun);
    ASSERT_EQ(shots.size(), static_cast<size_t>(EnemyHelicopter::kShots));
    EXPECT_NEAR(shots.front() - lockedAt, heli->getTargetWarningTime(), 2.5f * kFrame);
    // 24 shots have 23 gaps of 0.05 s, so the burst spans 1.15 s, give or take the frame rounding.
    EXPECT_NEAR(shots.back() - shots.front(), 23 * 0.05f, 3.5f * kFrame);
    for (const auto& s : shotsSeen) {
        EXPECT_EQ(s.shot->targetPoint.x, frozen.x);
        EXPECT_EQ(s.shot->targetPoint.y, frozen.y);
        EXPECT_TRUE(s.shot->isEnemyShot);
        EXPECT_EQ(s.shot->shooterType, GameEntityType::EnemyHelicopter);
    }
    EXPECT_TRUE(heli->isHunting);
}

TEST_F(EnemyHelicopterTest, LeavesAtOnceWhenItsTargetsPlayerDiesAndIsDodged) {
    setDifficulty(0.0f);
    auto* heli = spawn<EnemyHelicopter>(GameEntityType::EnemyHelicopter);
    frames(2.0f + 0.7f); // entry and the laser's 0.6 s
    ASSERT_TRUE(heli->isHunting);
    state->setPlayerDead(true, 1);
    frame();
    EXPECT_NE(heli->getActionByTag(EnemyHelicopter::kLeavingTag), nullptr);
    // Leaving early also moves the flying time on to its limit, so the helicopter counts as having
    // used up its stay.
    EXPECT_GE(heli->flyingTime, heli->getFlyingTime());
    frames(0.5f);
    EXPECT_EQ(heli->getCrossHairLaser(), nullptr) << "faded and removed";
    frames(3.0f);
    EXPECT_EQ(heli->getParent(), nullptr);
    EXPECT_EQ(state->getNumDodges(GameEntityType::EnemyHelicopter), 1);
}

TEST_F(EnemyHelicopterTest, TheBeamHidesWhileTheCrossHairIsNotBelowTheLaserStart) {
    setDifficulty(0.5f);
    auto* heli = spawn<EnemyHelicopter>(GameEntityType::EnemyHelicopter);
    frames(2.0f);
    holdTarget();
    frame();
    engine::Sprite* laser = heli->getCrossHairLaser();
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(laser->isVisible());
    EXPECT_GT(laser->getScaleX(), 0.0f);
    // Level with the helicopter and 200 above it are both cases in which the beam has no length.
    // It has to hide, and its scale must stay a finite number.
    for (float y : {heli->getPositionY(), heli->getPositionY() + 200.0f}) {
        heli->crossHair = Vec2(0.2f * width(), y);
        heli->scaleAndMoveCrossHairLaser();
        EXPECT_FALSE(laser->isVisible());
        EXPECT_TRUE(std::isfinite(laser->getScaleX()));
    }
    // A cross-hair back below the start must show the beam again, so hiding it is not final.
    heli->crossHair = Vec2(0.2f * width(), 0.1f * height());
    heli->scaleAndMoveCrossHairLaser();
    EXPECT_TRUE(laser->isVisible());
}

TEST_F(EnemyHelicopterTest, ARefusedLoopSoundIsNeverHandedToTheAudioEnginesStop) {
    SoundManager::setEffectsVolume(0.0f);
    auto* heli = spawn<EnemyHelicopter>(GameEntityType::EnemyHelicopter);
    EXPECT_LT(heli->loopSoundId, 1) << "no sound plays at effects volume 0";
    heli->removeFromParent();
    EXPECT_EQ(heli->loopSoundId, 0);
    // The effects volume is static and would stay muted for the tests that follow.
    SoundManager::setEffectsVolume(1.0f);
}

TEST_F(EnemyHelicopterTest, ShotDownWhileLeavingItStillScoresAndDropsItsCoins) {
    setDifficulty(0.0f);
    auto* heli = spawn<EnemyHelicopter>(GameEntityType::EnemyHelicopter);
    frames(2.7f);
    state->setPlayerDead(true, 1);
    frames(0.5f);
    ASSERT_NE(heli->getActionByTag(EnemyHelicopter::kLeavingTag), nullptr);
    state->setPlayerDead(false, 1);
    // Counted before the shot, because the test asks only for an increase over what already lies
    // on the layer.
    const int coins = onLayer(GameEntityType::Coin) + onLayer(GameEntityType::Bill);
    // With one point of life left a single pistol hit brings it down, which also makes it a
    // pistol-only kill.
    heli->life = 1;
    addShot(GunType::Pistol, heli->getPosition() - Vec2(24, 0), heli->getPosition(), false, 5.0f);
    frame();
    EXPECT_EQ(heli->getParent(), nullptr);
    EXPECT_EQ(state->points, 200);
    EXPECT_GT(onLayer(GameEntityType::Coin) + onLayer(GameEntityType::Bill), coins);
    EXPECT_EQ(state->helicoptersPistolOnly, 1);
}

} // namespace

/*
 * Checks the cloud's flight sound and its particle trail. The sound timer advances in flight and
 * keeps its value between flights, so the tests compute the exact tick of the next sound from the
 * timer's current value. The trail is made by an update, placed by the rider's rotation, and
 * switched off and on again as the player dies and returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/AnimationCache.h"
#include "engine/scene/ParticleSystem.h"
#include "player/vehicles/VehicleCloud.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleCloudTest = VehicleAbilityTest;

// The sub-steps until a timer of 1/60 s steps first exceeds the limit.
int stepsPast(float limit, float from = 0.0f) {
    // Adds up in float, as a timer does, because a division could round to a different step. For a
    // limit of 0.04 the sums 0, 0.017 and 0.033 are within it and 0.05 is not, so the result is 3.
    int n = 0;
    for (float t = from; t <= limit; t += VehicleCloudTest::kFrameTime)
        ++n;
    return n;
}

TEST_F(VehicleCloudTest, TheFirstSoundOfAFlightComesWhenTheRestOfTheIntervalHasPassed) {
    VehicleCloud* cloud = ride<VehicleCloud>(VT::Cloud);
    ASSERT_NE(cloud, nullptr);
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation("VehicleCloudAnimationIdle"), nullptr);
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation("VehicleCloudAnimationDying"), nullptr);
    tick(cloud, 120); // never flying: no sound
    EXPECT_EQ(plays("cloudLoop.ogg"), 0);

    rider->flying = true;
    // Counted from zero in spite of the 120 ticks before, which shows that the timer stands still
    // out of flight.
    const int first = stepsPast(VehicleCloud::kSoundInterval);
    tick(cloud, first - 1);
    EXPECT_EQ(plays("cloudLoop.ogg"), 0);
    tick(cloud, 1);
    EXPECT_EQ(plays("cloudLoop.ogg"), 1);

    // Ten steps into the next interval the flight ends; the next begins with the rest of it.
    tick(cloud, 10);
    rider->flying = false;
    tick(cloud, 100);
    EXPECT_EQ(plays("cloudLoop.ogg"), 1);
    rider->flying = true;
    const float kept = cloud->getSoundTimer();
    // Ten steps are about 0.17 s, so a timer that was cleared at landing would fail here.
    EXPECT_GT(kept, 0.1f);
    tick(cloud, stepsPast(VehicleCloud::kSoundInterval, kept) - 1);
    EXPECT_EQ(plays("cloudLoop.ogg"), 1);
    tick(cloud, 1);
    EXPECT_EQ(plays("cloudLoop.ogg"), 2);
}

TEST_F(VehicleCloudTest, TheTrailTurnsWithTheRiderAndStopsWhileTheRiderIsDead) {
    VehicleCloud* cloud = ride<VehicleCloud>(VT::Cloud);
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getParticles(), nullptr);
    rider->setRotation(90); // nose down
    tick(cloud, 1);
    engine::ParticleSystem* trail = cloud->getParticles();
    ASSERT_NE(trail, nullptr);
    const engine::Vec2 offset = cloud->getParticlesOffset();
    // (x, y) turned by -90 degrees counter-clockwise: (y, -x).
    EXPECT_NEAR(trail->getPositionX(), 400 + offset.y, 1e-3f);
    EXPECT_NEAR(trail->getPositionY(), 300 - offset.x, 1e-3f);
    EXPECT_FLOAT_EQ(trail->getStartSpin(), 90.0f);
    EXPECT_TRUE(trail->isActive());
    state()->setPlayerDead(true, 1);
    // The trail reacts in the cloud's update, so a change of the dead flag shows after the next
    // tick.
    tick(cloud, 1);
    EXPECT_FALSE(trail->isActive());
    state()->setPlayerDead(false, 1);
    tick(cloud, 1);
    EXPECT_TRUE(trail->isActive());
    // The same emitter is switched on again, not replaced by a new one.
    EXPECT_EQ(cloud->getParticles(), trail);
}
} // namespace

/*
 * Checks the carriage's confetti emitter: the first update makes it, the samba calls switch it on
 * and off, and later updates move it along with the rider. A samba call before that first update
 * has no emitter to start, so the order of tick and samba matters here. Each carriage owns its
 * emitter, which the second test shows with two riders.
 */
#include <gtest/gtest.h>

#include "engine/scene/ParticleSystem.h"
#include "player/vehicles/VehicleCarriage.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleCarriageTest = VehicleAbilityTest;

TEST_F(VehicleCarriageTest, ConfettiOnlyDuringTheSambaAlsoFromTheWreck) {
    VehicleCarriage* carriage = ride<VehicleCarriage>(VT::Carriage);
    ASSERT_NE(carriage, nullptr);
    carriage->runAnimationSamba(); // no emitter before the first update: nothing
    EXPECT_EQ(carriage->getConfetti(), nullptr);
    state()->runStarted = false; // the emitter is made whether or not the run is in play
    tick(carriage, 1);
    engine::ParticleSystem* confetti = carriage->getConfetti();
    ASSERT_NE(confetti, nullptr);
    EXPECT_FALSE(confetti->isActive());

    carriage->runAnimationSamba();
    EXPECT_TRUE(confetti->isActive());
    // The samba is asked for again in mid-play, and the emitter must simply stay active.
    tick(carriage, 30);
    carriage->runAnimationSamba(); // already active: not restarted
    EXPECT_TRUE(confetti->isActive());

    state()->runStarted = true;
    state()->setPlayerDead(true, 1);
    carriage->runAnimationDie();
    // The rider is both moved and turned, since a point that wrongly turned with him would match
    // at rotation 0. With 30 degrees set, the plain sums below hold only if the offset is added
    // unrotated.
    rider->setPosition({380, 250});
    rider->setRotation(30);
    tick(carriage, 60);
    EXPECT_TRUE(confetti->isActive());
    // The point follows the rider without turning with him.
    EXPECT_FLOAT_EQ(confetti->getPositionX(), 380 + carriage->getConfettiPosition().x);
    EXPECT_FLOAT_EQ(confetti->getPositionY(), 250 + carriage->getConfettiPosition().y);

    carriage->stopAnimationSamba();
    EXPECT_FALSE(confetti->isActive());
    // Stopping twice is allowed and leaves the emitter inactive.
    carriage->stopAnimationSamba();
    EXPECT_FALSE(confetti->isActive());
}

TEST_F(VehicleCarriageTest, TwoCarriagesHaveTheirOwnEmitters) {
    VehicleCarriage* first = ride<VehicleCarriage>(VT::Carriage);
    VehicleCarriage* second = ride<VehicleCarriage>(VT::Carriage, addSecondRider({600, 300}));
    ASSERT_TRUE(first && second);
    tick(first, 1);
    // Updated directly, because tick would also step the director a second time.
    second->update(kFrameTime);
    ASSERT_TRUE(first->getConfetti() && second->getConfetti());
    EXPECT_NE(first->getConfetti(), second->getConfetti());
    for (VehicleCarriage* c : {first, second})
        c->runAnimationSamba();
    EXPECT_TRUE(first->getConfetti()->isActive() && second->getConfetti()->isActive());
    EXPECT_NE(first->getFeatherPink()->getActionByTag(1), nullptr);
}
} // namespace

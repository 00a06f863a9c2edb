/*
 * Checks the police boat's two answers to a hit: the first one of a run breaks the shield, a later
 * one starts the siren and the blinking lights. The tests call the animation methods on the boat
 * directly, and the order of the calls matters, because the spent shield is remembered through
 * death and rebirth. Each boat keeps its own shield.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "player/vehicles/VehiclePolice.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehiclePoliceTest = VehicleAbilityTest;

TEST_F(VehiclePoliceTest, ShieldAbsorbsTheFirstHitOfTheRunAndTheSirenSoundsAfter) {
    VehiclePolice* police = ride<VehiclePolice>(VT::Police);
    ASSERT_NE(police, nullptr);
    EXPECT_TRUE(police->isShieldEnabled());
    EXPECT_FALSE(police->getRedLight()->isVisible());

    police->runAnimationHit();
    EXPECT_FALSE(police->isShieldEnabled());
    EXPECT_EQ(plays("shieldBroken.ogg"), 1);
    EXPECT_EQ(plays("siren.ogg"), 0);
    EXPECT_FALSE(police->getRedLight()->isVisible());

    // A death and a rebirth do not bring the shield back.
    police->runAnimationDie();
    EXPECT_TRUE(police->isWrecked());
    EXPECT_FALSE(police->getBody()->isVisible());
    police->runAnimationIdle();
    EXPECT_TRUE(police->getBody()->isVisible());
    EXPECT_TRUE(police->getBlades()->isVisible());
    EXPECT_FALSE(police->isShieldEnabled());

    police->runAnimationHit();
    EXPECT_EQ(plays("shieldBroken.ogg"), 1);
    EXPECT_EQ(plays("siren.ogg"), 1);
    EXPECT_TRUE(police->getRedLight()->isVisible());
    EXPECT_TRUE(police->getBlueLight()->isVisible());
    // 3.3 s lies between the ends of the two blinks, so one light is out while the other still
    // shows; 0.2 s more makes 3.5 s, past both.
    advance(3.3);
    EXPECT_FALSE(police->getRedLight()->isVisible()); // 3.2 s of blinking
    EXPECT_TRUE(police->getBlueLight()->isVisible()); // 3.4 s, a blink behind
    advance(0.2);
    EXPECT_FALSE(police->getBlueLight()->isVisible());
}

TEST_F(VehiclePoliceTest, EachPlayersBoatHasItsOwnShieldAndASecondDeathChangesNothing) {
    VehiclePolice* first = ride<VehiclePolice>(VT::Police);
    VehiclePolice* second = ride<VehiclePolice>(VT::Police, addSecondRider({600, 300}));
    ASSERT_TRUE(first && second);
    first->runAnimationHit();
    EXPECT_FALSE(first->isShieldEnabled());
    EXPECT_TRUE(second->isShieldEnabled());

    // Only the difference counts, since the boat may already be running other actions. The first
    // death adds one action, and a second must not stack another chain on it.
    const size_t before = second->getNumberOfRunningActions();
    second->runAnimationDie();
    EXPECT_EQ(second->getNumberOfRunningActions(), before + 1); // the chain of explosions
    second->runAnimationDie();
    EXPECT_EQ(second->getNumberOfRunningActions(), before + 1);
    EXPECT_TRUE(second->isWrecked());
    EXPECT_TRUE(second->isShieldEnabled()); // the overlays are not the looks
}
} // namespace

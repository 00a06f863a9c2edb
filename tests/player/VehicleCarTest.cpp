/*
 * Checks that a car picks its colour with rand(), adds that colour's bonus to the run's state, and
 * swaps its body for a wreck on death. The bonuses belong to the run and outlive the car, so the
 * tests compare differences and not totals. The colour is steered through the seed, which ties
 * these tests to the order in which random numbers are drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "player/vehicles/VehicleCar.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleCarTest = VehicleAbilityTest;

struct CarCase {
    int colour;
    const char* body;
    float fireRate, ammo, power;
};

TEST_F(VehicleCarTest, EachColourRaisesItsBonusOfTheRunAndTwoCarsStack) {
    const CarCase cases[] = {
        {0, "vehicleCarWhiteBody.png", 0.25f, 0.0f, 0.0f},
        {1, "vehicleCarRedBody.png", 0.0f, 0.25f, 0.0f},
        {2, "vehicleCarBlackBody.png", 0.0f, 0.0f, 0.25f},
    };
    for (const CarCase& c : cases) {
        SCOPED_TRACE(c.body);
        // The seed whose first draw is the colour.
        unsigned seed = 1;
        // The sequence of rand() differs between C libraries, so a fitting seed is searched for
        // instead of being written down.
        for (;; ++seed) {
            std::srand(seed);
            if (std::rand() % 3 == c.colour) break;
        }
        GameState* run = state();
        // Taken before the car exists, because earlier passes have already raised the run's
        // bonuses.
        const float fire = run->fireRateBonus, ammo = run->ammoBonus, power = run->powerBonus;
        // The search used up the first draw, so the seed is set again; a rand() call between here
        // and the car's choice would change the colour.
        std::srand(seed);
        VehicleCar* car = ride<VehicleCar>(VT::Car);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->getColour(), c.colour);
        EXPECT_TRUE(shows(car->getBody(), c.body));
        EXPECT_FLOAT_EQ(run->fireRateBonus - fire, c.fireRate);
        EXPECT_FLOAT_EQ(run->ammoBonus - ammo, c.ammo);
        EXPECT_FLOAT_EQ(run->powerBonus - power, c.power);
        car->removeFromParent();
    }
    // Two cars of one colour: 0.5 on that factor; removing a car takes nothing back.
    const float fire = state()->fireRateBonus;
    // Both cars stay on the rider, and 0.25 from each makes the 0.5 checked below.
    for (int i = 0; i < 2; ++i) {
        unsigned seed = 1;
        for (;; ++seed) {
            std::srand(seed);
            if (std::rand() % 3 == 0) break;
        }
        std::srand(seed);
        ASSERT_NE(ride<VehicleCar>(VT::Car), nullptr);
    }
    EXPECT_FLOAT_EQ(state()->fireRateBonus - fire, 0.5f);
}

TEST_F(VehicleCarTest, DeathShowsTheWreckOnceAndIdleRestoresTheBody) {
    VehicleCar* car = ride<VehicleCar>(VT::Car);
    ASSERT_NE(car, nullptr);
    car->runAnimationDie();
    EXPECT_TRUE(car->isWrecked());
    EXPECT_FALSE(car->getBody()->isVisible());
    EXPECT_EQ(car->getNumberOfRunningActions(), 1u); // the chain of explosions, no dying loop
    // A second death while wrecked must not start another chain, so the count stays at one.
    car->runAnimationDie();
    EXPECT_EQ(car->getNumberOfRunningActions(), 1u);
    car->runAnimationIdle();
    EXPECT_FALSE(car->isWrecked());
    EXPECT_TRUE(car->getBody()->isVisible());
}
} // namespace

#include <gtest/gtest.h>

#include "player/vehicles/VehicleSurf.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleSurfTest = VehicleAbilityTest;

TEST_F(VehicleSurfTest, OneMidAirJumpPerJumpFromTheWater) {
    VehicleSurf* surf = ride<VehicleSurf>(VT::Surf);
    ASSERT_NE(surf, nullptr);
    EXPECT_FALSE(surf->canDoubleJump());
    surf->runAnimationJump();
    EXPECT_EQ(plays("boatJump.ogg"), 1);
    EXPECT_TRUE(surf->canDoubleJump());
    rider->touchingWater = false;
    tick(surf, 15);

    const auto added = this->added([&] { surf->runAnimationJump(); });
    ASSERT_EQ(added.size(), 1u); // the small halo, and no splash
    EXPECT_FALSE(isParticles(added[0].get()));
    EXPECT_TRUE(shows(added[0].get(), "sfxHalo.png"));
    EXPECT_EQ(plays("doubleJump.ogg"), 1);
    EXPECT_EQ(plays("boatJump.ogg"), 1); // no splash sound
    EXPECT_FALSE(surf->canDoubleJump());
    EXPECT_TRUE(surf->isDoubleJumpUsed());
    // After landing a jump from the water is a first jump again.
    rider->touchingWater = true;
    tick(surf, 1);
    EXPECT_FALSE(surf->hasJumped());
    surf->runAnimationJump();
    EXPECT_EQ(plays("boatJump.ogg"), 2);
    EXPECT_TRUE(surf->canDoubleJump());
}

struct RearmCase {
    const char* name;
    int framesInAir;       // after the jump, out of the water
    bool inPlay;           // while the board lands
    bool rearmedOnLanding; // at the first step in the water
};

TEST_F(VehicleSurfTest, RearmedAtTheFirstStepInTheWaterMoreThanATenthOfASecondAfter) {
    const RearmCase cases[] = {
        {"lands at once", 0, true, false},
        {"lands after 0.1 s", 6, true, false},
        {"lands after 0.25 s", 15, true, true},
        {"lands while the run is not in play", 30, false, false},
    };
    for (const RearmCase& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleSurf* surf = ride<VehicleSurf>(VT::Surf);
        ASSERT_NE(surf, nullptr);
        state()->runStarted = true;
        rider->touchingWater = true;
        surf->runAnimationJump();
        rider->touchingWater = false;
        tick(surf, c.framesInAir);
        rider->touchingWater = true;
        state()->runStarted = c.inPlay;
        tick(surf, 1);
        EXPECT_EQ(!surf->hasJumped(), c.rearmedOnLanding);
        // In the water and in play it is re-armed in the first step past 0.2 s.
        state()->runStarted = true;
        int steps = 0;
        while (surf->hasJumped() && steps < 60) {
            tick(surf, 1);
            ++steps;
        }
        EXPECT_FALSE(surf->hasJumped());
        EXPECT_GT(surf->getJumpTimer(), VehicleSurf::kRearmTime);
        surf->removeFromParent();
    }
}
} // namespace

/*
 * Checks the dragon's wing-flap sound against its timer, and the parts it hides and shows around a
 * death. Acceleration doubles the speed of the wing and tail animations and halves the interval
 * between flaps, so the first test counts ticks through slow, fast and slow again. Each stretch
 * begins right after a flap, which is why its steps are counted from zero.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "player/vehicles/VehicleDragon.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleDragonTest = VehicleAbilityTest;

// The steps between two flaps for a limit: the first step in which the timer exceeds it.
int flapSteps(float limit) {
    // The comparison lets a timer equal to the limit pass without a flap. Summing in float repeats
    // the timer's rounding, on which the exact step can depend.
    int n = 0;
    for (float t = 0.0f; t <= limit; t += VehicleDragonTest::kFrameTime)
        ++n;
    return n;
}

TEST_F(VehicleDragonTest, TheFlapSoundsEveryNineTenthsOfASecondAndTwiceAsOftenAccelerating) {
    VehicleDragon* dragon = ride<VehicleDragon>(VT::Dragon);
    ASSERT_NE(dragon, nullptr);
    EXPECT_TRUE(dragon->canFly());
    EXPECT_EQ(dragon->getWings()->getLocalZOrder(), 1);
    EXPECT_EQ(dragon->getMid()->getLocalZOrder(), 0);

    rider->flying = true;
    const int slow = flapSteps(VehicleDragon::kFlapInterval);
    tick(dragon, slow - 1);
    EXPECT_EQ(plays("wings.ogg"), 0);
    tick(dragon, 1);
    EXPECT_EQ(plays("wings.ogg"), 1);

    dragon->runAnimationAcceleration();
    EXPECT_FLOAT_EQ(dragon->getWingsAnimationAction()->getSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(dragon->getTailAnimationAction()->getSpeed(), 2.0f);
    const int fast = flapSteps(VehicleDragon::kFlapInterval / 2);
    // One tick short of the halved interval there must still be silence; the next one brings the
    // sound.
    tick(dragon, fast - 1);
    EXPECT_EQ(plays("wings.ogg"), 1);
    tick(dragon, 1);
    EXPECT_EQ(plays("wings.ogg"), 2);

    dragon->runAnimationDecceleration();
    tick(dragon, slow);
    EXPECT_EQ(plays("wings.ogg"), 3);
}

TEST_F(VehicleDragonTest, TheTimerRunsOutOfFlightWithoutASound) {
    VehicleDragon* dragon = ride<VehicleDragon>(VT::Dragon);
    ASSERT_NE(dragon, nullptr);
    state()->runStarted = false;
    // 200 ticks are about 3.3 s, longer than several flap intervals, with the rider not flying and
    // the run not in play.
    tick(dragon, 200);
    EXPECT_EQ(plays("wings.ogg"), 0);
    dragon->runAnimationDie();
    EXPECT_TRUE(dragon->isWrecked());
    EXPECT_FALSE(dragon->getWings()->isVisible());
    // Idle undoes the wreck, so the hidden parts must be visible again.
    dragon->runAnimationIdle();
    EXPECT_TRUE(dragon->getWings()->isVisible());
    EXPECT_TRUE(dragon->getTail()->isVisible());
}
} // namespace

/*
 * Checks the hippo's flame, which a jump arms and which leaves the mouth once the rider has been
 * airborne for more than half a second with something in shooting range. Firing or landing disarms
 * it, and the mouth then closes. The mouth's opening and closing are tagged actions on the head
 * that replace each other.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "player/vehicles/VehicleHippo.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;

// Puts a hippo on the rider and a target on the entity layer, but leaves the target out of
// inShootRange; a test adds it when a shot should be possible.
class VehicleHippoTest : public VehicleAbilityTest {
protected:
    void SetUp() override {
        // Must run first, since it makes the layer and the rider that the next lines use.
        VehicleAbilityTest::SetUp();
        hippo = ride<VehicleHippo>(VT::Hippo);
        ASSERT_NE(hippo, nullptr);
        target = place(GameEntityType::Coin, {700, 300}); // anything the rider could shoot
        ASSERT_NE(target, nullptr);
    }
    void jump() {
        hippo->runAnimationJump();
        // Cleared before the next tick, because an update with the rider on the water disarms the
        // hippo.
        rider->touchingWater = false;
    }
    size_t flames() const { return shots(GunType::FlameShotHippo).size(); }
    VehicleHippo* hippo = nullptr;
    GameEntity* target = nullptr;
};

TEST_F(VehicleHippoTest, OneFlameAJumpAndNeverBeforeHalfASecondAirborne) {
    rider->inShootRange.pushBack(target);
    jump();
    EXPECT_EQ(plays("boatJump.ogg"), 1);
    // One of the three voices is played, whichever it is, so the sum is checked.
    EXPECT_EQ(plays("hippo01.ogg") + plays("hippo02.ogg") + plays("hippo03.ogg"), 1);
    // 29 ticks are about 0.48 s, just short of the limit; the two that follow bring it to about
    // 0.52 s.
    tick(hippo, 29);
    EXPECT_EQ(flames(), 0u);
    EXPECT_TRUE(hippo->isMouthOpen());
    tick(hippo, 2); // the first step past 0.5 s
    ASSERT_EQ(flames(), 1u);
    const Gun* flame = shots(GunType::FlameShotHippo)[0];
    EXPECT_FLOAT_EQ(flame->damage, 50.0f);
    EXPECT_EQ(flame->getLocalZOrder(), 37 + 10);                   // drawn among the shots by its gun type
    EXPECT_NEAR(flame->targetPoint.y, flame->startPoint.y, 1e-3f); // along the heading, not at the target
    tick(hippo, 120);
    EXPECT_EQ(flames(), 1u);
    EXPECT_FALSE(hippo->isMouthOpen()); // disarmed, so it closes
}

TEST_F(VehicleHippoTest, NoFlameWithoutAShootableEntityOrWhenLandingFirst) {
    jump();
    tick(hippo, 60);
    EXPECT_EQ(flames(), 0u);
    // With nothing in range the shot is held back, not lost: the hippo stays armed until it lands.
    EXPECT_TRUE(hippo->isArmed());
    EXPECT_TRUE(hippo->isMouthOpen());
    rider->touchingWater = true;
    tick(hippo, 1);
    EXPECT_FALSE(hippo->isArmed());
    tick(hippo, 20);
    EXPECT_FALSE(hippo->isMouthOpen());

    rider->inShootRange.pushBack(target);
    jump();
    tick(hippo, 20);
    rider->touchingWater = true; // landed before 0.5 s
    // Together with the 20 ticks before this makes a full second since the jump, so a hippo that
    // was still armed would have fired.
    tick(hippo, 40);
    EXPECT_EQ(flames(), 0u);
}

TEST_F(VehicleHippoTest, MouthActionsInterruptEachOtherAndTheLoopsFollowTheMotor) {
    hippo->openMouth();
    // Tag 2 is the opening and tag 3 the closing; starting one must remove the other, or both
    // would act on the head at once.
    EXPECT_NE(hippo->getHead()->getActionByTag(2), nullptr);
    hippo->closeMouth(); // during the opening
    EXPECT_EQ(hippo->getHead()->getActionByTag(2), nullptr);
    EXPECT_NE(hippo->getHead()->getActionByTag(3), nullptr);
    hippo->openMouth(); // during the closing
    EXPECT_EQ(hippo->getHead()->getActionByTag(3), nullptr);
    // Gives the restarted opening time to finish.
    advance(0.3);
    EXPECT_TRUE(hippo->isMouthOpen());

    hippo->runAnimationAcceleration();
    EXPECT_FLOAT_EQ(hippo->getTailAnimationAction()->getSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(hippo->getLegsAnimationAction()->getSpeed(), 2.0f);
    hippo->runAnimationDecceleration();
    EXPECT_FLOAT_EQ(hippo->getTailAnimationAction()->getSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(hippo->getLegsAnimationAction()->getSpeed(), 1.0f);
}
} // namespace

/*
 * Checks the shark's bite, the snapping of its head, the mouth that follows the rider, and the
 * speed of the tail. The mouth is a node kept outside the scene tree, so the shark has to copy the
 * rider's position and rotation to it at each step. A bite needs an enemy inside the mouth, while
 * the head snaps for a bitable enemy at any distance.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "player/vehicles/VehicleShark.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleSharkTest = VehicleAbilityTest;

TEST_F(VehicleSharkTest, BitesEveryBitableEnemyInTheMouthInOneStepButNoHelicopterBomberOrMine) {
    VehicleShark* shark = ride<VehicleShark>(VT::Shark);
    ASSERT_NE(shark, nullptr);
    // Inside the mouth's shape, which lies ahead of the rider's origin.
    const engine::Vec2 mouth = rider->getPosition() + engine::Vec2(1.8f * ptm(), -0.2f * ptm());
    const GameEntityType kinds[] = {GameEntityType::EnemyBoat, GameEntityType::EnemyParachutist,
                                    GameEntityType::EnemyHelicopter, GameEntityType::EnemyBomber,
                                    GameEntityType::EnemyMine};
    // The references keep the bitten enemies valid, so that they can still be asked whether they
    // live. The order follows kinds: indices 0 and 1 can be bitten, the rest cannot.
    std::vector<engine::RefPtr<GameEntity>> enemies;
    for (GameEntityType kind : kinds) {
        GameEntity* enemy = place(kind, mouth);
        ASSERT_NE(enemy, nullptr);
        enemies.emplace_back(enemy);
    }
    const size_t killsBefore = state()->kills.size();
    shark->update(kFrameTime);

    EXPECT_FALSE(enemies[0]->isAlive());
    EXPECT_FALSE(enemies[1]->isAlive());
    for (size_t i = 2; i < enemies.size(); ++i)
        EXPECT_TRUE(enemies[i]->isAlive()) << i;
    EXPECT_GE(plays("sharkBite.ogg"), 1); // the sound layer lets one file start once in 0.05 s
    ASSERT_EQ(state()->kills.size(), killsBefore + 2);
    // A bite is recorded as a kill without a gun.
    EXPECT_EQ(state()->kills.back().gunType, GunType::None);
    EXPECT_NE(shark->getHead()->getActionByTag(1), nullptr); // the head snapped
}

TEST_F(VehicleSharkTest, HeadSnapsWhileABitableEnemyLivesAnywhereAndTheMouthStaysOutsideTheTree) {
    VehicleShark* shark = ride<VehicleShark>(VT::Shark);
    ASSERT_NE(shark, nullptr);
    EXPECT_EQ(shark->getMouth()->getParent(), nullptr);
    GameEntity* far = place(GameEntityType::EnemyHelicopter, {50, 500});
    ASSERT_NE(far, nullptr);
    tick(shark, 2);
    EXPECT_EQ(shark->getHead()->getActionByTag(1), nullptr); // a helicopter cannot be bitten
    // Far from the mouth but of a bitable kind: the head reacts, yet nothing is bitten and no bite
    // sounds.
    GameEntity* boat = place(GameEntityType::EnemyBoat, {50, 300});
    ASSERT_NE(boat, nullptr);
    tick(shark, 1);
    EXPECT_NE(shark->getHead()->getActionByTag(1), nullptr);
    EXPECT_TRUE(boat->isAlive());
    EXPECT_EQ(plays("sharkBite.ogg"), 0);

    // The mouth follows the rider in play only.
    rider->setPosition({420, 310});
    rider->setRotation(-20);
    tick(shark, 1);
    EXPECT_EQ(shark->getMouth()->getPosition(), rider->getPosition());
    EXPECT_FLOAT_EQ(shark->getMouth()->getRotation(), -20.0f);
    // With the player dead the mouth stops following, so it stays at (420, 310) although the rider
    // is moved to (100, 100).
    state()->setPlayerDead(true, 1);
    rider->setPosition({100, 100});
    tick(shark, 1);
    EXPECT_EQ(shark->getMouth()->getPosition(), engine::Vec2(420, 310));
}

TEST_F(VehicleSharkTest, TheTailBeatsTwiceAsFastWhileAccelerating) {
    VehicleShark* shark = ride<VehicleShark>(VT::Shark);
    ASSERT_NE(shark, nullptr);
    ASSERT_NE(shark->getTailAnimationAction(), nullptr);
    shark->runAnimationAcceleration();
    EXPECT_FLOAT_EQ(shark->getTailAnimationAction()->getSpeed(), 2.0f);
    shark->runAnimationDecceleration();
    EXPECT_FLOAT_EQ(shark->getTailAnimationAction()->getSpeed(), 1.0f);
}
} // namespace

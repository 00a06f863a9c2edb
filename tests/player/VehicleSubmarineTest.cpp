#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "player/vehicles/VehicleSubmarine.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleSubmarineTest = VehicleAbilityTest;

TEST_F(VehicleSubmarineTest, AimsAtTheNearestEnemySubmarineAheadOnScreenAndLaunchesAt0_9s) {
    VehicleSubmarine* sub = ride<VehicleSubmarine>(VT::Submarine);
    ASSERT_NE(sub, nullptr);
    const engine::Size size = layer->getContentSize();
    ASSERT_GT(size.width, 700.0f);
    ASSERT_NE(place(GameEntityType::EnemySubmarine, {300, 200}), nullptr);             // behind
    ASSERT_NE(place(GameEntityType::EnemySubmarine, {size.width + 50, 200}), nullptr); // off screen
    ASSERT_NE(place(GameEntityType::EnemyBoat, {450, 280}), nullptr);                  // not a torpedo's
    ASSERT_NE(place(GameEntityType::EnemySubmarine, {700, 200}), nullptr);             // far
    ASSERT_NE(place(GameEntityType::EnemySubmarine, {550, 220}), nullptr);             // near

    tick(sub, 1);
    EXPECT_EQ(plays("submarineDoors.ogg"), 1);
    EXPECT_TRUE(shots(GunType::AcuaticRocket).empty());
    int launchFrame = 0;
    for (int frame = 2; frame <= 60 && !launchFrame; ++frame) {
        tick(sub, 1);
        if (!shots(GunType::AcuaticRocket).empty()) launchFrame = frame;
    }
    // The cycle started in frame 1's sub-step and runs on the director's frames from there.
    EXPECT_NEAR(launchFrame * kFrameTime, 0.9 + kFrameTime, 2.5 * kFrameTime);
    const std::vector<Gun*> torpedoes = shots(GunType::AcuaticRocket);
    ASSERT_EQ(torpedoes.size(), 1u);
    EXPECT_EQ(torpedoes[0]->targetPoint, engine::Vec2(550, 220));
    EXPECT_FLOAT_EQ(torpedoes[0]->damage, 10.0f);
    EXPECT_EQ(torpedoes[0]->getLocalZOrder(), 37 + 15);           // drawn among the shots by its gun type
    EXPECT_LT(torpedoes[0]->startPoint.y, rider->getPositionY()); // below the ship's middle
    EXPECT_EQ(plays("submarineDoors.ogg"), 1);

    // The second doors sound at 1.4 s, the next cycle only after 1.8 s.
    tick(sub, 32);
    EXPECT_EQ(plays("submarineDoors.ogg"), 2);
    EXPECT_EQ(shots(GunType::AcuaticRocket).size(), 1u);
    tick(sub, 30);
    EXPECT_EQ(plays("submarineDoors.ogg"), 3); // a new cycle
}

TEST_F(VehicleSubmarineTest, NoCycleOutOfTheWaterOrWithoutATarget) {
    VehicleSubmarine* sub = ride<VehicleSubmarine>(VT::Submarine);
    ASSERT_NE(sub, nullptr);
    tick(sub, 30);
    EXPECT_EQ(plays("submarineDoors.ogg"), 0);
    ASSERT_NE(place(GameEntityType::EnemySubmarine, {600, 200}), nullptr);
    rider->touchingWater = false;
    tick(sub, 30);
    EXPECT_EQ(plays("submarineDoors.ogg"), 0);
    rider->touchingWater = true;
    tick(sub, 1);
    EXPECT_EQ(plays("submarineDoors.ogg"), 1);
    // A started cycle launches even when the rider has died meanwhile.
    state()->setPlayerDead(true, 1);
    tick(sub, 60);
    EXPECT_EQ(shots(GunType::AcuaticRocket).size(), 1u);
}
} // namespace

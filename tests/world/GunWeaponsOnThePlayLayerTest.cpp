// The weapons on the real play scene: its play layer's effects, smoke trails and particles
// container serve them, and a whole pull's projectiles report under one id.
#include <gtest/gtest.h>

#include "catalogue/WeaponConfig.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/scene/ParticleSystem.h"
#include "play/PlayLayerFixture.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"
#include "world/guns/GunClusters.h"
#include "world/guns/GunRockets.h"

namespace {

using engine::Vec2;

class GunWeaponsOnThePlayLayerTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
        startScene();
    }
    Enemy* toughMine(Vec2 at) {
        auto* mine = dynamic_cast<Enemy*>(GameEntity::create(GameEntityType::EnemyMine));
        mine->life = 1000;
        mine->setPosition(at);
        layer->addEntity(mine);
        held.emplace_back(mine);
        return mine;
    }
    std::vector<engine::RefPtr<engine::Ref>> held;
};

TEST_F(GunWeaponsOnThePlayLayerTest, RocketTrailsSmokeFromTheLayersContainerAndLetsItGo) {
    Gun* rocket = Gun::create(GunType::Rocket, Vec2(100, 600), Vec2(900, 600), false, GameEntityType::None);
    held.emplace_back(rocket);
    engine::RefPtr<engine::ParticleSystem> trail = static_cast<GunRocket*>(rocket)->getSmokeTrail();
    ASSERT_NE(trail.get(), nullptr);
    EXPECT_NE(trail->getParent(), nullptr);
    layer->addEntity(rocket);
    for (int i = 0; i < 15; ++i)
        step();
    EXPECT_TRUE(trail->isActive());
    for (int i = 0; i < 120; ++i)
        step();
    EXPECT_EQ(rocket->getParent(), nullptr);
    EXPECT_FALSE(trail->isActive());
    EXPECT_TRUE(trail->isAutoRemoveOnFinish());
}

TEST_F(GunWeaponsOnThePlayLayerTest, LevelFiveClusterBombsPullClosesWhenItsLastBlastEnds) {
    WeaponConfig::getWeapon(WeaponType::Cluster)->level = 5;
    Enemy* mine = toughMine(Vec2(520, 500));
    step();                                            // the mine takes its place on the waves
    const Vec2 at = mine->getPosition() + Vec2(0, 15); // over the water, through the mine
    Gun* bomb =
        Gun::create(GunType::Cluster, at - Vec2(20, 0), at + Vec2(400, 0), false, GameEntityType::None);
    held.emplace_back(bomb);
    bomb->damage = 2.0f;
    const int id = bomb->shotId;
    layer->addEntity(bomb);
    step();
    ASSERT_EQ(bomb->getParent(), nullptr);
    EXPECT_EQ(mine->life, 998);
    EXPECT_EQ(state->shots[id].liveProjectiles, 12);
    for (int i = 0; i < 120 && state->shots.count(id); ++i)
        step();
    EXPECT_EQ(state->shots.count(id), 0u); // every bomblet and blast ended under the bomb's id
    EXPECT_LT(mine->life, 998);            // blasts near it took their share
}

} // namespace

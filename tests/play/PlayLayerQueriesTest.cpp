#include "RunStateFixture.h"
#include "core/ui/TouchTracker.h"
#include "engine/Director.h"
#include "engine/events/Touch.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"

namespace {

class PlayLayerQueriesTest : public RunStateTest {};

TEST_F(PlayLayerQueriesTest, TheRunReachesThePlayLayerOfTheRunningPlaySceneOnly) {
    const auto run = makeRun();
    EXPECT_EQ(GameState::getGameScene(), nullptr);
    EXPECT_EQ(GameState::getGameLayer(), nullptr);
    run->update(0.5f); // no play layer: the run button reads as not held
    EXPECT_EQ(run->getTimeAccelerating(), 0.0f);

    GameScene* scene = GameScene::create(false, 1, false, nullptr);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    scene->loadScene();
    GameLayer* layer = scene->getGameLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(GameState::getGameScene(), scene);
    EXPECT_EQ(GameState::getGameLayer(), layer);
    EXPECT_FALSE(run->existEnemiesOnGame());
    EXPECT_FALSE(run->existGunsOnGame());
    EXPECT_FALSE(run->existsItemBoxOnGame());

    // Player 1 holds the run button while a finger is tracked for the layer.
    engine::Touch* finger = engine::Touch::create(1, {100.0f, 100.0f}, 768.0f);
    TouchTracker::getInstance()->trackTouch(finger, layer);
    run->update(0.25f);
    run->update(0.25f);
    EXPECT_FLOAT_EQ(run->getTimeAccelerating(), 0.5f);
    TouchTracker::getInstance()->untrackAllTouches();
    run->update(0.25f);
    EXPECT_EQ(run->getTimeAccelerating(), 0.0f);
    EXPECT_FLOAT_EQ(run->getTimeAcceleratingTotal(), 0.5f);

    // A combo is shown by the layer; nothing on an empty one breaks.
    run->addKill(Kill{GameEntityType::EnemyBoat, GunType::Pistol, {}, false});
    run->addKill(Kill{GameEntityType::EnemyBoat, GunType::Pistol, {}, false});
    EXPECT_EQ(run->getMaxCombo(), 2);
}

} // namespace

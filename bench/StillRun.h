#pragma once
// The benches that time a piece of a run on the real play layer: one player's play scene running,
// its run started and the play layer's own update stopped, so the bench steps only what it
// measures.
#include <cstdlib>

#include "engine/Director.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace bench {

// The effects' frames and the bodies' shapes loaded, rand() (what the run's spawns draw from)
// seeded with `seed`, then the scene made and run.
inline GameScene* startStillRun(unsigned seed) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sfx.plist");
    engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
    srand(seed);
    GameScene* scene = GameScene::create(false, 1, false, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    scene->loadScene();
    scene->getGameLayer()->unscheduleUpdate();
    scene->getGameState()->runStarted = true;
    return scene;
}

} // namespace bench

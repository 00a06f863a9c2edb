#pragma once
// The real play scene in the director with its play layer and HUD, a seeded rand(), the effect
// sheet loaded, and the shared scroll values back at their program-start values.
#include <cstdlib>
#include <vector>

#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/GUILayer.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Character.h"

// A play object that records the sub-steps it is given.
class StepRecorder : public GameEntity {
public:
    static StepRecorder* create() {
        return engine::createRef(new StepRecorder(), [](StepRecorder* s) { return s->init(); });
    }
    void createBody() override {}
    void update(float dt) override { steps.push_back(dt); }
    std::vector<float> steps;
};

class PlayLayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        srand(20261227);
        GameLayer::setScrollSpeed(0.0f);
        GameLayer::setAdvanceBoost(1.0f);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sfx.plist");
        GameManager::getInstance()->setTutorialDone(true); // a normal run, not the tutorial
    }

    // Builds the play scene with its content and runs it; the layer enters and pre-warms. Run
    // mode, so no menu lies over the layer; the run starts when the test says.
    void startScene(int players = 1) {
        scene = GameScene::create(true, players, false, nullptr);
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        scene->loadScene();
        layer = scene->getGameLayer();
        ASSERT_NE(layer, nullptr);
        state = scene->getGameState();
        ASSERT_NE(state, nullptr);
    }

    // Stops the layer's own per-frame call, so a test drives the frame loop by hand.
    void driveByHand() { layer->unscheduleUpdate(); }

    GameScene* scene = nullptr;
    GameLayer* layer = nullptr;
    GameState* state = nullptr;
};

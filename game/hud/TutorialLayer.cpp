#include "hud/TutorialLayer.h"

#include <new>

#include "core/ui/SpriteFrameCacheHelper.h"
#include "play/GameScene.h"
#include "play/GameState.h"

TutorialLayer* TutorialLayer::create() {
    return engine::createRef(new (std::nothrow) TutorialLayer());
}

bool TutorialLayer::init() {
    if (!engine::Layer::init()) return false;
    SpriteFrameCacheHelper::addSpriteFramesWithFile("tutorial.plist", false);
    scheduleUpdate();
    return true;
}

void TutorialLayer::start() {
    if (_step != 0) return;
    _step = 1;
    _stepTime = 0.0f;
}

void TutorialLayer::update(float dt) {
    if (_step < 1 || _step > kNumSteps) return;
    _stepTime += dt;
    if (_stepTime < kStepSeconds) return;
    _stepTime = 0.0f;
    if (++_step <= kNumSteps) return;
    if (GameScene* scene = GameState::getGameScene()) scene->didFinishTutorial();
}

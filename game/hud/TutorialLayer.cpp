#include "hud/TutorialLayer.h"

#include <new>

#include "core/ui/SpriteFrameCacheHelper.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"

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
    nextStep();
}

void TutorialLayer::nextStep() {
    if (_step < 1 || _step > kNumSteps) return;
    _stepTime = 0.0f;
    if (++_step <= kNumSteps) return;
    if (GameScene* scene = GameState::getGameScene()) scene->didFinishTutorial();
}

TutorialLayer::~TutorialLayer() {
    clearDelegates();
}

void TutorialLayer::onExit() {
    clearDelegates();
    engine::Layer::onExit();
}

void TutorialLayer::clearDelegates() {
    for (auto& buoy : _buoys)
        if (buoy->delegate == this) buoy->delegate = nullptr;
    for (auto& bullsEye : _bullsEyes)
        if (bullsEye->delegate == this) bullsEye->delegate = nullptr;
    _buoys.clear();
    _bullsEyes.clear();
}

void TutorialLayer::didPickBuoy() {
    nextStep();
}

void TutorialLayer::didDestroyBullsEye() {
    nextStep();
}

void TutorialLayer::addStepMarker(int step) {
    GameLayer* layer = GameState::getGameLayer();
    if (!layer) return;
    if (step == 1 || step == 2) {
        auto* buoy = dynamic_cast<Buoy*>(GameEntity::create(GameEntityType::Buoy));
        if (!buoy) return;
        layer->addEntity(buoy);
        if (step == 1)
            buoy->setTutorialAccelerate();
        else
            buoy->setTutorialDeccelerate();
        buoy->delegate = this;
        _buoys.emplace_back(buoy);
        return;
    }
    if (step < 5 || step > 7) return;
    auto* bullsEye = dynamic_cast<BullsEye*>(GameEntity::create(GameEntityType::BullsEye));
    if (!bullsEye) return;
    const float left = layer->getMinLimitGamePositionX();
    const float right = layer->getMaxLimitGamePositionX();
    const float height = layer->getContentSize().height;
    const float sea = SeaLayer::getDefaultHeight();
    const engine::Vec2 places[] = {
        {right, sea + 0.35f * (height - sea)},
        {left, sea + 0.5f * (height - sea)},
        {left + 0.75f * (right - left), sea + 0.4f * (height - sea)},
    };
    bullsEye->setPosition(places[step - 5]);
    bullsEye->delegate = this;
    layer->addEntity(bullsEye);
    _bullsEyes.emplace_back(bullsEye);
}

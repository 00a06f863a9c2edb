#include "hud/TutorialLayer.h"

#include "play/GameLayer.h"
#include "play/sea/SeaLayer.h"

TutorialLayer* TutorialLayer::create(GameLayer* layer) {
    return engine::createRef(new (std::nothrow) TutorialLayer(),
                             [&](TutorialLayer* o) { return o->init(layer); });
}

TutorialLayer::~TutorialLayer() {
    clearDelegates();
}

bool TutorialLayer::init(GameLayer* layer) {
    if (!engine::Layer::init()) return false;
    _layer = layer;
    return true;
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
    showStep(_step + 1);
}

void TutorialLayer::didDestroyBullsEye() {
    showStep(_step + 1);
}

void TutorialLayer::showStep(int step) {
    _step = step;
    if (!_layer) return;
    if (step == 1 || step == 2) {
        auto* buoy = dynamic_cast<Buoy*>(GameEntity::create(GameEntityType::Buoy));
        if (!buoy) return;
        _layer->addEntity(buoy);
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
    const float left = _layer->getMinLimitGamePositionX();
    const float right = _layer->getMaxLimitGamePositionX();
    const float height = _layer->getContentSize().height;
    const float sea = SeaLayer::getDefaultHeight();
    const engine::Vec2 places[] = {
        {right, sea + 0.35f * (height - sea)},
        {left, sea + 0.5f * (height - sea)},
        {left + 0.75f * (right - left), sea + 0.4f * (height - sea)},
    };
    bullsEye->setPosition(places[step - 5]);
    bullsEye->delegate = this;
    _layer->addEntity(bullsEye);
    _bullsEyes.emplace_back(bullsEye);
}

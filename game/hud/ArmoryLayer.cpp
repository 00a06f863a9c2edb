#include "hud/ArmoryLayer.h"

#include <new>

#include "engine/actions/IntervalActions.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "play/GameScene.h"
#include "play/GameState.h"

ArmoryLayer* ArmoryLayer::create(float seconds, int player) {
    return engine::createRef(new (std::nothrow) ArmoryLayer(),
                             [=](ArmoryLayer* l) { return l->init(seconds, player); });
}

bool ArmoryLayer::init(float seconds, int player) {
    if (!engine::Layer::init()) return false;
    _player = player == 1 ? 1 : 2;
    _secondsLeft = seconds;
    if (engine::Menu* menu = engine::Menu::create()) addChild(menu, 0, kMenuTag);
    scheduleUpdate();
    return true;
}

void ArmoryLayer::enableMenu(bool enabled) {
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag))) menu->setEnabled(enabled);
}

bool ArmoryLayer::isMenuEnabled() const {
    auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
    return menu && menu->isEnabled();
}

void ArmoryLayer::showDarkBackground(float seconds) {
    auto* dark = getChildByTag(kDarkBackgroundTag);
    if (!dark) {
        dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
        if (!dark) return;
        addChild(dark, -1, kDarkBackgroundTag);
    }
    dark->runAction(engine::FadeTo::create(seconds, kDarkOpacity));
}

void ArmoryLayer::hideDarkBackground(float seconds) {
    engine::Node* dark = getChildByTag(kDarkBackgroundTag);
    if (!dark) return;
    dark->stopAllActions();
    dark->runAction(engine::FadeOut::create(seconds));
}

void ArmoryLayer::update(float dt) {
    if (_closed) return;
    _secondsLeft -= dt;
    if (_secondsLeft <= 0.0f) close();
}

void ArmoryLayer::close() {
    if (_closed) return;
    _closed = true;
    GameScene* scene = GameState::getGameScene();
    if (!scene) return;
    if (GameState* state = scene->getGameState()) {
        if (state->lives[_player == 1 ? 0 : 1] <= 0) state->setSecondChanceRefused(true, _player);
    }
    scene->hideArmory(_player);
}

#include "hud/GameOverLayer.h"

#include <new>

#include "engine/events/TouchListener.h"

#include "core/scenes/SceneManager.h"
#include "menus/ReviewLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/ShopScene.h"

GameOverLayer* GameOverLayer::create(GameState* state) {
    return engine::createRef(new (std::nothrow) GameOverLayer(),
                             [state](GameOverLayer* l) { return l->init(state); });
}

bool GameOverLayer::init(GameState* state) {
    if (!SwallowTouchesLayer::init()) return false;
    _state = state;
    return true;
}

void GameOverLayer::onEnter() {
    SwallowTouchesLayer::onEnter();
    if (_state && _state->showRatePrompt) ReviewLayer::show();
}

void GameOverLayer::didTapPlayItem() {
    const int players = _state ? _state->numPlayers : 1;
    const bool crazy = _state && _state->isCrazyModeEnabled();
    if (GameScene* next = GameScene::create(true, players, crazy, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

void GameOverLayer::didTapShopItem() {
    if (ShopScene* shop = ShopScene::create(true)) SceneManager::getInstance()->loadAndReplaceNextScene(shop);
}

void GameOverLayer::didTapHomeItem() {
    if (GameScene* next = GameScene::create(false, 1, false, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

#include "hud/GameOverLayer.h"

#include <new>

#include <algorithm>

#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"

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
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 2, 5);
    _shopButton = engine::MenuItemSprite::create(spriteOrEmpty("formButtonNarrowBlueNormal.png"),
                                                 spriteOrEmpty("formButtonNarrowBlueSelected.png"),
                                                 [this](engine::Ref*) { didTapShopItem(); });
    if (_shopButton) {
        _shopButton->setPosition(0.5f * window.width, 0.2f * window.height);
        menu->addChild(_shopButton, 0, kShopButtonTag);
        if (engine::Label* caption =
                engine::Label::createWithBitmapFont("fontMedium.fnt", LocalizedString("GAME_OVER_SHOP"))) {
            caption->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
            const float width = caption->getContentSize().width;
            caption->setScale(
                width > 0.0f ? std::min(0.9f * _shopButton->getContentSize().width / width, 0.8f) : 0.8f);
            _shopButton->addChild(caption, 0, kCaptionTag);
        }
    }
    return true;
}

void GameOverLayer::onEnter() {
    SwallowTouchesLayer::onEnter();
    if (!_state) return;
    _weaponUpgradeHint = _state->showWeaponUpgradeHint;
    // The upgrade hint is the entry's one prompt; without it, the review prompt when asked for.
    if (!_weaponUpgradeHint && _state->showRatePrompt) ReviewLayer::show();
    _state->setOffInterstitials();
}

void GameOverLayer::didTapPlayItem() {
    const int players = _state ? _state->numPlayers : 1;
    const bool crazy = _state && _state->isCrazyModeEnabled();
    if (GameScene* next = GameScene::create(true, players, crazy, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

void GameOverLayer::didTapShopItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    ShopScene* shop = ShopScene::create(true);
    if (!shop) return;
    shop->weaponUpgradeTutorial = _weaponUpgradeHint;
    SceneManager::getInstance()->loadAndReplaceNextScene(shop);
}

void GameOverLayer::didTapHomeItem() {
    if (GameScene* next = GameScene::create(false, 1, false, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

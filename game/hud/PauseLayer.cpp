#include "hud/PauseLayer.h"

#include <new>

#include "engine/events/TouchListener.h"

#include "core/scenes/SceneManager.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

PauseLayer* PauseLayer::create() {
    return engine::createRef(new (std::nothrow) PauseLayer());
}

bool PauseLayer::init() {
    return SwallowTouchesLayer::init();
}

void PauseLayer::didTapResumeItem() {
    if (GameScene* scene = GameState::getGameScene()) scene->resumeGame();
}

void PauseLayer::didTapRestartItem() {
    GameScene* scene = GameState::getGameScene();
    if (!scene) return;
    const GameState* state = scene->getGameState();
    const bool crazy = state ? state->isCrazyModeEnabled() : scene->crazyMode;
    if (GameScene* next = GameScene::create(true, scene->numPlayers, crazy, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

void PauseLayer::didTapHomeItem() {
    if (GameScene* next = GameScene::create(false, 1, false, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

void PauseLayer::didTapHideForegroundItem() {
    if (GameLayer* layer = GameState::getGameLayer()) layer->setHideForeground(true);
}

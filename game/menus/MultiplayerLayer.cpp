#include "menus/MultiplayerLayer.h"

#include <new>

#include "engine/events/TouchListener.h"

#include "career/MilitarRange.h"
#include "core/profile/DeviceSettings.h"
#include "core/scenes/SceneManager.h"
#include "menus/MenuLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

MultiplayerLayer* MultiplayerLayer::create() {
    return engine::createRef(new (std::nothrow) MultiplayerLayer());
}

bool MultiplayerLayer::init() {
    return SwallowTouchesLayer::init();
}

void MultiplayerLayer::onEnter() {
    SwallowTouchesLayer::onEnter();
    if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->pauseGame(false, 1);
}

void MultiplayerLayer::onExit() {
    if (auto* scene = dynamic_cast<GameScene*>(getParent())) scene->resumeGame();
    SwallowTouchesLayer::onExit();
}

void MultiplayerLayer::didTapPlayItem() {
    const bool elite = isEliteModeSelected() &&
                       MilitarRange::getCurrentRange()->level >= MilitarRange::getEliteModeUnlockLevel();
    if (GameScene* next = GameScene::create(true, 2, elite, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

void MultiplayerLayer::didTapCloseItem() {
    removeFromParent(true);
}

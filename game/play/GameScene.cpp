#include "play/GameScene.h"

#include "engine/base/Log.h"
#include "play/GameState.h"

namespace {
constexpr int kPauseLayerTag = 3;
constexpr int kPauseLayerZ = 4;
} // namespace

GameScene* GameScene::create(bool startNow, int numPlayers, bool crazyMode, GameState* resumeState) {
    return engine::createRef(new (std::nothrow) GameScene(), [&](GameScene* scene) {
        return scene->init(startNow, numPlayers, crazyMode, resumeState);
    });
}

GameScene::~GameScene() {
    if (ownsGameState) delete gameState;
}

bool GameScene::init(bool now, int players, bool crazy, GameState* resumeState) {
    if (!engine::Scene::init()) return false;
    startNow = now;
    numPlayers = players == 2 ? 2 : 1;
    crazyMode = crazy;
    gameState = resumeState ? resumeState : new (std::nothrow) GameState(numPlayers);
    return gameState != nullptr;
}

void GameScene::pauseGame(bool showPauseLayer, int /*player*/) {
    if (getChildByTag(kPauseLayerTag) || !gameState || gameState->gameEnded) return;
    // The pause screen proper comes with the in-run screens; an empty node holds its place.
    if (showPauseLayer) addChild(engine::Node::create(), kPauseLayerZ, kPauseLayerTag);
}

bool GameScene::isGamePaused() const {
    return getChildByTag(kPauseLayerTag) != nullptr;
}

void GameScene::resumeGame() {
    if (engine::Node* pauseLayer = getChildByTag(kPauseLayerTag)) pauseLayer->removeFromParent(true);
}

#include "play/GameScene.h"

#include "engine/base/Log.h"
#include "play/GameState.h"

namespace {
constexpr int kPauseLayerTag = 3;
constexpr int kPauseLayerZ = 4;
} // namespace

GameScene* GameScene::create(bool startNow, int numPlayers, bool crazyMode,
                             std::unique_ptr<GameState>&& resumeState) {
    return engine::createRef(new (std::nothrow) GameScene(), [&](GameScene* scene) {
        return scene->init(startNow, numPlayers, crazyMode, std::move(resumeState));
    });
}

GameScene::~GameScene() = default;

bool GameScene::init(bool now, int players, bool crazy, std::unique_ptr<GameState>&& resumeState) {
    if (!engine::Scene::init()) return false;
    startNow = now;
    numPlayers = players == 2 ? 2 : 1;
    crazyMode = crazy;
    gameState = resumeState ? std::move(resumeState) : std::make_unique<GameState>(numPlayers);
    return true;
}

void GameScene::pauseGame(bool showPauseLayer, int /*player*/) {
    if (getChildByTag(kPauseLayerTag) || !gameState || gameState->gameEnded) return;
    // An empty node stands for the pause screen: tag and z are what the screens look for.
    if (showPauseLayer) addChild(engine::Node::create(), kPauseLayerZ, kPauseLayerTag);
}

bool GameScene::isGamePaused() const {
    return getChildByTag(kPauseLayerTag) != nullptr;
}

void GameScene::resumeGame() {
    if (engine::Node* pauseLayer = getChildByTag(kPauseLayerTag)) pauseLayer->removeFromParent(true);
}

void GameScene::applicationDidEnterBackground() {
    if (gameState && gameState->runStarted) pauseGame(true, 1);
}

void GameScene::didCloseRewardedVideo() {
    if (isGamePaused()) resumeGame();
}

std::unique_ptr<GameState> GameScene::releaseGameState() {
    return std::move(gameState);
}

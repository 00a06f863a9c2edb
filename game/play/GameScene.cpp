#include "play/GameScene.h"

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "hud/GUILayer.h"
#include "play/GameLayer.h"
#include "play/GameState.h"

namespace {
constexpr int kPauseLayerTag = 3;
constexpr int kPauseLayerZ = 4;
constexpr int kGameLayerTag = 1;
constexpr int kGameLayerZ = 1;
constexpr int kGUILayerTag = 2;
constexpr int kGUILayerZ = 2;
constexpr int kArmoryZ = 2;
constexpr int kArmoryLeavingTag = 10;
constexpr float kArmoryInSeconds = 0.7f;
constexpr float kArmoryOutDelay = 0.5f;
constexpr float kArmoryOutSeconds = 0.3f;

int armoryTag(int player) {
    return player == 1 ? 7 : 8;
}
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

GameLayer* GameScene::getGameLayer() const {
    return dynamic_cast<GameLayer*>(getChildByTag(kGameLayerTag));
}

GUILayer* GameScene::getGUILayer() const {
    return dynamic_cast<GUILayer*>(getChildByTag(kGUILayerTag));
}

void GameScene::createRenderTargets() {
    const engine::Size size = getContentSize();
    engine::RenderTexture* capture =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!capture) return;
    capture->setPosition(0.0f, 0.0f);
    if (engine::Sprite* sprite = capture->getSprite()) {
        sprite->setPosition(0.0f, 0.0f);
        sprite->setAnchorPoint(engine::Vec2::ZERO);
        sprite->setBlendFunc(engine::kDisable);
    }
    sceneCapture = capture;
}

void GameScene::loadScene() {
    createRenderTargets();
    if (GameLayer* layer = GameLayer::create(this)) addChild(layer, kGameLayerZ, kGameLayerTag);
    if (GUILayer* hud = GUILayer::create(this)) addChild(hud, kGUILayerZ, kGUILayerTag);
}

void GameScene::showArmory(float /*seconds*/, int player) {
    const int tag = armoryTag(player);
    if (getChildByTag(tag)) return;
    // The armory screen is the in-run screens' own; an empty layer holds its place and slides.
    engine::Node* armory = engine::Layer::create();
    addChild(armory, kArmoryZ, tag);
    armory->setPosition(getContentSize().width, 0.0f);
    armory->runAction(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kArmoryInSeconds, engine::Vec2::ZERO)));
}

void GameScene::hideArmory(int player) {
    engine::Node* armory = getChildByTag(armoryTag(player));
    if (!armory || armory->getActionByTag(kArmoryLeavingTag)) return;
    engine::Action* leave =
        engine::Sequence::create(engine::DelayTime::create(kArmoryOutDelay),
                                 engine::EaseExponentialIn::create(engine::MoveTo::create(
                                     kArmoryOutSeconds, engine::Vec2(-getContentSize().width, 0.0f))),
                                 engine::RemoveSelf::create());
    leave->setTag(kArmoryLeavingTag);
    armory->runAction(leave);
}

void GameScene::takeScreenshot(std::function<void(bool)> callback) {
    engine::RefPtr<GameScene> self(this);
    engine::captureScreen(
        [self, callback](bool ok, const std::string& path) {
            if (ok && self->gameState) self->gameState->screenshotPath = path;
            if (callback) callback(ok);
        },
        "screenshot.png");
}

void GameScene::endGame() {
    SoundManager::stopLoopEffects();
    if (SoundManager::getBackgroundMusicVolume() > 0.0f) SoundManager::setBackgroundMusicVolume(0.5f);
}

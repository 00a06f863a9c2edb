// The play layer's stage transitions: a cave mouth scrolls in with the cave's scenery behind it,
// later a mirrored cave exit with the next theme; meanwhile the sea's colours and tide blend and
// the old foreground is clipped away, and once the mouth has passed the old scenery goes.
#include <algorithm>

#include "core/services/AdjustHelper.h"
#include "core/services/GAHelper.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/GUILayer.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/scenery/LevelParallaxLayer.h"

namespace {
constexpr float kScrollPerMetre = 0.048f; // of the layer width
constexpr float kCaveMouthOverlap = 0.56f;
constexpr float kCaveExitOverlap = 0.44f;
constexpr float kMissionsDelay = 0.25f;

// An empty node holding the sprite scaled to the layer's height; null without the frame.
engine::Node* makeTransitionNode(const char* frame, float layerHeight, bool flipped) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    engine::Node* node = engine::Node::create();
    node->setAnchorPoint(engine::Vec2::ZERO);
    if (!sprite) return node;
    const float height = sprite->getContentSize().height;
    const float scale = height > 0.0f ? layerHeight / height : 1.0f;
    sprite->setAnchorPoint(engine::Vec2::ZERO);
    sprite->setPosition(0.0f, 0.0f);
    sprite->setScale(scale);
    sprite->setFlippedX(flipped);
    node->addChild(sprite);
    node->setContentSize(sprite->getContentSize() * scale);
    return node;
}

uint8_t blend(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(static_cast<float>(from) * t + static_cast<float>(to) * (1.0f - t));
}

engine::Color3B blend(const engine::Color3B& from, const engine::Color3B& to, float t) {
    return engine::Color3B(blend(from.r, to.r, t), blend(from.g, to.g, t), blend(from.b, to.b, t));
}

void releaseTheme(LevelType theme) {
    if (theme == LevelType::Cave) return;
    for (const std::string& name : LevelParallaxLayer::getTextureNames(theme)) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name + ".plist");
        engine::Director::getInstance()->getTextureCache()->removeTextureForKey(name + ".png");
    }
}
} // namespace

bool GameLayer::isLevelTransitionRunning() const {
    return getChildByTag(kTransitionBackTag) && getChildByTag(kTransitionFrontTag);
}

void GameLayer::preloadNextLevelInBackground() {
    GameState* state = getGameState();
    if (!state) return;
    const LevelType theme = state->getNextLevelToPreload();
    if (theme == LevelType::None) return;
    for (const std::string& name : LevelParallaxLayer::getTextureNames(theme))
        engine::Director::getInstance()->getTextureCache()->addImageAsync(name + ".png",
                                                                          [](engine::Texture*) {});
}

void GameLayer::startLevelTransition() {
    const float width = getContentSize().width, height = getContentSize().height;
    engine::Node* back = makeTransitionNode("levelTransitionStartBack.png", height, false);
    engine::Node* front = makeTransitionNode("levelTransitionStartFront.png", height, false);
    addChild(back, kTransitionBackZ, kTransitionBackTag);
    addChild(front, kTransitionFrontZ, kTransitionFrontTag);
    back->setPosition(width, 0.0f);
    front->setPosition(back->getPositionX() + width - kCaveMouthOverlap * front->getContentSize().width,
                       0.0f);

    LevelParallaxLayer* background = LevelParallaxLayer::createBackground(LevelType::Cave);
    LevelParallaxLayer* foreground = LevelParallaxLayer::createForeground(LevelType::Cave);
    const float sceneryX = front->getPositionX() + kCaveMouthOverlap * front->getContentSize().width;
    if (background) {
        addChild(background, kNextBackgroundZ, kNextBackgroundTag);
        background->setPosition(sceneryX, 0.0f);
    }
    if (foreground) {
        addChild(foreground, kNextForegroundZ, kNextForegroundTag);
        foreground->setClippingRect(engine::Rect(0.0f, 0.0f, width, height));
        foreground->setPosition(sceneryX, 0.0f);
    }
    preloadNextLevelInBackground();

    GameState* state = getGameState();
    if (state && state->getNumLevelStatistics() > 0) {
        const LevelStatistics last = state->getLevelStatistics(state->getNumLevelStatistics() - 1);
        GAHelper::addProgressEvent(GAProgressType::Complete, last.stageNumber, last.stageDistance,
                                   last.kills);
        GAHelper::addProgressEvent(GAProgressType::Start, last.stageNumber + 1,
                                   last.missionsAccomplishedBefore, 0);
        AdjustHelper::didFinishStage(last.stageNumber);
    }
}

void GameLayer::endLevelTransition(LevelType theme, int stageNumber) {
    const float width = getContentSize().width, height = getContentSize().height;
    engine::Node* back = makeTransitionNode("levelTransitionStartBack.png", height, true);
    engine::Node* front = makeTransitionNode("levelTransitionStartFront.png", height, true);
    addChild(back, kTransitionBackZ, kTransitionBackTag);
    addChild(front, kTransitionFrontZ, kTransitionFrontTag);
    front->setPosition(width, 0.0f);
    back->setPosition(front->getPositionX() + kCaveExitOverlap * front->getContentSize().width, 0.0f);

    LevelParallaxLayer* background = LevelParallaxLayer::createBackground(theme);
    LevelParallaxLayer* foreground = LevelParallaxLayer::createForeground(theme);
    const float sceneryX = front->getPositionX() + kCaveExitOverlap * front->getContentSize().width;
    if (background) {
        addChild(background, kNextBackgroundZ, kNextBackgroundTag);
        background->setPosition(sceneryX, 0.0f);
    }
    if (foreground) {
        addChild(foreground, kNextForegroundZ, kNextForegroundTag);
        foreground->setPosition(sceneryX, 0.0f);
    }

    if (stageNumber > 0) {
        GameScene* scene = getGameScene();
        GUILayer* hud = scene ? scene->getGUILayer() : nullptr;
        GameState* state = getGameState();
        if (hud) {
            hud->showLevelEntry(background ? background->getLevelName() : std::string(), stageNumber);
            UserScore next;
            if (state && state->getNextScoreToBeat(&next)) hud->showNextScoreToBeat(next, false);
        }
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kMissionsDelay), engine::CallFunc::create([] {
                                         GameScene* running = GameState::getGameScene();
                                         if (GUILayer* gui = running ? running->getGUILayer() : nullptr)
                                             gui->showMissions();
                                     })));
    }
    preloadNextLevelInBackground();
}

void GameLayer::stepLevelTransition(float d, float dt) {
    const float width = getContentSize().width, height = getContentSize().height;
    engine::Node* back = getChildByTag(kTransitionBackTag);
    engine::Node* front = getChildByTag(kTransitionFrontTag);
    auto* nextBackground = static_cast<LevelParallaxLayer*>(getChildByTag(kNextBackgroundTag));
    auto* nextForeground = static_cast<LevelParallaxLayer*>(getChildByTag(kNextForegroundTag));
    auto* background = static_cast<LevelParallaxLayer*>(getChildByTag(kBackgroundTag));
    auto* foreground = static_cast<LevelParallaxLayer*>(getChildByTag(kForegroundTag));

    const float shift = kScrollPerMetre * d * width;
    for (engine::Node* node : {back, front, static_cast<engine::Node*>(nextBackground),
                               static_cast<engine::Node*>(nextForeground)})
        if (node) node->setPositionX(node->getPositionX() - shift);
    for (engine::Node* node :
         {static_cast<engine::Node*>(nextBackground), static_cast<engine::Node*>(nextForeground)})
        if (node && node->getPositionX() < 0.0f) node->setPositionX(0.0f);
    if (nextBackground && nextBackground->getPositionX() == 0.0f) {
        nextBackground->update(d, dt);
        if (nextForeground) nextForeground->update(d, dt);
    }
    if (background) background->update(d, dt);
    if (foreground) foreground->update(d, dt);

    const bool onScreen = back->getPositionX() + back->getContentSize().width > 0.0f ||
                          front->getPositionX() + front->getContentSize().width > 0.0f;
    if (!onScreen) {
        finishLevelTransition();
        return;
    }
    if (!background || !nextBackground) return;
    const float t = std::clamp(width > 0.0f ? nextBackground->getPositionX() / width : 0.0f, 0.0f, 1.0f);
    _waterColor = blend(background->getWaterColor(), nextBackground->getWaterColor(), t);
    _waterParticlesColorStart =
        blend(background->getWaterParticlesColorStart(), nextBackground->getWaterParticlesColorStart(), t);
    _waterParticlesColorEnd =
        blend(background->getWaterParticlesColorEnd(), nextBackground->getWaterParticlesColorEnd(), t);
    _waterLineOpacity =
        static_cast<int>(static_cast<float>(background->getWaterLineOpacity()) * t +
                         static_cast<float>(nextBackground->getWaterLineOpacity()) * (1.0f - t));
    _tideAmplitude = background->getTideAmplitude() * t + nextBackground->getTideAmplitude() * (1.0f - t);
    if (foreground) foreground->setClippingRect(engine::Rect(0.0f, 0.0f, t * width, height));
}

void GameLayer::finishLevelTransition() {
    auto* background = static_cast<LevelParallaxLayer*>(getChildByTag(kBackgroundTag));
    const LevelType oldTheme = background ? background->getLevelType() : LevelType::None;
    removeChildByTag(kTransitionBackTag);
    removeChildByTag(kTransitionFrontTag);
    removeChildByTag(kBackgroundTag);
    removeChildByTag(kForegroundTag);
    releaseTheme(oldTheme);

    auto* nextBackground = static_cast<LevelParallaxLayer*>(getChildByTag(kNextBackgroundTag));
    auto* nextForeground = static_cast<LevelParallaxLayer*>(getChildByTag(kNextForegroundTag));
    if (nextBackground) {
        nextBackground->setPositionX(0.0f);
        nextBackground->setTag(kBackgroundTag);
        nextBackground->setLocalZOrder(kBackgroundZ);
    }
    if (nextForeground) {
        nextForeground->setPositionX(0.0f);
        nextForeground->setTag(kForegroundTag);
        nextForeground->setLocalZOrder(kForegroundZ);
    }
    copyThemeValues(nextBackground);
}

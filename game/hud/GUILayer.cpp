#include "hud/GUILayer.h"

#include <cmath>
#include <cstdio>

#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {
constexpr float kEntrySeconds = 1.0f;
constexpr float kExitSeconds = 0.5f;
// The info nodes' place in the window (fractions of its size) and the coin icon's within them.
constexpr float kInfoX[] = {0.05f, 0.55f};
constexpr float kInfoY = 0.92f;
const engine::Vec2 kCoinIconOffset(0.0f, -24.0f);

engine::Node* makeBanner(const std::string& text, const engine::Vec2& at,
                         engine::RefPtr<engine::Label>* label = nullptr) {
    engine::Node* node = engine::Node::create();
    node->setPosition(at);
    engine::Label* made =
        engine::Label::createWithBitmapFont("fontMedium.fnt", text, engine::TextHAlignment::Center);
    if (made) node->addChild(made);
    if (label) *label = engine::RefPtr<engine::Label>(made);
    return node;
}

void removeAfter(engine::Node* node, float seconds) {
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}
} // namespace

GUILayer* GUILayer::create(GameScene* scene) {
    return engine::createRef(new (std::nothrow) GUILayer(),
                             [&](GUILayer* layer) { return layer->init(scene); });
}

bool GUILayer::init(GameScene* scene) {
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    addInfoNodes(scene && scene->numPlayers == 2 ? 2 : 1);
    return true;
}

void GUILayer::addInfoNodes(int numPlayers) {
    const engine::Size size = engine::Director::getInstance()->getWindowSize();
    for (int player = 1; player <= numPlayers; ++player) {
        engine::Node* info = engine::Node::create();
        info->setPosition(engine::Vec2(kInfoX[player - 1] * size.width, kInfoY * size.height));
        addChild(info, 0, player == 1 ? kInfoTagPlayer1 : kInfoTagPlayer2);
        engine::Node* coinIcon = engine::Node::create();
        coinIcon->setPosition(kCoinIconOffset);
        info->addChild(coinIcon, 0, kCoinIconTag);
    }
}

engine::Vec2 GUILayer::getCoinIconPosition() const {
    engine::Node* info = getChildByTag(kInfoTagPlayer1);
    engine::Node* icon = info ? info->getChildByTag(kCoinIconTag) : nullptr;
    if (!icon) return convertToWorldSpace(engine::Vec2(0.0f, getContentSize().height));
    return info->convertToWorldSpace(icon->getPosition());
}

void GUILayer::runEntry() {
    if (getActionByTag(kEntryActionTag)) return;
    setPosition(0.0f, getContentSize().height);
    setVisible(true);
    engine::Action* slide =
        engine::EaseExponentialOut::create(engine::MoveTo::create(kEntrySeconds, engine::Vec2::ZERO));
    slide->setTag(kEntryActionTag);
    runAction(slide);
}

void GUILayer::runExit() {
    if (getActionByTag(kExitActionTag)) return;
    engine::Action* slide = engine::MoveBy::create(kExitSeconds, engine::Vec2(0.0f, getContentSize().height));
    slide->setTag(kExitActionTag);
    runAction(slide);
}

void GUILayer::showLevelEntry(const std::string& title, int stageNumber) {
    removeChildByTag(kLevelEntryTag);
    char number[16];
    std::snprintf(number, sizeof number, "%d", stageNumber);
    const engine::Size size = getContentSize();
    engine::Node* banner =
        makeBanner(title + " " + number, engine::Vec2(0.5f * size.width, 0.6f * size.height));
    addChild(banner, 0, kLevelEntryTag);
    removeAfter(banner, kLevelEntrySeconds);
}

void GUILayer::showMissions() {}

void GUILayer::showNextScoreToBeat(const UserScore& score, bool untilPassed) {
    removeChildByTag(kNextScoreBadgeTag);
    _badgeScore = score;
    _badgeUntilPassed = untilPassed;
    _badgeMetresShown = -1;
    const engine::Size size = getContentSize();
    engine::Node* badge = makeBanner("", engine::Vec2(0.85f * size.width, 0.85f * size.height), &_badgeLabel);
    addChild(badge, 0, kNextScoreBadgeTag);
    refreshBadge();
    if (!untilPassed) removeAfter(badge, kTimedBadgeSeconds);
}

bool GUILayer::isShowingNextScoreToBeat() const {
    return getChildByTag(kNextScoreBadgeTag) != nullptr;
}

void GUILayer::showNewRecord(const UserScore& score) {
    removeChildByTag(kNewRecordTag);
    char text[64];
    std::snprintf(text, sizeof text, "%d", score.score);
    const engine::Size size = getContentSize();
    engine::Node* banner = makeBanner(text, engine::Vec2(0.5f * size.width, 0.75f * size.height));
    addChild(banner, 0, kNewRecordTag);
    removeAfter(banner, kNewRecordSeconds);
    SoundManager::playEffect("bonus.ogg");
}

void GUILayer::didFinishPowerUp(int player) {
    engine::Node* info = getChildByTag(player == 1 ? kInfoTagPlayer1 : kInfoTagPlayer2);
    auto* slot = info ? dynamic_cast<engine::Sprite*>(info->getChildByTag(kPowerUpSlotTag)) : nullptr;
    engine::SpriteFrame* empty =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("guiIconEmpty.png");
    if (slot && empty) slot->setSpriteFrame(empty);
}

void GUILayer::update(float) {
    if (!isShowingNextScoreToBeat()) {
        _badgeLabel = nullptr;
        return;
    }
    GameScene* scene = GameState::getGameScene();
    GameState* state = scene ? scene->getGameState() : nullptr;
    if (!state) return;
    if (_badgeUntilPassed && state->distance > static_cast<float>(_badgeScore.score)) {
        removeChildByTag(kNextScoreBadgeTag);
        _badgeLabel = nullptr;
        return;
    }
    refreshBadge();
}

void GUILayer::refreshBadge() {
    if (!_badgeLabel) return;
    GameScene* scene = GameState::getGameScene();
    GameState* state = scene ? scene->getGameState() : nullptr;
    const float distance = state ? state->distance : 0.0f;
    const int left =
        std::max(0, static_cast<int>(std::ceil(static_cast<float>(_badgeScore.score) - distance)));
    if (left == _badgeMetresShown) return;
    _badgeMetresShown = left;
    char text[160];
    std::snprintf(text, sizeof text, "%s %dm", _badgeScore.name.c_str(), left);
    _badgeLabel->setString(text);
}

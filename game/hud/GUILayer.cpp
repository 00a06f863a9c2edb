#include "hud/GUILayer.h"

#include <new>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/LayerColor.h"
#include "play/GameScene.h"
#include "play/GameState.h"

GUILayer* GUILayer::create(GameScene* scene) {
    return engine::createRef(new (std::nothrow) GUILayer(), [scene](GUILayer* l) { return l->init(scene); });
}

bool GUILayer::init(GameScene* scene) {
    if (!engine::Layer::init()) return false;
    _scene = scene;
    // The bar that carries lives, distance and coins along the top of the screen.
    const engine::Size size = getContentSize();
    if (engine::LayerColor* bar = engine::LayerColor::create(engine::Color4B(20, 30, 50, 160), size.width,
                                                             size.height * kBarHeight)) {
        bar->setPosition(0.0f, size.height * (1.0f - kBarHeight));
        addChild(bar, 0, kBarTag);
    }
    setVisible(false); // until the run's entry slides it in
    scheduleUpdate();
    return true;
}

void GUILayer::runEntry() {
    if (getActionByTag(kEntryActionTag)) return;
    stopActionByTag(kExitActionTag);
    setPosition(0.0f, getContentSize().height);
    setVisible(true);
    engine::Action* slide =
        engine::EaseExponentialOut::create(engine::MoveTo::create(kEntrySeconds, engine::Vec2(0.0f, 0.0f)));
    slide->setTag(kEntryActionTag);
    runAction(slide);
}

void GUILayer::runExit() {
    if (getActionByTag(kExitActionTag)) return;
    engine::Action* slide = engine::MoveBy::create(kExitSeconds, engine::Vec2(0.0f, getContentSize().height));
    slide->setTag(kExitActionTag);
    runAction(slide);
}

void GUILayer::showTimed(int tag, float seconds) {
    removeChildByTag(tag);
    engine::Node* node = engine::Node::create();
    addChild(node, 1, tag);
    if (seconds > 0.0f)
        node->runAction(
            engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}

void GUILayer::showLevelEntry(const std::string& title, int stageNumber) {
    _levelEntryTitle = title;
    _levelEntryNumber = stageNumber;
    showTimed(kLevelEntryTag, kLevelEntrySeconds);
}

void GUILayer::showMissions() {
    GameState* state = _scene ? _scene->getGameState() : nullptr;
    if (!state || state->getMissions().empty()) return;
    showTimed(kMissionsTag, 3.0f + 0.2f * static_cast<float>(state->getMissions().size()));
}

void GUILayer::showNextScoreToBeat(const UserScore& score, bool untilPassed) {
    _nextScore = score;
    _nextScoreUntilPassed = untilPassed;
    showTimed(kNextScoreTag, untilPassed ? 0.0f : kTimedScoreSeconds);
}

bool GUILayer::isShowingNextScoreToBeat() const {
    return getChildByTag(kNextScoreTag) != nullptr;
}

void GUILayer::showNewRecord(const UserScore& /*score*/) {
    showTimed(kNewRecordTag, kNewRecordSeconds);
    SoundManager::playEffect("bonus.ogg");
}

void GUILayer::update(float /*dt*/) {
    if (!_nextScoreUntilPassed || !isShowingNextScoreToBeat()) return;
    GameState* state = _scene ? _scene->getGameState() : nullptr;
    if (state && state->distance > static_cast<float>(_nextScore.score)) {
        removeChildByTag(kNextScoreTag);
        _nextScoreUntilPassed = false;
    }
}

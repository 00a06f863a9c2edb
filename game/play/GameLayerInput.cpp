// The play layer's input: swipes to jump and dive, the run button, the back key; bullet time,
// the advance power-up and the combo label.
#include <cstdio>

#include "core/media/SoundManager.h"
#include "core/ui/Shake.h"
#include "core/ui/TouchTracker.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/Scheduler.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/PlayInput.h"
#include "player/Character.h"
#include "player/states/CharacterStatePowerUpAdvance.h"

namespace {
constexpr float kBulletTimePitch = 0.25f; // the sound manager holds it at its floor, 0.5
constexpr float kBulletTimeMusicVolume = 0.25f;
constexpr float kComboFadeDelay = 0.7f;
constexpr float kComboFadeTime = 0.5f;
constexpr float kComboShakeTime = 1.0f;
constexpr int kComboShakeFrequency = 25;
constexpr float kComboTilt = -15.0f;
} // namespace

// Returning true claims the touch, so its moves and its end come to this layer too. The tracker
// files it under the layer, which is the key isPressingRunningButton asks by.
bool GameLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    TouchTracker::getInstance()->trackTouch(touch, this);
    return true;
}

// A swipe is judged from two states of one touch, the last one recorded and the one now, so the
// earlier state is fetched before the update. Without a run state, or once the run has ended,
// moves are ignored.
void GameLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    GameState* state = getGameState();
    if (!state || state->gameEnded) return;
    TouchTracker* tracker = TouchTracker::getInstance();
    TouchState last, now;
    if (!tracker->getLastUpdatedTouchState(touch, last) || !tracker->updateTouchState(touch, now)) return;
    const PlayInput::Swipe swipe = PlayInput::classifySwipe(last, now, getContentSize().height);
    if (swipe == PlayInput::Swipe::None) return;
    // The layer's width is divided among the characters present, and the column under the finger
    // is the index of the one who obeys. A negative column has no character, and the swipe is
    // dropped.
    const int column =
        PlayInput::columnOf(now.location.x, getContentSize().width, static_cast<int>(_characters.size()));
    if (column < 0) return;
    Character* character = _characters.at(static_cast<size_t>(column));
    if (swipe == PlayInput::Swipe::Jump)
        character->jump();
    else
        character->dive();
}

void GameLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    TouchTracker::getInstance()->untrackTouch(touch);
}

// With one player, or no run state, a touch anywhere on the layer counts as the button. With two,
// player 1 needs a touch in column 0 and any other player number one in column 1.
bool GameLayer::isPressingRunningButton(int player) const {
    GameState* state = getGameState();
    TouchTracker* tracker = TouchTracker::getInstance();
    auto* self = const_cast<GameLayer*>(this);
    const int players = state ? state->numPlayers : 1;
    if (players < 2) return tracker->getTouch(self) != nullptr;
    const int wanted = player == 1 ? 0 : 1;
    for (engine::Touch* touch : tracker->getTouches(self))
        if (PlayInput::columnOf(touch->getLocationInView().x, getContentSize().width, players) == wanted)
            return true;
    return false;
}

// No check of the run is needed here: pauseGame itself refuses when the pause screen is already up
// or the run has ended.
void GameLayer::didTapAndroidBackButton() {
    if (GameScene* scene = getGameScene()) scene->pauseGame(true, 1);
}

// A dead player blocks bullet time until his second chance is refused. Both player numbers are
// asked about, in a one-player run too; without a run state nothing blocks it.
bool GameLayer::canEnableBulletTime() const {
    GameState* state = getGameState();
    if (!state) return true;
    for (int player = 1; player <= 2; ++player)
        if (state->isPlayerDead(player) && !state->isSecondChanceRefused(player)) return false;
    return true;
}

// Permission is asked only for switching on, so a player's death cannot keep bullet time from
// being switched off. A call that changes nothing returns before the sound effect and the time
// scale.
void GameLayer::enableBulletTime(bool on) {
    if (on && !canEnableBulletTime()) return;
    if (_bulletTime == on) return;
    _bulletTime = on;
    SoundManager::setGlobalPitch(on ? kBulletTimePitch : 1.0f);
    // Volume 0 means muted music, which must stay muted: setting 1.0 on the way out would turn it
    // on.
    if (SoundManager::getBackgroundMusicVolume() > 0.0f)
        SoundManager::setBackgroundMusicVolume(on ? kBulletTimeMusicVolume : 1.0f);
    engine::Director::getInstance()->getScheduler()->setTimeScale(on ? kBulletTimeScale : 1.0f);
    SoundManager::playEffect(on ? "bulletTime.ogg" : "bulletTimeReverse.ogg");
}

void GameLayer::enablePowerUpAdvance(bool on) {
    // A dead player 1 keeps his dying state: the advance would make him run while marked dead,
    // and only the advance state's end switches the advance off again.
    const GameState* state = getGameState();
    if (on && state && state->isPlayerDead(1)) return;
    if (!on) {
        _advance = false;
        return;
    }
    // Set after the new state is in: an advance already running switches the advance off as it
    // finishes.
    if (Character* first = getFirstCharacter()) first->setState(CharacterStatePowerUpAdvance::create());
    _advance = true;
}

void GameLayer::didPerformCombo(int combo, const Kill& kill) {
    // The label of an earlier combo may still be showing or shaking; only one is kept.
    removeChildByTag(kComboLabelTag);
    engine::Node* node = engine::Node::create();
    addChild(node, kComboLabelZ, kComboLabelTag);
    node->setPosition(kill.position);
    node->setRotation(kComboTilt);

    char text[16];
    std::snprintf(text, sizeof text, "%d", combo);
    if (engine::Label* label = engine::Label::createWithBitmapFont("fontCombo.fnt", text)) {
        // The number ends and the word begins at the node's origin, so more digits grow to the
        // left and never run into the word.
        label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        node->addChild(label);
        label->runAction(engine::Sequence::create(engine::DelayTime::create(kComboFadeDelay),
                                                  engine::FadeOut::create(kComboFadeTime)));
    }
    float spriteWidth = 0.0f;
    if (engine::Sprite* hits = engine::Sprite::createWithSpriteFrameName("sfxHitsLabel.png")) {
        spriteWidth = hits->getContentSize().width;
        hits->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        hits->setPosition(0.1f * spriteWidth, 0.0f);
        node->addChild(hits);
        hits->runAction(engine::Sequence::create(engine::DelayTime::create(kComboFadeDelay),
                                                 engine::FadeOut::create(kComboFadeTime)));
    }
    // A tenth of the word's width, like the gap before it: a 120-wide sprite gives a shake of 12.
    // Without the sprite the width stays 0 and nothing shakes.
    const float strength = 0.1f * spriteWidth;
    node->runAction(Shake::create(kComboShakeTime, engine::Vec2(strength, strength), kComboShakeFrequency));
}

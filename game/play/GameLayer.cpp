#include "play/GameLayer.h"

#include "core/media/SoundManager.h"
#include "core/ui/TouchTracker.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/Kill.h"

GameLayer* GameLayer::create() {
    return engine::createRef(new (std::nothrow) GameLayer());
}

void GameLayer::start() {
    _started = true;
}

bool GameLayer::canEnableBulletTime() const {
    const GameState* state = GameState::getGameScene() ? GameState::getGameScene()->getGameState() : nullptr;
    if (!state) return true;
    for (int player : {1, 2})
        if (state->isPlayerDead(player) && !state->isSecondChanceRefused(player)) return false;
    return true;
}

void GameLayer::enableBulletTime(bool on) {
    if (on && !canEnableBulletTime()) return;
    if (_bulletTime == on) return;
    _bulletTime = on;
    SoundManager::setGlobalPitch(on ? 0.25f : 1.0f);
    if (SoundManager::getBackgroundMusicVolume() > 0.0f)
        SoundManager::setBackgroundMusicVolume(on ? 0.25f : 1.0f);
    engine::Director::getInstance()->getScheduler()->setTimeScale(on ? 0.25f : 1.0f);
    SoundManager::playEffect(on ? "bulletTime.ogg" : "bulletTimeReverse.ogg");
}

std::vector<GameEntityType> GameLayer::getEntities() const {
    return {};
}

std::vector<GameEntityType> GameLayer::getEnemies() const {
    return {};
}

std::vector<GameEntityType> GameLayer::getGuns() const {
    return {};
}

bool GameLayer::isPressingRunningButton(int /*player*/) const {
    return TouchTracker::getInstance()->getTouch(const_cast<GameLayer*>(this)) != nullptr;
}

void GameLayer::didPerformCombo(int /*combo*/, const Kill& /*kill*/) {}

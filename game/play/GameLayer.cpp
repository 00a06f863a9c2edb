#include "play/GameLayer.h"

#include "core/ui/TouchTracker.h"
#include "play/Kill.h"

GameLayer* GameLayer::create() {
    return engine::createRef(new (std::nothrow) GameLayer());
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

void GameLayer::addRainImpact(float /*x*/) {}

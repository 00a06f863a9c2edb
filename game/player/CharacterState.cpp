#include "player/CharacterState.h"

#include "player/Character.h"

GameLayer* CharacterState::getGameLayer() const {
    return _character ? _character->getGameLayer() : nullptr;
}

GameState* CharacterState::getGameState() const {
    return _character ? _character->getGameState() : nullptr;
}

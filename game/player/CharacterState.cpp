/*
 * Forwards each lookup to the owning character and answers null while no character is set, so
 * callers have to test the result before using it.
 */
#include "player/CharacterState.h"

#include "player/Character.h"

Vehicle* CharacterState::getVehicle() const {
    return _character ? _character->getVehicle() : nullptr;
}

GameLayer* CharacterState::getGameLayer() const {
    return _character ? _character->getGameLayer() : nullptr;
}

SeaLayer* CharacterState::getSeaLayer() const {
    return _character ? _character->getSeaLayer() : nullptr;
}

GameState* CharacterState::getGameState() const {
    return _character ? _character->getGameState() : nullptr;
}

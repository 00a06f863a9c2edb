/*
 * Lets the dead character drift: start() notes whether it is on the water, and update() passes
 * that flag and a ride marked as dying to CharacterMotion::rideSea, which does the moving.
 */
#include "player/states/CharacterStateDying.h"

#include "play/GameLayer.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "player/CharacterStateMotion.h"

void CharacterStateDying::start() {
    Character* character = getCharacter();
    _touchedWater = character->isTouchingWater();
    character->runAnimationDie();
}

void CharacterStateDying::update(float dt) {
    Character* character = getCharacter();
    Vehicle* vehicle = getVehicle();
    GameLayer* layer = getGameLayer();
    SeaLayer* sea = getSeaLayer();
    if (!character || !vehicle || !layer || !sea) return;
    CharacterMotion::SeaRide ride;
    ride.left = layer->getMinLimitGamePositionX();
    ride.right = layer->getMaxLimitGamePositionX();
    ride.dying = true;
    const GameState* state = getGameState();
    const int player = character->getPlayer();
    // The left bound moves a whole layer width below zero only when all of these hold; until then
    // the body stays within the usual play limits.
    if (state && state->numPlayers == 2 && state->isPlayerDead(player) &&
        state->isSecondChanceRefused(player))
        ride.left = -layer->getContentSize().width;
    CharacterMotion::rideSea(*character, *vehicle, *layer, *sea, ride, dt, _touchedWater);
}

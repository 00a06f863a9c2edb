/*
 * Rides the sea through CharacterMotion::rideSea and decides which requests lead to another state.
 * jump() and dive() return true when they have handed over to a new state, while update() passes
 * the play limits and the fast-fall flag to the ride.
 */
#include "player/states/CharacterStateRunning.h"

#include "play/GameLayer.h"
#include "player/Character.h"
#include "player/CharacterStateMotion.h"
#include "player/Vehicle.h"
#include "player/states/CharacterStateDiving.h"
#include "player/states/CharacterStateJumping.h"

void CharacterStateRunning::start() {
    _touchedWater = getCharacter()->isTouchingWater();
    _fastFall = false;
}

bool CharacterStateRunning::jump() {
    Character* character = getCharacter();
    const Vehicle* vehicle = getVehicle();
    // Without a vehicle there is no double jump, so touching the water is then the only way to
    // jump.
    if (!character->isTouchingWater() && !(vehicle && vehicle->canDoubleJump())) return false;
    character->setState(new CharacterStateJumping());
    return true;
}

bool CharacterStateRunning::dive() {
    Character* character = getCharacter();
    if (!character->isTouchingWater()) {
        // Remembered rather than taken: the flag reaches the ride in the next update() and is
        // cleared by start().
        _fastFall = true;
        return false;
    }
    character->setState(new CharacterStateDiving());
    return true;
}

void CharacterStateRunning::update(float dt) {
    Character* character = getCharacter();
    Vehicle* vehicle = getVehicle();
    GameLayer* layer = getGameLayer();
    SeaLayer* sea = getSeaLayer();
    if (!character || !vehicle || !layer || !sea) return;
    CharacterMotion::SeaRide ride;
    ride.left = layer->getMinLimitGamePositionX();
    ride.right = layer->getMaxLimitGamePositionX();
    ride.fastFall = _fastFall;
    CharacterMotion::rideSea(*character, *vehicle, *layer, *sea, ride, dt, _touchedWater);
}

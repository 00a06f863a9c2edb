/*
 * Ties the dragon's wing sound to the speed of its wing loop. The acceleration calls set the speed
 * of the tail and wing loops, and update reads it back from the wings to space the flaps.
 */
#include "player/vehicles/VehicleDragon.h"

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "player/VehicleRider.h"

void VehicleDragon::runAnimationAcceleration() {
    for (engine::Speed* loop : {getTailAnimationAction(), getWingsAnimationAction()})
        if (loop) loop->setSpeed(2.0f);
}

void VehicleDragon::runAnimationDecceleration() {
    for (engine::Speed* loop : {getTailAnimationAction(), getWingsAnimationAction()})
        if (loop) loop->setSpeed(1.0f);
}

void VehicleDragon::update(float dt) {
    Vehicle::update(dt);
    _flapTimer += dt;
    const engine::Speed* wings = getWingsAnimationAction();
    // A missing or stopped loop counts as speed 1, which avoids dividing by zero; at speed 2 the
    // interval is 0.45 s.
    const float speed = wings && wings->getSpeed() > 0.0f ? wings->getSpeed() : 1.0f;
    if (_flapTimer <= kFlapInterval / speed) return;
    // The timer also restarts when the rider is not flying, so flaps missed on the water do not
    // pile up.
    _flapTimer = 0.0f;
    const VehicleRider* rider = getCharacter();
    if (rider && rider->isFlying()) SoundManager::playEffect("wings.ogg");
}

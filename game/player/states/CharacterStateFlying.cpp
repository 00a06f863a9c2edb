/*
 * Keeps a flying vehicle in the air without asking the sea. update() works out the new speeds,
 * clamps them and only then moves the character, so the position never uses an out-of-range speed.
 * Two flags carry the vertical motion from the end of the jump into an endless bob, and dive()
 * leaves for running.
 */
#include "player/states/CharacterStateFlying.h"

#include <algorithm>

#include "play/GameLayer.h"
#include "player/Character.h"
#include "player/CharacterStateMotion.h"
#include "player/Vehicle.h"
#include "player/states/CharacterStateRunning.h"

void CharacterStateFlying::start() {
    _hovering = false;
    _bobbingUp = false;
}

bool CharacterStateFlying::dive() {
    Character* character = getCharacter();
    if (const Vehicle* vehicle = getVehicle()) {
        const engine::Vec2 v = character->getVelocity();
        // Lifts a slow character to half the top speed, but never slows a faster one.
        character->setVelocity(engine::Vec2(std::max(0.5f * vehicle->getMaxVelocity().x, v.x), v.y));
    }
    character->setState(new CharacterStateRunning());
    return true;
}

void CharacterStateFlying::update(float dt) {
    Character* character = getCharacter();
    Vehicle* vehicle = getVehicle();
    GameLayer* layer = getGameLayer();
    if (!character || !vehicle || !layer) return;
    const engine::Vec2 minV = vehicle->getMinVelocity();
    const engine::Vec2 maxV = vehicle->getMaxVelocity();
    const float g = vehicle->getGravity();
    float vx = character->getVelocity().x;
    float vy = character->getVelocity().y;

    float target = 0.0f;
    if (layer->isPressingRunningButton(character->getPlayer())) {
        if (vx < 0.0f) vx *= 0.97f;
        vx += vehicle->getMotorAcceleration() * dt;
        character->runAnimationAcceleration();
        // The tilt grows with speed: an acceleration angle of -10 at half the top speed gives -5.
        // Without the button the target stays 0, which is level.
        target = vehicle->getAccelerationAngle() * vx / maxV.x;
    } else {
        if (vx > 0.0f) vx -= vx * std::min(2.0f * dt, 1.0f);
        vx += vehicle->getMotorDecceleration() * dt;
        character->runAnimationDecceleration();
    }

    // Gravity is negative. Full gravity first uses up the climb; then a quarter of it pulls down
    // to 0.05 g and pushes up to -0.05 g in turn. With g = -1000 the speed swings between about
    // -50 and 50, each way taking 100 / 250 = 0.4 s.
    if (!_hovering) {
        vy += g * dt;
        if (vy < 0.0f) _hovering = true;
    } else if (!_bobbingUp) {
        vy += 0.25f * g * dt;
        if (vy < 0.05f * g) _bobbingUp = true;
    } else {
        vy -= 0.25f * g * dt;
        if (vy > -0.05f * g) _bobbingUp = false;
    }

    vx = CharacterMotion::clampRange(vx, minV.x, maxV.x);
    vy = CharacterMotion::clampRange(vy, minV.y, maxV.y);
    const engine::Vec2 p = character->getPosition();
    const float nextX = CharacterMotion::clampRange(p.x + vx * dt, layer->getMinLimitGamePositionX(),
                                                    layer->getMaxLimitGamePositionX());
    target = CharacterMotion::clampRange(target, vehicle->getMinAngle(), vehicle->getMaxAngle());
    // At 45 degrees a second and dt 0.1, the step allowed is 4.5 degrees.
    const float rotation = CharacterMotion::turnTowards(character->getRotation(), target,
                                                        vehicle->getMaxDegreesPerSecond() * dt);
    character->setPosition(nextX, p.y + vy * dt);
    character->setRotation(rotation);
    character->setVelocity(engine::Vec2(vx, vy));
}

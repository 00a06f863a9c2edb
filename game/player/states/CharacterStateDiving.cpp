/*
 * Drives a dive from the downward push to the surface. start() sets the sinking speed and clears
 * the timer and the rise wish; update() moves the character by the velocity of the step before,
 * then works out the next one. Gravity is negative here, so subtracting it lifts.
 */
#include "player/states/CharacterStateDiving.h"

#include <algorithm>

#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "player/CharacterStateMotion.h"
#include "player/Vehicle.h"
#include "player/states/CharacterStateRunning.h"
#include "rewards/Achievement.h"

void CharacterStateDiving::start() {
    Character* character = getCharacter();
    if (const Vehicle* vehicle = getVehicle())
        character->setVelocity(
            engine::Vec2(std::max(0.5f * vehicle->getMaxVelocity().x, character->getVelocity().x),
                         vehicle->getMinVelocity().y));
    GameState* state = getGameState();
    if (state) ++state->dives;
    _elapsed = 0.0f;
    _rise = false;
    character->runAnimationDive();
    Achievement::didDive(state);
}

bool CharacterStateDiving::jump() {
    // The wish stays set until the next start(); asked during the first 0.25 s, it takes effect
    // once they are over.
    _rise = true;
    return false;
}

void CharacterStateDiving::update(float dt) {
    Character* character = getCharacter();
    Vehicle* vehicle = getVehicle();
    GameLayer* layer = getGameLayer();
    if (!character || !vehicle || !layer) return;

    const engine::Vec2 v = character->getVelocity();
    const float rotation = CharacterMotion::rotationAlongVelocity(v, *vehicle);
    const engine::Vec2 p = character->getPosition();
    character->setPosition(CharacterMotion::clampRange(p.x + v.x * dt, layer->getMinLimitGamePositionX(),
                                                       layer->getMaxLimitGamePositionX()),
                           p.y + v.y * dt);
    character->setRotation(rotation);

    const float g = vehicle->getGravity();
    float vx = v.x;
    float vy = v.y - g * dt; // the water pushes up
    _elapsed += dt;
    if (_elapsed > kMinDuration) {
        // The min keeps a step longer than a second from reversing vx; with dt 0.1, 100 becomes
        // 90.
        if (vx > 0.0f) vx -= vx * std::min(dt, 1.0f);
        if (!character->isTouchingWater()) {
            if (v.y > vehicle->getSplashVelocityThreshold()) character->runAnimationSplash();
            // Half the top vertical speed caps the leap out of the water. The return below
            // matters: the last line would overwrite this velocity.
            character->setVelocity(engine::Vec2(vx, std::min(v.y, 0.5f * vehicle->getMaxVelocity().y)));
            character->setState(new CharacterStateRunning());
            return;
        }
        // Adds to the push above: with g = -10 and dt = 0.1 that is 1 + 3 = 4.
        if (_rise) vy += -3.0f * g * dt;
    }
    character->setVelocity(engine::Vec2(vx, std::min(vy, kMaxRise * getPTMRatio())));
}

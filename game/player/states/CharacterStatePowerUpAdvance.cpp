/*
 * Pushes the character back and down with a velocity of its own while the advance lasts. start()
 * and finish() switch the aura on and off, and update() integrates the pull, stops it at the
 * surface and the left limit, and levels the tilt.
 */
#include "player/states/CharacterStatePowerUpAdvance.h"

#include <algorithm>

#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "player/Vehicle.h"
#include "player/states/CharacterStateRunning.h"

void CharacterStatePowerUpAdvance::start() {
    _velocity = engine::Vec2::ZERO;
    getCharacter()->enableAura(true);
}

void CharacterStatePowerUpAdvance::finish() {
    getCharacter()->enableAura(false);
    if (GameLayer* layer = getGameLayer()) layer->enablePowerUpAdvance(false);
}

void CharacterStatePowerUpAdvance::update(float dt) {
    Character* character = getCharacter();
    Vehicle* vehicle = getVehicle();
    GameLayer* layer = getGameLayer();
    SeaLayer* sea = getSeaLayer();
    if (!character || !vehicle || !layer || !sea) return;

    // The ratio turns metres into points: at 32 points a metre the pull is -640 points per second
    // squared on both axes.
    _velocity += engine::Vec2(kPull, kPull) * getPTMRatio() * dt;
    const engine::Rect r = vehicle->getFloatRect();
    const engine::Vec2 before = character->getPosition();
    const float floor = sea->getSeaHeightWithX(before.x) - (r.origin.y + 0.5f * r.size.height);
    engine::Vec2 next = before + _velocity * dt;
    // Zeroing the speed keeps the pull from building up while the character rests on the surface.
    if (next.y < floor) {
        _velocity.y = 0.0f;
        next.y = floor;
    }
    if (before.x < layer->getMinLimitGamePositionX()) {
        _velocity.x = 0.0f;
        next.x = layer->getMinLimitGamePositionX();
    }
    character->setPosition(next);
    const float rotation = character->getRotation();
    // The max and min stop the turn at level: from 5 degrees, a step of 9 ends at 0, not at -4.
    character->setRotation(rotation > 0.0f ? std::max(rotation - kLevelRate * dt, 0.0f)
                                           : std::min(rotation + kLevelRate * dt, 0.0f));

    const GameState* state = getGameState();
    if (state && state->getCurrentLevel() == LevelType::Cave)
        character->setState(new CharacterStateRunning());
}

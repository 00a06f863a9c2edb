/*
 * Moves the character by its own velocity while the advance power-up runs. A steady pull down and
 * to the left is added in each update, then the sea surface and the left limit of the play area
 * stop it, and the rotation returns to level. Reaching the cave level installs the plain state,
 * and finish() then switches the advance off.
 */
#include "player/CharacterStatePowerUpAdvance.h"

#include <algorithm>

#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"

namespace {
constexpr float kPull = -20.0f;     // metres per second squared, on both axes
constexpr float kLevelRate = 90.0f; // degrees per second back to level
} // namespace

void CharacterStatePowerUpAdvance::start() {
    _velocity = engine::Vec2::ZERO;
}

void CharacterStatePowerUpAdvance::finish() {
    if (GameLayer* layer = getGameLayer()) layer->enablePowerUpAdvance(false);
}

void CharacterStatePowerUpAdvance::update(float dt) {
    Character* character = getCharacter();
    GameLayer* layer = getGameLayer();
    if (!character || !layer) return;
    _velocity += engine::Vec2(kPull, kPull) * getPTMRatio() * dt;
    SeaLayer* sea = layer->getSeaLayer();
    const engine::Vec2 before = character->getPosition();
    const float surface = sea ? sea->getSeaHeightWithX(before.x) : SeaLayer::getDefaultHeight();
    engine::Vec2 next = before + _velocity * dt;
    // On the surface the fall speed is dropped, otherwise the pull would keep building it up while
    // the character rides.
    if (next.y < surface) {
        _velocity.y = 0.0f;
        next.y = surface;
    }
    if (before.x < layer->getMinLimitGamePositionX()) {
        _velocity.x = 0.0f;
        next.x = layer->getMinLimitGamePositionX();
    }
    character->setPosition(next);
    const float rotation = character->getRotation();
    // Approaches level from either side without crossing it: a 1/60 s step turns 1.5 degrees, so a
    // rotation of 1 becomes 0.
    character->setRotation(rotation > 0.0f ? std::max(rotation - kLevelRate * dt, 0.0f)
                                           : std::min(rotation + kLevelRate * dt, 0.0f));
    GameState* state = getGameState();
    // Keep this last: setState() finishes this state.
    if (state && state->getCurrentLevel() == LevelType::Cave) character->setState(new CharacterState());
}

/*
 * Launches the character and carries it through the short arc of a jump. start() sets the upward
 * speed, counts the jump and resets the timer; update() moves by the current velocity before
 * gravity and drag change it for the next step. Once the time is up, it may switch on bullet time
 * and then picks the next state.
 */
#include "player/states/CharacterStateJumping.h"

#include <algorithm>
#include <cstdlib>

#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "player/CharacterStateMotion.h"
#include "player/Vehicle.h"
#include "player/states/CharacterStateFlying.h"
#include "player/states/CharacterStateRunning.h"
#include "rewards/Achievement.h"

void CharacterStateJumping::start() {
    Character* character = getCharacter();
    if (const Vehicle* vehicle = getVehicle()) {
        const engine::Vec2 maxV = vehicle->getMaxVelocity();
        // The jump starts at full vertical speed, whatever the character had before, and at no
        // less than half the top horizontal speed.
        character->setVelocity(engine::Vec2(std::max(0.5f * maxV.x, character->getVelocity().x), maxV.y));
    }
    GameState* state = getGameState();
    if (state) ++state->jumps;
    _elapsed = 0.0f;
    character->runAnimationJump();
    Achievement::didJump(state);
}

void CharacterStateJumping::update(float dt) {
    Character* character = getCharacter();
    Vehicle* vehicle = getVehicle();
    GameLayer* layer = getGameLayer();
    if (!character || !vehicle || !layer) return;

    engine::Vec2 v = character->getVelocity();
    const float rotation = CharacterMotion::rotationAlongVelocity(v, *vehicle);
    const engine::Vec2 p = character->getPosition();
    character->setPosition(CharacterMotion::clampRange(p.x + v.x * dt, layer->getMinLimitGamePositionX(),
                                                       layer->getMaxLimitGamePositionX()),
                           p.y + v.y * dt);
    character->setRotation(rotation);

    v.y += vehicle->getGravity() * dt;
    if (v.x > 0.0f) v.x -= v.x * std::min(dt, 1.0f);
    character->setVelocity(v);

    _elapsed += dt;
    if (_elapsed <= kDuration) return;
    // Skipped while bullet time is on, so a second timer is not started over a running one.
    if (!layer->isBulletTimeEnabled()) {
        const int enemies = static_cast<int>(layer->getEnemies().size());
        // The chance grows with all the enemies in the layer, not just those in range: two give 2
        // in 6, six or more make it certain.
        if (!character->getEntitiesInShootRange().empty() && rand() % 6 < enemies) {
            layer->enableBulletTime(true);
            // The timer runs on the layer, since this state is replaced just below.
            layer->runAction(engine::Sequence::create(
                engine::DelayTime::create(kBulletTimeLife),
                engine::CallFunc::create([layer] { layer->enableBulletTime(false); })));
        }
    }
    if (vehicle->canFly())
        character->setState(new CharacterStateFlying());
    else
        character->setState(new CharacterStateRunning());
}

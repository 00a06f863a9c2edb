/*
 * Carries a mine along the sea surface: each update moves it left, sets it on the wave at its new
 * x, and then tests in turn for the left limit, a touch by either character and a pass by player
 * 1's character. The first two end the update early, so a pass is judged only while the mine is
 * still in play. The pass is followed over several updates through the watching and pending flags,
 * and its result goes into the counters of the game state.
 */
#include "world/enemies/EnemyMine.h"

#include <algorithm>
#include <initializer_list>

#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "world/WorldSprites.h"
#include "world/enemies/EnemyShared.h"

namespace {

constexpr float kSpeed = 15.0f;        // m/s at full difficulty
// At d = 0.4 the mine still drifts at 7.5 m/s; at d = 0.8 it makes 12 m/s.
constexpr float kMinDifficulty = 0.5f; // the drift never falls under half speed
constexpr float kGoneAt = -0.2f;       // × W

} // namespace

EnemyMine* EnemyMine::create() {
    return engine::createRef(new (std::nothrow) EnemyMine(), [&](EnemyMine* o) { return o->init(); });
}

float EnemyMine::getSpeed() const {
    const GameState* state = getGameState();
    const float d = state ? state->getDifficultyFactor() : 0.0f;
    return kSpeed * getPTMRatio() * std::max(d, kMinDifficulty);
}

bool EnemyMine::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyMine);
    direction = engine::Vec2(-1.0f, 0.0f);
    watching = true;
    jumpCounted = diveCounted = jumpPending = divePending = false;
    engine::Sprite* sprite = createWorldSprite("enemyMineBody.png");
    addChild(sprite, 0, 1);
    const GameLayer* layer = getGameLayer();
    // Starts one sprite width beyond the right edge, so it drifts into view instead of appearing
    // there.
    const float x = (layer ? layer->getContentSize().width : 0.0f) + sprite->getContentSize().width;
    const SeaLayer* sea = getSeaLayer();
    setPosition(engine::Vec2(x, sea ? sea->getSeaHeightWithX(x) : 0.0f));
    return true;
}

void EnemyMine::createBody() {
    createBodyWithShape("enemyMineBody");
}

void EnemyMine::update(float dt) {
    if (!_alive) return;
    GameLayer* layer = getGameLayer();
    const SeaLayer* sea = getSeaLayer();
    if (!layer || !sea) return;
    // The height is taken at the new x, not the old one, so the mine stays on the wave it has
    // moved to.
    const float x = getPositionX() + direction.x * dt * getSpeed();
    setPosition(engine::Vec2(x, sea->getSeaHeightWithX(x)));
    if (x < kGoneAt * layer->getContentSize().width) {
        dodge();
        return;
    }
    // The two characters by name, not a snapshot of the list: this runs every sub-step, and a
    // hit never removes a character from the layer.
    for (Character* character : {layer->getFirstCharacter(), layer->getSecondCharacter()}) {
        // Either pointer may be null. The first touch ends the loop, so one mine does not go on to
        // test the second character. The return must follow the removal directly, because that may
        // release the mine and watchJumpAndDive would use its fields.
        if (character && character->checkCollisionWithEnemy(this)) {
            willBeDestroyed();
            removeFromParent();
            return;
        }
    }
    watchJumpAndDive();
}

void EnemyMine::watchJumpAndDive() {
    GameLayer* layer = getGameLayer();
    const Character* first = layer ? layer->getFirstCharacter() : nullptr;
    GameState* state = getGameState();
    if (!first || !state) return;
    if (watching) {
        // The choice between the two flags happens once, in the step in which the character gets
        // right of the mine. Equal heights go to the dive. Clearing watching hands over to the
        // branches below from the next update on.
        if (first->getPositionX() > getPositionX()) {
            (first->getPositionY() > getPositionY() ? jumpPending : divePending) = true;
            watching = false;
        }
    } else if (jumpPending) {
        // The pass is counted on the landing, not while the character is still in the air.
        if (first->isTouchingWater()) {
            jumpPending = false;
            if (!jumpCounted) {
                jumpCounted = true;
                ++state->minesJumpedOver;
            }
        }
    } else if (divePending) {
        // The mirror case: the character has to come out of the water before the dive is counted.
        if (!first->isTouchingWater()) {
            divePending = false;
            if (!diveCounted) {
                diveCounted = true;
                ++state->minesPassedBeneath;
            }
        }
    }
}

// Also called directly by update when a character touches the mine, before the node is removed.
void EnemyMine::willBeDestroyed() {
    if (GameLayer* layer = getGameLayer()) {
        layer->addBigExplosion(getPosition());
        layer->playRandomExplosion();
    }
}

/*
 * Drives a boat by two clocks: elapsed decides whether it moves in and holds or backs away, and
 * fireTimer starts the firing cycles. Each update moves it along x, sets height and tilt from the
 * sea at the new x, then looks at the fire timer and the first touch. The cycle runs as an action
 * on the sprite and calls fireBomb halfway, so the target is chosen at the shot, not when the
 * cycle begins.
 */
#include "world/enemies/EnemyBoat.h"

#include <algorithm>
#include <cmath>

#include "core/ui/AnimationHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "world/WorldSprites.h"
#include "world/enemies/EnemyShared.h"

namespace {

constexpr int kFireCycleTag = 1;
constexpr float kSpeed = 2.0f;      // m/s
constexpr float kHoldAt = 0.75f;    // × W
constexpr float kGoneAt = 1.25f;    // × W
constexpr float kFrameDelay = 0.1f; // s
constexpr int kFrames = 5;
constexpr float kBeforeFire = 0.5f; // s after the frames
constexpr float kAfterFire = 0.5f;  // s before the frames back
constexpr float kAimHeight = 0.75f; // × H
constexpr float kBurstTurn = 57.0f; // degrees over the boat's rotation

float angleOf(const engine::Vec2& v) {
    return std::atan2(v.y, v.x) * 57.29578f;
}

} // namespace

EnemyBoat* EnemyBoat::create() {
    return engine::createRef(new (std::nothrow) EnemyBoat(), [&](EnemyBoat* o) { return o->init(); });
}

float EnemyBoat::difficulty() const {
    const GameState* state = getGameState();
    return state ? state->getDifficultyFactor() : 0.0f;
}

// From 5 s at difficulty 0 down to 1.5 s at 1. A cycle lasts about 2 s and blocks the next, so
// above a difficulty of about 0.86 the cycle's length sets the pace.
float EnemyBoat::getFireRate() const {
    return 5.0f - 3.5f * difficulty();
}
float EnemyBoat::getBoatSpeed() const {
    return kSpeed * getPTMRatio();
}
// The floor holds up to difficulty 0.4; at 1 the boat stays 25 s, its approach included.
float EnemyBoat::getStayingTime() const {
    return std::max(25.0f * difficulty(), 10.0f);
}
float EnemyBoat::getBurstRotation() const {
    return getRotation() + kBurstTurn;
}

// For a boat at (750, 100), a target at (200, 300) and a height of 600, min gives −200, so the aim
// is (375, 450); with the target at y 50 it gives 0 and the aim x is 475.
engine::Vec2 EnemyBoat::aimPoint(const engine::Vec2& boat, const engine::Vec2& target, float layerHeight) {
    return engine::Vec2(0.5f * boat.x + 0.5f * (target.x + std::min(boat.y - target.y, 0.0f)),
                        kAimHeight * layerHeight);
}

bool EnemyBoat::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyBoat);
    direction = engine::Vec2(-1.0f, 0.0f);
    fireTimer = elapsed = 0.0f;
    engine::Sprite* sprite = createWorldSprite("enemyBoat01.png");
    addChild(sprite, 0, 1);
    const GameLayer* layer = getGameLayer();
    const float x = layer ? kGoneAt * layer->getContentSize().width : 0.0f;
    const SeaLayer* sea = getSeaLayer();
    setPosition(engine::Vec2(x, sea ? sea->getSeaHeightWithX(x) : 0.0f));
    const engine::Size size = sprite->getContentSize();
    gunOffset = engine::Vec2(-0.25f * size.width, 0.25f * size.height);
    hullRect = engine::Rect(-0.5f * size.width, -0.35f * size.height, size.width, size.height);
    return true;
}

void EnemyBoat::createBody() {
    createBodyWithShape("enemyBoatBody");
}

void EnemyBoat::update(float dt) {
    if (!_alive) return;
    GameLayer* layer = getGameLayer();
    GameState* state = getGameState();
    const SeaLayer* sea = getSeaLayer();
    if (!layer || !state || !sea) return;
    const float w = layer->getContentSize().width;
    elapsed += dt;
    const engine::Vec2 step = direction * (dt * getBoatSpeed());
    engine::Vec2 p = getPosition();
    // direction points left, so taking the step away sends the boat back to the right.
    if (elapsed > getStayingTime()) {
        p -= step;
        if (p.x > kGoneAt * w) {
            dodge();
            return;
        }
    } else {
        p += step;
    }
    // Holds the boat: each step in goes past the line and is pulled back to it.
    p.x = std::max(p.x, kHoldAt * w);
    // origin.y is negative, so this lifts the node: a sprite 100 high rides 35 above the surface.
    p.y = sea->getSeaHeightWithX(p.x) - hullRect.origin.y;
    setPosition(p);
    const float x0 = p.x + hullRect.origin.x;
    const float x1 = x0 + hullRect.size.width;
    // The slope runs between the water heights at both hull ends. atan2 counts counter-clockwise
    // and node rotation clockwise, hence the minus: a right end 10 higher over a width of 100
    // gives about −5.7 degrees.
    setRotation(-angleOf(engine::Vec2(x1 - x0, sea->getSeaHeightWithX(x1) - sea->getSeaHeightWithX(x0))));

    fireTimer += dt;
    engine::Node* sprite = getSprite();
    // The timer keeps running while a cycle plays or all players are dead, so the next cycle
    // starts as soon as neither holds it back.
    if (fireTimer >= getFireRate() && sprite && !sprite->getActionByTag(kFireCycleTag) &&
        !state->areAllPlayersDead()) {
        fireTimer = 0.0f;
        auto frames = AnimationHelper::getSpriteFrames("enemyBoat%.2d.png", kFrames);
        auto back = AnimationHelper::getSpriteFramesReverse("enemyBoat%.2d.png", kFrames);
        engine::Action* cycle = sprite->runAction(engine::Sequence::create(
            AnimationHelper::createActionAnimation(
                engine::Animation::createWithSpriteFrames(frames, kFrameDelay)),
            engine::DelayTime::create(kBeforeFire), engine::CallFunc::create([this] { fireBomb(); }),
            engine::DelayTime::create(kAfterFire),
            AnimationHelper::createActionAnimation(
                engine::Animation::createWithSpriteFrames(back, kFrameDelay))));
        cycle->setTag(kFireCycleTag);
    }
    checkFirstTouch(state->boatTouched);
}

void EnemyBoat::fireBomb() {
    GameLayer* layer = getGameLayer();
    if (!layer) return;
    const Character* target = layer->getRandomAliveCharacter();
    if (!target) return;
    const engine::Vec2 aim = aimPoint(getPosition(), target->getPosition(), layer->getContentSize().height);
    // The shot is placed in the layer, so the muzzle is converted from node space and follows the
    // boat's tilt.
    const engine::Vec2 start = toLayerSpace(this, gunOffset);
    fire(GunType::Bomb, start, aim);
    layer->addBurstBig(start, getBurstRotation());
    if (engine::ParticleSystem* dust = layer->addSmokeDustParticles()) dust->setPosition(start);
}

void EnemyBoat::willBeDestroyed() {
    if (GameLayer* layer = getGameLayer()) {
        layer->addBigExplosion(getPosition());
        layer->playRandomExplosion();
    }
}

/*
 * Flies a soldier by acceleration: each update pulls the velocity towards a goal above the target,
 * caps it, moves the node, then aims and perhaps fires from the new position. The target, body
 * variant and starting velocity are set in init, and update relies on them without choosing again.
 * Difficulty is read afresh through the getters, so speed, firing interval and staying time follow
 * it during the flight. Once the staying time is over, the same steering lifts the soldier out of
 * the top.
 */
#include "world/enemies/EnemyJetpack.h"

#include <algorithm>
#include <cstdlib>

#include "core/media/SoundManager.h"
#include "core/ui/AnimationHelper.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "world/WorldSprites.h"
#include "world/enemies/EnemyShared.h"
#include "world/enemies/EnemySoldier.h"

namespace {

constexpr int kBodyTag = 1;
constexpr float kAbove = 8.0f;  // m over the target, or over the sea's rest level
// Both the height init starts from and the height a leaving soldier must pass.
constexpr float kGoneAt = 1.2f; // × H
constexpr float kMaxFireAngle = 90.0f;

// The jetpacks' point by body variant, as fractions of the body's size.
constexpr engine::Vec2 kJetpackPoint[soldier::kVariants] = {
    {0.1f, -0.33f}, {0.15f, -0.3f}, {0.075f, -0.38f}, {0.12f, -0.25f}, {0.13f, -0.38f}};

} // namespace

EnemyJetpack* EnemyJetpack::create() {
    return engine::createRef(new (std::nothrow) EnemyJetpack(), [&](EnemyJetpack* o) { return o->init(); });
}

// Without a game state this gives 0, so the getters fall back to their values for d = 0.
float EnemyJetpack::difficulty() const {
    const GameState* state = getGameState();
    return state ? state->getDifficultyFactor() : 0.0f;
}

// Seconds between shots: 7 at d = 0, 5.25 at d = 0.5 and 3.5 at d = 1.
float EnemyJetpack::getFireRate() const {
    return 7.0f - 3.5f * difficulty();
}
float EnemyJetpack::getMaxSpeed() const {
    return (3.0f + 6.0f * difficulty()) * getPTMRatio();
}
// The 10 s floor holds up to d = 0.4; at d = 0.6 the soldier stays 15 s.
float EnemyJetpack::getStayingTime() const {
    return std::max(25.0f * difficulty(), 10.0f);
}
int EnemyJetpack::getMaxPistolShots() const {
    return soldier::maxPistolShots(difficulty());
}
std::string EnemyJetpack::getBodyNameStart() const {
    return soldier::bodyNameStart(bodyVariant);
}
engine::Sprite* EnemyJetpack::getBodySprite() const {
    return static_cast<engine::Sprite*>(getChildByTag(kBodyTag));
}
void EnemyJetpack::playRandomScream() const {
    SoundManager::playEffect(soldier::screamFile(bodyVariant));
}

bool EnemyJetpack::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyJetpack);
    const float d = difficulty();
    // The timer starts with 0 to 5 tenths of the firing interval already run, which spreads the
    // first shots of several soldiers. At d = 0.5 that is at most 2.625 s of 5.25 s.
    fireTimer = static_cast<float>(rand() % 6) * 0.1f * (7.0f - 3.5f * d);
    elapsed = 0.0f;
    aimFrame = -1;
    GameLayer* layer = getGameLayer();
    target = layer ? layer->getRandomAliveCharacter() : nullptr;
    bodyVariant = rand() % soldier::kVariants;

    engine::Sprite* body = createWorldSprite(soldier::bodyFrameName(bodyVariant, 1));
    addChild(body, 2, kBodyTag);
    const engine::Size bodySize = body->getContentSize();
    const engine::Vec2 point(kJetpackPoint[bodyVariant].x * bodySize.width,
                             kJetpackPoint[bodyVariant].y * bodySize.height);
    // The x offset is mirrored for the two sides: variant 0 with a 100 × 200 body gets jetpacks at
    // (−10, −66) and (10, −66). Each flame shares its jetpack's point and is drawn behind it, with
    // the body in front of both.
    for (float side : {-1.0f, 1.0f}) {
        const engine::Vec2 at(side * point.x, point.y);
        engine::Sprite* jetpack = createWorldSprite("enemyParachutistJetpack.png");
        jetpack->setPosition(at);
        addChild(jetpack, 1);
        engine::Sprite* flame = createWorldSprite("enemyParachutistJetpackFlame01.png");
        flame->setPosition(at);
        addChild(flame, 0);
        auto frames = AnimationHelper::getSpriteFramesPyramid("enemyParachutistJetpackFlame%.2d.png", 5);
        if (!frames.empty())
            flame->runAction(AnimationHelper::createActionAnimationRepeatForever(
                engine::Animation::createWithSpriteFrames(frames, 0.05f)));
    }

    const engine::Size size = layer ? layer->getContentSize() : engine::Size(1.0f, 1.0f);
    // The lower bound of 1 keeps the divisor of the remainder from being 0.
    const engine::Vec2 start(static_cast<float>(rand() % std::max(static_cast<int>(size.width), 1)),
                             kGoneAt * size.height);
    setPosition(start);
    engine::Vec2 toward = target ? target->getPosition() - start : engine::Vec2(0.0f, -1.0f);
    toward.normalize();
    // The soldier enters at 0.5 to 0.9 of its top speed, aimed at the target itself, or straight
    // down without one.
    velocity = toward * (getMaxSpeed() * static_cast<float>(rand() % 5 + 5) * 0.1f);
    return true;
}

void EnemyJetpack::createBody() {
    createBodyWithShape("enemyJetpackBody");
}

void EnemyJetpack::update(float dt) {
    if (!_alive) return;
    GameLayer* layer = getGameLayer();
    GameState* state = getGameState();
    const SeaLayer* sea = getSeaLayer();
    if (!layer || !state || !sea || !target) return;
    elapsed += dt;
    const float rest = SeaLayer::getDefaultHeight();
    const float ptm = getPTMRatio();
    const engine::Vec2 targetAt = target->getPosition();
    // The second height takes over when the target is below the rest level, so a diving player
    // does not draw the soldier down after him.
    const engine::Vec2 goal(targetAt.x, std::max(targetAt.y + kAbove * ptm, rest + kAbove * ptm));
    engine::Vec2 dir = goal - getPosition();
    dir.normalize();
    const bool leaving = elapsed > getStayingTime();
    // Set after normalizing, so the sideways pull towards the target stays while the climb gets
    // full strength. The vector may now be longer than 1; the speed cap below absorbs that.
    if (leaving) dir.y = 1.0f;
    const float top = getMaxSpeed();
    // The pull is the top speed per second, so a soldier at rest needs about 1 s of steady pull to
    // reach it and turns in curves.
    velocity += dir * (top * dt);
    if (velocity.length() > top) {
        velocity.normalize();
        velocity = velocity * top;
    }
    engine::Vec2 p = getPosition() + velocity * dt;
    // Dropping the downward speed as well lets the next upward pull act at once.
    if (p.y < rest) {
        p.y = rest;
        velocity.y = 0.0f;
    }
    setPosition(p);
    // The height alone would not do, since a soldier also enters from there; only one that is
    // leaving counts as gone.
    if (leaving && p.y > kGoneAt * layer->getContentSize().height) {
        dodge();
        return;
    }
    const float a = soldier::aimAngle(p, targetAt);
    const SoldierAim aim = soldier::aimFor(a, bodyVariant);
    engine::Sprite* body = getBodySprite();
    soldier::showAim(body, bodyVariant, aim, aimFrame);
    fireTimer += dt;
    // The timer runs on while another condition blocks the shot, so the soldier fires in the first
    // step in which they all hold. It restarts only after a shot.
    if (fireTimer > getFireRate() && !state->isPlayerDead(target->getPlayer()) &&
        !layer->isBulletTimeEnabled() && a >= -kMaxFireAngle && a <= kMaxFireAngle &&
        soldier::enemyPistolShotsOnScreen(layer) < getMaxPistolShots()) {
        soldier::firePistol(this, layer, aim, body ? body->getContentSize() : engine::Size(), targetAt);
        fireTimer = 0.0f;
    }
}

void EnemyJetpack::willBeDestroyed() {
    if (GameLayer* layer = getGameLayer()) layer->addBloodExplosion(getPosition());
    playRandomScream();
}

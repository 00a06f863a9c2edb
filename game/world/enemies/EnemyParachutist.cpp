/*
 * Glides a soldier along a straight line fixed in init, from a random point beyond the upper right
 * to a random height beyond the left edge. Each update moves it first, checks whether it has
 * passed the end, and only then turns the body towards the target and perhaps fires. Whether it is
 * armed is also settled in init, so an unarmed soldier still aims but does not shoot. The swing
 * and the parachute's animation run as actions beside this movement.
 */
#include "world/enemies/EnemyParachutist.h"

#include <cstdlib>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "world/WorldSprites.h"
#include "world/enemies/EnemyShared.h"
#include "world/enemies/EnemySoldier.h"

namespace {

constexpr int kBodyTag = 1;
constexpr int kParachuteTag = 2;
constexpr float kSwing = 16.0f;     // degrees each way
constexpr float kSwingTime = 1.0f;  // s each way
constexpr float kStartTilt = -8.0f; // degrees
constexpr float kMaxFireAngle = 45.0f;
constexpr float kMinFireDistance = 0.3f; // × H

// The turns are relative and cancel out: from the starting tilt of −8 degrees the node swings to
// +8 and back, so it hangs evenly about the upright. Changing kSwing without setting kStartTilt to
// minus half of it would make the swing lopsided.
engine::Action* swing() {
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateBy::create(kSwingTime, kSwing)),
        engine::EaseSineInOut::create(engine::RotateBy::create(kSwingTime, -kSwing))));
}

} // namespace

EnemyParachutist* EnemyParachutist::create() {
    return engine::createRef(new (std::nothrow) EnemyParachutist(),
                             [&](EnemyParachutist* o) { return o->init(); });
}

float EnemyParachutist::difficulty() const {
    const GameState* state = getGameState();
    return state ? state->getDifficultyFactor() : 0.0f;
}

// Seconds between shots: 5 at d = 0, 3.25 at d = 0.5 and 1.5 at d = 1.
float EnemyParachutist::getFireRate() const {
    return 5.0f - 3.5f * difficulty();
}
float EnemyParachutist::getSpeed() const {
    return (5.0f + 10.0f * difficulty()) * getPTMRatio();
}
int EnemyParachutist::getMaxPistolShots() const {
    return soldier::maxPistolShots(difficulty());
}
std::string EnemyParachutist::getBodyNameStart() const {
    return soldier::bodyNameStart(bodyVariant);
}
engine::Sprite* EnemyParachutist::getBodySprite() const {
    return static_cast<engine::Sprite*>(getChildByTag(kBodyTag));
}
void EnemyParachutist::playRandomScream() const {
    SoundManager::playEffect(soldier::screamFile(bodyVariant));
}

bool EnemyParachutist::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyParachutist);
    const float d = difficulty();
    // Up to half the firing interval has already run at the start: at d = 0.4 at most 1.8 s of 3.6
    // s.
    fireTimer = static_cast<float>(rand() % 6) * 0.1f * (5.0f - 3.5f * d);
    // The draw is 0 to 99, so d = 0.25 arms the 25 values from 0 to 24; at d = 0 nobody is armed
    // and at d = 1 everybody is.
    isArmed = rand() % 100 < d * 100.0f;
    aimFrame = -1;
    GameLayer* layer = getGameLayer();
    target = layer ? layer->getRandomAliveCharacter() : nullptr;
    bodyVariant = rand() % soldier::kVariants;

    engine::Sprite* body = createWorldSprite(soldier::bodyFrameName(bodyVariant, 1));
    addChild(body, 1, kBodyTag);
    engine::Sprite* parachute = createWorldSprite("enemyParachutistParachute01.png");
    parachute->setScale(1.25f);
    addChild(parachute, 0, kParachuteTag);
    if (engine::Action* loop = createLoopAnimation("enemyParachutistParachute%.2d.png", 8, 0.075f))
        parachute->runAction(loop);
    body->setRotation(kStartTilt);
    parachute->setRotation(kStartTilt);
    // Body and parachute are separate children, so each gets its own action; the same tilt and
    // timing keep them swinging together.
    body->runAction(swing());
    parachute->runAction(swing());

    const engine::Size size = layer ? layer->getContentSize() : engine::Size(1.0f, 1.0f);
    // The spans are at least 1 because they divide in the remainders below. For a 1000 × 600 layer
    // the start lies at x 1200 to 1399 and y 480 to 599.
    const int spanX = std::max(static_cast<int>(0.2f * size.width), 1);
    const int spanY = std::max(static_cast<int>(0.2f * size.height), 1);
    const float startX = 1.2f * size.width + static_cast<float>(rand() % spanX);
    const float startY = 0.8f * size.height + static_cast<float>(rand() % spanY);
    const engine::Vec2 start(startX, startY);
    setPosition(start);
    const SeaLayer* sea = getSeaLayer();
    const float rest = sea ? SeaLayer::getDefaultHeight() : 0.0f;
    const int spanH = std::max(static_cast<int>(size.height), 1);
    // The end lies between 0.2 H and 0.4 H above the sea's rest level, so the path stops short of
    // the water in spite of the field's name.
    landingPoint = engine::Vec2(-0.2f * size.width,
                                rest + 0.2f * size.height + 0.2f * static_cast<float>(rand() % spanH));
    // Only the unit direction is kept; update multiplies it by the current speed, so a change of
    // difficulty alters the pace but not the line.
    direction = landingPoint - start;
    direction.normalize();
    return true;
}

void EnemyParachutist::createBody() {
    createBodyWithShape("enemyParachutistBody");
}

void EnemyParachutist::update(float dt) {
    if (!_alive) return;
    GameLayer* layer = getGameLayer();
    GameState* state = getGameState();
    if (!layer || !state) return;
    setPosition(getPosition() + direction * (getSpeed() * dt));
    // Comparing x is enough, since the start is right of the end and the soldier therefore moves
    // left throughout.
    if (getPositionX() < landingPoint.x) {
        dodge();
        return;
    }
    // Placed after the movement, so a soldier without a target still glides across and leaves.
    if (!target) return;
    const engine::Vec2 aimAt = target->getPosition();
    const float a = soldier::aimAngle(getPosition(), aimAt);
    const SoldierAim aim = soldier::aimFor(a, bodyVariant);
    engine::Sprite* body = getBodySprite();
    soldier::showAim(body, bodyVariant, aim, aimFrame);
    fireTimer += dt;
    // The timer keeps running while the angle, the distance, bullet time or the shot limit holds
    // the shot back, so it goes off as soon as they all allow it. With H = 600 the target must be
    // at least 180 points away.
    if (isArmed && fireTimer > getFireRate() && !state->isPlayerDead(target->getPlayer()) &&
        !layer->isBulletTimeEnabled() && a >= -kMaxFireAngle && a <= kMaxFireAngle &&
        getPosition().distance(aimAt) >= kMinFireDistance * layer->getContentSize().height &&
        soldier::enemyPistolShotsOnScreen(layer) < getMaxPistolShots()) {
        soldier::firePistol(this, layer, aim, body ? body->getContentSize() : engine::Size(), aimAt);
        fireTimer = 0.0f;
    }
}

void EnemyParachutist::willBeDestroyed() {
    if (GameLayer* layer = getGameLayer()) layer->addBloodExplosion(getPosition());
    playRandomScream();
}

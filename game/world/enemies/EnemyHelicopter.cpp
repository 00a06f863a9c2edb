/*
 * Runs a gunship through phases kept in action tags, isHunting and target. After the tagged entry,
 * update picks a target, creates the laser and starts the hunt a moment later. hunt turns and
 * flies until the cross-hair has stayed near the target long enough; startFiring then freezes the
 * aim, warns, fires the burst and clears target, so that update picks a new one. Once the flying
 * time is used up or the target is dead, startLeaving flies it off and dodge ends it. The laser is
 * placed in layer space and must be taken away separately.
 */
#include "world/enemies/EnemyHelicopter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "rewards/Achievement.h"
#include "world/WorldSprites.h"
#include "world/enemies/EnemyShared.h"

namespace {

constexpr int kBodyTag = 1;
constexpr int kBladesTag = 2;
constexpr float kDegrees = 57.29578f;
constexpr float kStartRotation = -20.0f;
constexpr float kHoverTime = 2.0f;   // s each way
constexpr float kHover = 0.2f;       // of the body's height
constexpr float kLaserFadeIn = 0.5f; // s
constexpr float kHuntDelay = 0.6f;   // s from the laser to the hunt
constexpr uint8_t kLaserDim = 128;
constexpr uint8_t kLaserBright = 255;
constexpr int kWarningBlinks = 5;
constexpr float kLaserFadeOut = 0.35f; // s when leaving
constexpr float kLeaveTime = 3.0f;     // s
constexpr float kLeaveTurnTime = 1.0f; // s
constexpr float kLaserReach = 1.25f;   // of the distance to the sea's rest level
constexpr float kLaserThickness = 1.5f;
constexpr float kMinSine = 1.0e-3f; // the beam never stretches by a division by 0

float angleOf(const engine::Vec2& v) {
    return std::atan2(v.y, v.x) * kDegrees;
}

} // namespace

EnemyHelicopter* EnemyHelicopter::create() {
    return engine::createRef(new (std::nothrow) EnemyHelicopter(),
                             [&](EnemyHelicopter* o) { return o->init(); });
}

float EnemyHelicopter::difficulty() const {
    const GameState* state = getGameState();
    return state ? state->getDifficultyFactor() : 0.0f;
}

// Difficulty shortens the player's margins: from 0 to 1 the entry falls from 2 s to 1 s, the lock
// time from 1 s to 0.25 s and the warning from 2 s to 0.5 s.
float EnemyHelicopter::getEntryTime() const {
    return 2.0f - difficulty();
}
float EnemyHelicopter::getAngleSpeed() const {
    return std::max(60.0f * difficulty(), 20.0f);
}
// hunt uses this figure as the gain in speed per second too, so full speed takes one second from
// rest.
float EnemyHelicopter::getMaxMovementSpeed() const {
    return std::max(25.0f * difficulty(), 10.0f) * getPTMRatio();
}
float EnemyHelicopter::getMinPosX() const {
    const GameLayer* layer = getGameLayer();
    return 0.5f * (layer ? layer->getContentSize().width : 0.0f);
}
float EnemyHelicopter::getMaxPosX() const {
    const GameLayer* layer = getGameLayer();
    return 0.8f * (layer ? layer->getContentSize().width : 0.0f);
}
float EnemyHelicopter::getFlyingTime() const {
    return std::max(15.0f * difficulty(), 6.0f);
}
float EnemyHelicopter::getTargetLockTime() const {
    return 1.0f - 0.75f * difficulty();
}
float EnemyHelicopter::getTargetRadius() const {
    return 2.0f * getPTMRatio();
}
float EnemyHelicopter::getTargetWarningTime() const {
    return 2.0f - 1.5f * difficulty();
}

engine::Size EnemyHelicopter::bodySize() const {
    const engine::Node* body = getChildByTag(kBodyTag);
    return body ? body->getContentSize() : engine::Size();
}
engine::Vec2 EnemyHelicopter::getGunStartPosition() const {
    const engine::Size s = bodySize();
    return engine::Vec2(0.05f * s.width, -0.3f * s.height);
}
engine::Vec2 EnemyHelicopter::getBurstStartPosition() const {
    const engine::Size s = bodySize();
    return engine::Vec2(0.106f * s.width, -0.25f * s.height);
}
engine::Vec2 EnemyHelicopter::getLaserStartPosition() const {
    const engine::Size s = bodySize();
    return engine::Vec2(0.108f * s.width, -0.25f * s.height);
}
engine::Sprite* EnemyHelicopter::getHelicopterSprite() const {
    return static_cast<engine::Sprite*>(getChildByTag(kBodyTag));
}
engine::Sprite* EnemyHelicopter::getBladesSprite() const {
    return static_cast<engine::Sprite*>(getChildByTag(kBladesTag));
}

// Gives the x where the line of fire crosses height y. Angles count clockwise from the right, so
// 90 is straight down. At (800, 600) with a combined angle of 135, the tangent of 45 is 1, and y
// 100 gives x = 800 − 500 = 300.
float EnemyHelicopter::getCrossHairXWithY(float y) const {
    const float g = getRotation() + getShootAngle();
    return getPositionX() - (getPositionY() - y) / std::tan((180.0f - g) / kDegrees);
}

bool EnemyHelicopter::isTargetDead() const {
    const GameState* state = getGameState();
    return !target || (state && state->isPlayerDead(target->getPlayer()));
}

bool EnemyHelicopter::init() {
    if (!Enemy::init()) return false;
    setBaseValues(GameEntityType::EnemyHelicopter);
    target = nullptr;
    crossHairLaser = nullptr;
    velocity = crossHair = engine::Vec2();
    isHunting = false;
    flyingTime = lockTime = 0.0f;
    loopSoundId = 0;
    addChild(createWorldSprite("enemyHelicopterBody.png"), 0, kBodyTag);
    engine::Sprite* blades = createWorldSprite("enemyHelicopterBlade01.png");
    addChild(blades, 1, kBladesTag);
    if (engine::Action* loop = createLoopAnimation("enemyHelicopterBlade%.2d.png", 4, 0.02f))
        blades->runAction(loop);

    const GameLayer* layer = getGameLayer();
    const engine::Size size = layer ? layer->getContentSize() : engine::Size();
    setPosition(engine::Vec2(1.25f * size.width, 0.9f * size.height));
    setRotation(kStartRotation);
    const float entry = getEntryTime();
    engine::Action* entering = runAction(engine::EaseExponentialOut::create(engine::Spawn::create(
        engine::MoveTo::create(entry, engine::Vec2(0.75f * size.width, 0.9f * size.height)),
        engine::RotateTo::create(entry, 0.0f))));
    entering->setTag(kEntryTag);
    // Measured from the body sprite, which must be a child by now; reverse() undoes the move, so
    // the hover does not drift.
    engine::MoveBy* down =
        engine::MoveBy::create(kHoverTime, engine::Vec2(0.0f, -kHover * bodySize().height));
    engine::Action* hover = runAction(engine::RepeatForever::create(
        engine::Sequence::create(down, static_cast<engine::ActionInterval*>(down->reverse()))));
    hover->setTag(kHoverTag);
    return true;
}

void EnemyHelicopter::createBody() {
    createBodyWithShape("enemyHelicopterBody");
}

void EnemyHelicopter::onEnter() {
    Enemy::onEnter();
    loopSoundId = SoundManager::playEffect("helicopterLoop.ogg", true, 1.0f);
}

void EnemyHelicopter::onExit() {
    removeCrossHairLaser();
    // A refused play (the effects volume at 0) hands back −1: there is nothing to stop.
    if (loopSoundId >= 1) SoundManager::stopEffect(loopSoundId);
    loopSoundId = 0;
    Enemy::onExit();
}

// The laser is not a child of this node and would stay on screen after it. A second call does
// nothing, as the pointer is cleared.
void EnemyHelicopter::removeCrossHairLaser() {
    if (crossHairLaser) crossHairLaser->removeFromParent();
    crossHairLaser = nullptr;
}

// Progress falls twice as fast as it grows: from 0.4 with dt 0.05 it goes to 0.45 inside the
// radius and to 0.3 outside.
float EnemyHelicopter::lockAfterStep(float lock, float distance, float radius, float dt) {
    return distance > radius ? std::max(lock - 2.0f * dt, 0.0f) : lock + dt;
}

// The beam's length is the height above the rest level divided by the sine of its slope. From
// (800, 500) through (500, 200) the slope is 45 degrees; with the rest level at 100 the length is
// 400 / 0.707 = 566, times 1.25 is 707, and a sprite 100 wide gets scale 7.07.
float EnemyHelicopter::laserStretch(const engine::Vec2& s, const engine::Vec2& c, float restLevel,
                                    float width) {
    const engine::Vec2 v = c - s;
    if (v.y >= 0.0f || width <= 0.0f) return 0.0f;
    const float sine = std::max(std::sin(angleOf(-v) / kDegrees), kMinSine);
    return std::max((s.y - restLevel) / sine, 0.0f) * kLaserReach / width;
}

void EnemyHelicopter::scaleAndMoveCrossHairLaser() {
    if (!crossHairLaser) return;
    const engine::Vec2 s = toLayerSpace(this, getLaserStartPosition());
    const engine::Vec2 v = crossHair - s;
    // Anchored at its left end, the sprite grows away from the start point when it is stretched.
    crossHairLaser->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    crossHairLaser->setPosition(s);
    // Level with or above the start the beam would run up or stretch without end.
    if (v.y >= 0.0f) {
        crossHairLaser->setVisible(false);
        return;
    }
    crossHairLaser->setVisible(true);
    crossHairLaser->setRotation(-angleOf(v));
    const float stretch =
        laserStretch(s, crossHair, SeaLayer::getDefaultHeight(), crossHairLaser->getContentSize().width);
    crossHairLaser->setScaleX(stretch);
    crossHairLaser->setScaleY(kLaserThickness);
}

void EnemyHelicopter::update(float dt) {
    // Nothing is aimed and no touch counts until the entry action has ended.
    if (!_alive || getActionByTag(kEntryTag)) return;
    GameLayer* layer = getGameLayer();
    GameState* state = getGameState();
    if (!layer || !state) return;
    if (!target) target = layer->getRandomAliveCharacter();
    if (!target) return;
    if (!crossHairLaser && !getActionByTag(kLeavingTag)) {
        crossHair = engine::Vec2(getCrossHairXWithY(target->getPositionY()), target->getPositionY());
        crossHairLaser = layer->addCrossHairLaser();
        if (crossHairLaser) {
            crossHairLaser->setBlendFunc(engine::kAdditive);
            crossHairLaser->setOpacity(0);
            crossHairLaser->runAction(engine::FadeTo::create(kLaserFadeIn, kLaserDim));
        }
        scaleAndMoveCrossHairLaser();
        // The wait is longer than the 0.5 s fade-in, so the opacity set by hunt does not fight the
        // fade.
        runAction(engine::Sequence::create(engine::DelayTime::create(kHuntDelay),
                                           engine::CallFunc::create([this] { isHunting = true; })));
    }
    // A dead target uses up the flying time at once, which turns the test below towards leaving.
    if (isTargetDead()) flyingTime = getFlyingTime();
    flyingTime += dt;
    // False during a burst, so a helicopter whose time runs out then finishes the burst before it
    // leaves.
    if (isHunting) {
        if (flyingTime < getFlyingTime()) {
            hunt(dt);
        } else if (!getActionByTag(kLeavingTag)) {
            // isHunting stays true on the way out; the tag check keeps this from starting again
            // each frame.
            startLeaving();
        }
    }
    scaleAndMoveCrossHairLaser();
    if (checkFirstTouch(state->helicopterTouched)) Achievement::didTouchHelicopter();
}

// Needs a target; update makes sure of one. u is the bearing to the target in the same clockwise
// degrees as the gun angle g: a target 500 left and 500 below gives 135. A positive difference
// means turning clockwise.
void EnemyHelicopter::hunt(float dt) {
    const engine::Vec2 toTarget = target->getPosition() - getPosition();
    const float u = -angleOf(toTarget);
    const float w = getAngleSpeed() * dt;
    const float g = getRotation() + getShootAngle();
    const float bearing = u - g;
    const float m = getMaxMovementSpeed();
    const float minAngle = getMinAngle();
    const float maxAngle = getMaxAngle();
    // At dt 0.02 a tenth of the speed is lost; the max keeps a step longer than 0.2 s from
    // reversing it.
    auto slowDown = [&] { velocity.x *= std::max(1.0f - 5.0f * dt, 0.0f); };
    float rotation = getRotation();
    if (u >= minAngle + getShootAngle() && u <= maxAngle + getShootAngle()) {
        rotation += bearing >= 0.0f ? w : -w;
        setRotation(std::clamp(rotation, minAngle, maxAngle));
        slowDown();
    } else {
        if (bearing < 0.0f && rotation > minAngle) {
            rotation -= w;
        } else if (bearing > 0.0f && rotation < maxAngle) {
            rotation += w;
        }
        setRotation(std::clamp(rotation, minAngle, maxAngle));
        // Read again after the turn: what the clamped rotation leaves over is made up by flying.
        const float turned = u - (getRotation() + getShootAngle());
        // Positive means the target lies further clockwise, to the left of the line of fire, so
        // flying left closes the gap. Left of half the width it brakes instead; the other branch
        // mirrors this at 0.8 of the width.
        if (turned > 0.0f) {
            if (getPositionX() < getMinPosX()) {
                slowDown();
            } else {
                velocity.x = std::max(velocity.x - m * dt, -m);
            }
        } else {
            if (getPositionX() > getMaxPosX()) {
                slowDown();
            } else {
                velocity.x = std::min(velocity.x + m * dt, m);
            }
        }
    }
    setPosition(getPosition() + velocity * dt);

    const float targetY = target->getPositionY();
    // The height closes in at half the flying speed limit without passing the target, and x then
    // follows from the line of fire, so the cross-hair stays on that line.
    crossHair.y = crossHair.y < targetY ? std::min(crossHair.y + 0.5f * m * dt, targetY)
                                        : std::max(crossHair.y - 0.5f * m * dt, targetY);
    crossHair.x = getCrossHairXWithY(crossHair.y);

    lockTime = lockAfterStep(lockTime, target->getPosition().distance(crossHair), getTargetRadius(), dt);
    const float lock = getTargetLockTime();
    if (lockTime >= lock) {
        startFiring();
    } else if (crossHairLaser) {
        const float share = lock > 0.0f ? std::min(lockTime / lock, 1.0f) : 1.0f;
        // Brightens from 128 towards 255 as the lock builds: at half the lock time 128 + 63 = 191.
        crossHairLaser->setOpacity(static_cast<uint8_t>(kLaserDim + static_cast<int>(127.0f * share)));
    }
}

void EnemyHelicopter::startFiring() {
    // With hunt stopped, crossHair stays where it is through the warning and the burst, which
    // gives the player time to move out.
    isHunting = false;
    lockTime = 0.0f;
    velocity = engine::Vec2();
    const float warning = getTargetWarningTime();
    // Five blinks of two fades make ten parts, so the blinking fills the warning: 2 s gives fades
    // of 0.2 s.
    const float b = warning / 10.0f;
    if (crossHairLaser) {
        crossHairLaser->runAction(
            engine::Repeat::create(engine::Sequence::create(engine::FadeTo::create(b, kLaserBright),
                                                            engine::FadeTo::create(b, kLaserDim)),
                                   kWarningBlinks));
    }
    std::vector<engine::Action*> burst;
    burst.reserve(2 + 2 * kShots);
    burst.push_back(engine::DelayTime::create(warning));
    for (int i = 0; i < kShots; ++i) {
        burst.push_back(engine::CallFunc::create([this] { fireShot(); }));
        burst.push_back(engine::DelayTime::create(getTargetFiringRate()));
    }
    burst.push_back(engine::CallFunc::create([this] {
        // hunt reads target without a test; this works because update picks a new one, or returns,
        // before it calls hunt.
        isHunting = true;
        target = nullptr;
    }));
    runAction(engine::Sequence::createWithArray(burst));
}

void EnemyHelicopter::fireShot() {
    // The remaining callbacks still run when the target dies in mid-burst, but fire nothing.
    if (isTargetDead()) return;
    GameLayer* layer = getGameLayer();
    if (!layer) return;
    fire(GunType::HeavyMachineGun, toLayerSpace(this, getGunStartPosition()), crossHair);
    layer->addBurstBig(toLayerSpace(this, getBurstStartPosition()), getRotation() + getShootAngle());
}

void EnemyHelicopter::startLeaving() {
    if (crossHairLaser) {
        // The callback holds its own reference to the laser and compares it first, so that it
        // removes only the beam it faded.
        engine::RefPtr<engine::Sprite> laser = crossHairLaser;
        laser->runAction(engine::Sequence::create(engine::FadeTo::create(kLaserFadeOut, 0),
                                                  engine::CallFunc::create([this, laser] {
                                                      if (crossHairLaser.get() == laser.get())
                                                          removeCrossHairLaser();
                                                  })));
    }
    const GameLayer* layer = getGameLayer();
    const float w = layer ? layer->getContentSize().width : 0.0f;
    // The 1.5 W to the left ends off screen: from 0.75 W it reaches −0.75 W. The dodge is recorded
    // after that.
    engine::Action* leaving = runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseExponentialIn::create(
                                  engine::MoveBy::create(kLeaveTime, engine::Vec2(-1.5f * w, 0.0f))),
                              engine::RotateTo::create(kLeaveTurnTime, getMinAngle())),
        engine::CallFunc::create([this] { dodge(); })));
    leaving->setTag(kLeavingTag);
}

void EnemyHelicopter::willBeDestroyed() {
    removeCrossHairLaser();
    if (GameLayer* layer = getGameLayer()) {
        layer->addBigExplosion(getPosition());
        layer->playRandomExplosion();
        layer->addGrapeshots(getPosition());
    }
}

/*
 * Solves the launch velocity of a bomb so that its arc passes through the target point, then
 * integrates that arc step by step. configure() fixes gravity and velocity, and updateTransform()
 * applies them, turns the body along the flight and ends it at the limits or the sea. The smoke
 * trail is created silent, started by a delayed action from onEnter() and released in onExit().
 */
#include "world/guns/GunBomb.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "world/WorldSprites.h"

namespace {

constexpr int kSpriteTag = 1;
constexpr float kGravity = 10.0f;              // m/s²
constexpr float kMinFlightTime = 1.0f / 60.0f; // s: one sub-step
constexpr float kSmokeDelay = 0.2f;            // s after entering
constexpr float kTrailBehind = 0.3f;           // of the sprite's width

const std::vector<std::string> kLaunch = {"rocketLauncher01.ogg", "rocketLauncher02.ogg",
                                          "rocketLauncher03.ogg"};
const std::vector<std::string> kWhistle = {"missileWhistle01.ogg", "missileWhistle02.ogg"};
const std::vector<std::string> kHit = {"rocketLauncherHit01.ogg", "rocketLauncherHit02.ogg",
                                       "rocketLauncherHit03.ogg"};

// atan2 counts counterclockwise while node rotation counts clockwise, hence the minus sign: a bomb
// flying straight up gets -90 degrees.
float rotationOf(const engine::Vec2& v) {
    return -std::atan2(v.y, v.x) * 57.29578f;
}

} // namespace

// Rising to the top of an arc and falling from rest over the same height take the same time, so
// only the size of dy matters: 5 m under 10 m/s² takes 1 s. Zero or negative gravity, a zero
// height and a result that is not finite all give the minimum time, so callers can divide by it.
float GunBomb::flightTime(float dy, float g) {
    const float t = g > 0.0f ? std::sqrt(2.0f * std::fabs(dy) / g) : 0.0f;
    return std::isfinite(t) ? std::max(t, kMinFlightTime) : kMinFlightTime;
}

// A target 20 m along and 5 m up gives t = 1 s and a launch at (20, 10) m/s, whose climb ends just
// at that height. With the target 5 m down instead, the launch is (20, 0) m/s.
engine::Vec2 GunBomb::launchVelocity(const engine::Vec2& start, const engine::Vec2& target, float g) {
    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    const float t = flightTime(dy, g);
    // Above: the target is the top of the arc; level or below: let go horizontally.
    const float vy = dy > 0.0f ? g * t : 0.0f;
    return engine::Vec2(dx / t, vy);
}

void GunBomb::configure() {
    gravity = kGravity * getPTMRatio();
    velocity = launchVelocity(startPoint, targetPoint, gravity);
    setPosition(startPoint);
    setRotation(rotationOf(velocity));
    engine::Sprite* sprite = createWorldSprite("gunBombBody01.png");
    addChild(sprite, 0, kSpriteTag);
    if (engine::Action* loop = createLoopAnimation("gunBombBody%.2d.png", 3, 0.075f)) sprite->runAction(loop);
    if (GameLayer* layer = getGameLayer()) {
        smokeTrail = layer->addSmokeTrailParticles();
        if (smokeTrail) {
            // The trail is silent until the delay has passed and must not remove itself as
            // finished in the meantime.
            smokeTrail->setAutoRemoveOnFinish(false);
            smokeTrail->stopEmitting();
            smokeTrail->setPosition(startPoint);
        }
    }
}

void GunBomb::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kLaunch);
    SoundManager::playRandomEffect(kWhistle);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kSmokeDelay), engine::CallFunc::create([this] {
                                     // onExit() clears smokeTrail, so the check is needed before
                                     // the restart.
                                     if (smokeTrail) smokeTrail->restart();
                                 })));
}

void GunBomb::onExit() {
    if (smokeTrail) {
        smokeTrail->setAutoRemoveOnFinish(true);
        smokeTrail->stopEmitting();
        smokeTrail = nullptr;
    }
    Gun::onExit();
}

bool GunBomb::updateTransform(float dt) {
    // Gravity is applied before the move, so steps of 1/60 s fall slightly further than the
    // formula in flightTime(): about 5.08 m instead of 5 m in one second.
    velocity.y -= gravity * dt;
    engine::Vec2 u = velocity;
    u.normalize();
    setPosition(getPosition() + velocity * dt);
    setRotation(rotationOf(u));
    if (smokeTrail) {
        const engine::Node* sprite = getChildByTag(kSpriteTag);
        const float width = sprite ? sprite->getContentSize().width : 0.0f;
        // Offset against the direction of flight, so the smoke stays at the tail as the bomb
        // turns: 30 points back for a sprite 100 wide.
        smokeTrail->setPosition(getPosition() - u * (kTrailBehind * width));
    }
    // The limits first: a position that is not finite ends here and never reaches the sea.
    if (isOutsideLimits()) return false;
    if (isInWater()) {
        if (GameLayer* layer = getGameLayer()) {
            layer->addBigWaterImpact(getPosition().x);
            layer->addBigExplosion(getPosition());
            layer->playRandomWaterExplosion();
        }
        return false;
    }
    return true;
}

bool GunBomb::didCollide(CollisionNode*) {
    if (GameLayer* layer = getGameLayer()) layer->addBigExplosion(getPosition());
    SoundManager::playRandomEffect(kHit);
    return false;
}

/*
 * Steers two powered explosives and sets off a blast that stays in place. The rocket and the
 * missile share one scheme in updateTransform(): choose a thrust direction, add acceleration, cap
 * the speed, move, turn the picture to the velocity, then test the limits and the water. They
 * differ in how they treat targetEntity: the rocket follows it only while it lies ahead, whereas
 * the missile turns towards it from any side and can look for another through retarget(). A rocket
 * at the top weapon level also leaves a GunGrapeShot where it hits.
 */
#include "world/guns/GunRockets.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/effects/Sfx.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/GunParts.h"

namespace {

constexpr int kBodyTag = 1;

// The two steered explosives, metres per second (squared).
struct SteeredRow {
    float startSpeed;
    float acceleration; // the rocket's doubles while its target is ahead
    float topSpeed;
};
constexpr SteeredRow kRocket = {5.0f, 150.0f, 35.0f};
constexpr SteeredRow kHomingMissile = {10.0f, 200.0f, 30.0f};

constexpr float kRocketSmokeDelay = 0.2f;   // s after launch
constexpr float kRocketTrailOffset = 0.3f;  // of the rocket sprite's width
constexpr float kMissileSearchStart = 1e9f; // squared points

const std::vector<std::string> kRocketLaunch = {"rocketLauncher01.ogg", "rocketLauncher02.ogg",
                                                "rocketLauncher03.ogg"};
const std::vector<std::string> kMissileLaunch = {"homingMissile01.ogg", "homingMissile02.ogg",
                                                 "homingMissile03.ogg"};
const std::vector<std::string> kExplosiveHit = {"rocketLauncherHit01.ogg", "rocketLauncherHit02.ogg",
                                                "rocketLauncherHit03.ogg"};

void clampLength(engine::Vec2& v, float top) {
    const float length = v.length();
    // Shortens but never lengthens: a speed of 40 with a top of 35 is scaled by 0.875. A zero
    // vector fails the test, so there is no division by zero.
    if (length > top) v = v * (top / length);
}

float rotationOf(const engine::Vec2& v) {
    // atan2 measures counterclockwise in radians, while the node's rotation runs clockwise in
    // degrees, hence the minus sign: straight up gives -90.
    return -std::atan2(v.y, v.x) * 57.29578f;
}

} // namespace

// --- Rocket --------------------------------------------------------------------------------------

void GunRocket::configure() {
    const engine::Vec2 d = aimDirection();
    _velocity = d * (kRocket.startSpeed * getPTMRatio());
    placeAt(startPoint, d);
    engine::Sprite* body = createWorldSprite("gunRocketRocket.png");
    addChild(body, 1, kBodyTag);
    _trailOffset = kRocketTrailOffset * body->getContentSize().width;
    engine::Sprite* flame = createWorldSprite("gunRocketFlame01.png");
    flame->setBlendFunc(engine::kAdditive);
    addChild(flame, 0);
    if (engine::Action* loop = createLoopAnimation("gunRocketFlame%.2d.png", 3, 0.05f))
        flame->runAction(loop);
    if (PlayHost* host = PlayHost::of(this)) _smokeTrail = host->addSmokeTrailParticles();
    if (_smokeTrail) {
        // Keeps the stopped trail from removing itself before the delayed restart in onEnter().
        _smokeTrail->setAutoRemoveOnFinish(false);
        _smokeTrail->stopEmitting();
    }
}

void GunRocket::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kRocketLaunch);
    runAction(engine::Sequence::create(engine::DelayTime::create(kRocketSmokeDelay),
                                       engine::CallFunc::create([this] {
                                           // The trail may be null by now, either because none was
                                           // created or because onExit() has let it go.
                                           if (_smokeTrail) _smokeTrail->restart();
                                       })));
}

GunRocket::~GunRocket() {
    letSmokeTrailGo(_smokeTrail);
}

void GunRocket::onExit() {
    // Clears the reference, so the destructor's call finds nothing left to do.
    letSmokeTrailGo(_smokeTrail);
    Gun::onExit();
}

bool GunRocket::updateTransform(float dt) {
    // Without a usable target the thrust follows the present flight, so the rocket speeds up in a
    // straight line.
    engine::Vec2 d = _velocity.getNormalized();
    float gain = 1.0f;
    if (targetEntity) {
        // The target node's last position, alive or not; never one behind the rocket.
        const engine::Vec2 t = (targetEntity->getPosition() - getPosition()).getNormalized();
        // A positive dot product means the target is less than 90 degrees off the flight
        // direction. Once the rocket has passed it, thrust falls back to straight ahead at the
        // single rate.
        if (t.dot(d) > 0.0f) {
            d = t;
            gain = 2.0f;
        }
    }
    const float ptm = getPTMRatio();
    // Thrust bends the velocity instead of replacing it, so the rocket turns in a curve. With a
    // target straight ahead, an update of 1/60 s adds 150 x 2 / 60 = 5 m/s, which takes it from 5
    // to the top speed of 35 m/s in six updates.
    _velocity += d * (kRocket.acceleration * ptm * dt * gain);
    clampLength(_velocity, kRocket.topSpeed * ptm);
    setPosition(getPosition() + _velocity * dt);
    setRotation(rotationOf(_velocity));
    // The offset runs along the thrust direction, which can differ from the velocity during a
    // turn.
    if (_smokeTrail) _smokeTrail->setPosition(getPosition() - d * _trailOffset);
    if (isOutsideLimits()) return false;
    if (isInWater()) {
        if (PlayHost* host = PlayHost::of(this)) {
            host->addSmallWaterImpact(getPosition().x);
            host->addSmallExplosion(getPosition());
        }
        return false;
    }
    return true;
}

bool GunRocket::didCollide(CollisionNode*) {
    PlayHost* host = PlayHost::of(this);
    const engine::Vec2 at = getPosition();
    if (host) host->addSmallExplosion(at);
    SoundManager::playRandomEffect(kExplosiveHit);
    if (gunWeaponAtTopLevel(WeaponType::RocketLauncher)) {
        // The blast starts and aims at the same point and carries the rocket's whole damage.
        addToLayer(makeSubShot(GunType::GrapeShot, at, at, damage));
        if (host) {
            if (engine::Sprite* halo = Sfx::createHugeHaloExplosion()) {
                halo->setPosition(at);
                host->addNodeInParticlesContainer(halo);
            }
        }
    }
    return false;
}

// --- Homing missile ------------------------------------------------------------------------------

void GunHomingMissile::configure() {
    const engine::Vec2 d = aimDirection();
    _velocity = d * (kHomingMissile.startSpeed * getPTMRatio());
    placeAt(startPoint, d);
    // A tilt of -15..+14 degrees, shown until the first update.
    setRotation(getRotation() + static_cast<float>(rand() % 30 - 15));
    addChild(createWorldSprite("gunHomingMissileBody.png"), 1, kBodyTag);
    engine::Sprite* trail = createWorldSprite("gunHomingMissileTrail.png");
    trail->setBlendFunc(engine::kAdditive);
    addChild(trail, 0);
}

void GunHomingMissile::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kMissileLaunch);
}

void GunHomingMissile::retarget() {
    engine::Node* layer = getParent();
    // Only the parent's children can be searched, so without a parent the target stays as it is.
    if (!layer) return;
    const engine::Vec2 at = getPosition();
    GameEntity* best = nullptr;
    float bestDistance = kMissileSearchStart;
    // The entity layer holds play objects only (GameLayer::addEntity).
    for (engine::Node* child : layer->getChildren()) {
        auto* entity = static_cast<GameEntity*>(child);
        if (!entity->isAlive() || !entity->canBeShotWithGunType(GunType::HomingMissile)) continue;
        const engine::Vec2 delta = entity->getPosition() - at;
        const float distance = delta.dot(delta);
        // No test of the view is made here. The start value allows about 31600 points, and the
        // nearest entity wins, the earlier child on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entity;
        }
    }
    // Null when nothing qualifies; the missile then keeps its heading.
    targetEntity = best;
}

bool GunHomingMissile::updateTransform(float dt) {
    engine::Vec2 d = _velocity.getNormalized();
    if (targetEntity) {
        if (targetEntity->isAlive()) {
            // There is no test for a target behind, so the missile swings round to it. It steers
            // at the collision centre, although retarget() measures to the entity's position.
            d = (targetEntity->getCollisionCenterPosition() - getPosition()).getNormalized();
        } else {
            // The search runs only in the update that finds the target dead. If it finds nothing,
            // or the missile was launched without a target, this branch is not reached again and
            // no later search follows.
            targetEntity.reset();
            // The new target steers from the next update on.
            if (!isEnemyShot && gunWeaponAtTopLevel(WeaponType::HommingMissile)) retarget();
        }
    }
    const float ptm = getPTMRatio();
    _velocity += d * (kHomingMissile.acceleration * ptm * dt);
    // An update of 1/60 s adds about 3.3 m/s, so in straight flight the missile goes from 10 to 30
    // m/s in six updates; after that, thrust only turns it.
    clampLength(_velocity, kHomingMissile.topSpeed * ptm);
    setPosition(getPosition() + _velocity * dt);
    setRotation(rotationOf(_velocity));
    if (isOutsideLimits()) return false;
    if (isInWater()) {
        if (PlayHost* host = PlayHost::of(this)) {
            host->addSmallWaterImpact(getPosition().x);
            host->addSmallExplosion(getPosition());
        }
        return false;
    }
    return true;
}

bool GunHomingMissile::didCollide(CollisionNode*) {
    if (PlayHost* host = PlayHost::of(this)) host->addSmallExplosion(getPosition());
    SoundManager::playRandomEffect(kExplosiveHit);
    return false;
}

// --- Blast ---------------------------------------------------------------------------------------

void GunGrapeShot::configure() {
    _isPending = true;
    setPosition(startPoint);
}

bool GunGrapeShot::updateTransform(float) {
    // Life is counted in updates and not in seconds: the first adds the effect and returns true,
    // the second ends the shot. The flag also keeps the effect from being added twice.
    if (!_isPending) return false;
    if (PlayHost* host = PlayHost::of(this)) host->addGrapeShot(getPosition());
    _isPending = false;
    return true;
}

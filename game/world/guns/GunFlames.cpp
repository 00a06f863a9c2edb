/*
 * Drives a flame made of particle emitters on a moving node, whose end is set by time and not by
 * what it meets. configure() resets the state, adds the emitters and starts two timed actions: one
 * clears _isBurning, the value updateTransform() returns, and the other stops the emitters ahead
 * of the end. canCollide() and didCollide() work together through _canHit and _hitNodes. The side
 * flames reuse this configure() but replace the straight flight with a circle around targetPoint.
 */
#include "world/guns/GunFlames.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ParticleSystem.h"
#include "play/Box2DHelpers.h"
#include "world/PlayHost.h"
#include "world/guns/GunParts.h"

namespace {

constexpr int kParticles1Tag = 1;
constexpr int kParticles2Tag = 2;
constexpr int kHitNodesReserve = 8;

struct FlameRow {
    float lifetime;          // s
    float speed;             // m/s
    float sideFlameAfter;    // of the lifetime
    float sideFlameAngle;    // degrees to either side of the path
    float sideFlameDistance; // m from the flame to the circle's centre
    float sideFlameDamage;   // of the flame's
};
constexpr FlameRow kFlame = {1.0f, 30.0f, 0.1f, 45.0f, 2.5f, 0.5f};

constexpr float kDegrees = 0.017453292f;

const std::vector<std::string> kFlameShot = {"flameShot01.ogg", "flameShot02.ogg", "flameShot03.ogg"};
const std::vector<std::string> kFlameShotHit = {"flameShotHit01.ogg", "flameShotHit02.ogg",
                                                "flameShotHit03.ogg"};

engine::ParticleSystem* addEmitter(engine::Node* flame, int z, int tag, const engine::BlendFunc& blend) {
    engine::ParticleSystem* emitter =
        ParticleManager::getInstance()->createParticlesWithFile("particlesFlameShot.plist");
    // Callers ignore a null result: a flame without an emitter still flies, hits and ends on time.
    if (!emitter) return nullptr;
    emitter->setAutoRemoveOnFinish(true);
    emitter->setBlendFunc(blend);
    flame->addChild(emitter, z, tag);
    return emitter;
}

} // namespace

bool GunFlameShot::canCreateGrapeshots() const {
    return gunWeaponAtTopLevel(WeaponType::FlameShot);
}

engine::ParticleSystem* GunFlameShot::getParticles1() const {
    // Looked up by tag on each call because the emitters remove themselves when finished; a stored
    // pointer could outlive its emitter, while this gives null.
    return dynamic_cast<engine::ParticleSystem*>(getChildByTag(kParticles1Tag));
}

engine::ParticleSystem* GunFlameShot::getParticles2() const {
    return dynamic_cast<engine::ParticleSystem*>(getChildByTag(kParticles2Tag));
}

void GunFlameShot::stopParticles() {
    if (engine::ParticleSystem* p = getParticles1(); p && p->isActive()) p->stopEmitting();
    if (engine::ParticleSystem* p = getParticles2(); p && p->isActive()) p->stopEmitting();
}

float GunFlameShot::getStopDelay() const {
    const engine::ParticleSystem* first = getParticles1();
    const float life = first ? first->getLife() : 0.0f;
    // Particles that live longer than the flame stop it at once, not after a negative delay.
    return std::max(0.0f, _lifetime - life);
}

void GunFlameShot::configure() {
    _canHit = true;
    _isBurning = true;
    _grapeShotsCreated = false;
    _lifetime = kFlame.lifetime;
    _elapsed = 0.0f;
    _speed = kFlame.speed * getPTMRatio();
    _velocity = aimDirection() * _speed;
    _hitNodes.reserve(kHitNodesReserve);
    setPosition(startPoint);
    addEmitter(this, 0, kParticles1Tag, engine::kAlphaNonPremultiplied);
    addEmitter(this, 1, kParticles2Tag,
               engine::BlendFunc{engine::BlendFactor::One, engine::BlendFactor::One});
    runAction(engine::Sequence::create(engine::DelayTime::create(_lifetime),
                                       engine::CallFunc::create([this] { _isBurning = false; })));
    // Has to come after the emitters are added, since getStopDelay() reads the particle life from
    // the first of them.
    runAction(engine::Sequence::create(engine::DelayTime::create(getStopDelay()),
                                       engine::CallFunc::create([this] { stopParticles(); })));
}

void GunFlameShot::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kFlameShot);
}

bool GunFlameShot::updateTransform(float dt) {
    _elapsed += dt;
    setPosition(getPosition() + _velocity * dt);
    // Reaching the lifetime also rules out side flames, because the branch below needs _canHit.
    if (_elapsed >= _lifetime) _canHit = false;
    // Nothing sets _canHit again after this, so a flame that leaves the water stays harmless. The
    // return value remains _isBurning, which keeps the node in place while its last particles
    // fade.
    if (isInWater()) {
        stopParticles();
        _canHit = false;
    } else if (_canHit && !_grapeShotsCreated && canCreateGrapeshots() &&
               _elapsed > kFlame.sideFlameAfter * _lifetime) {
        throwSideFlames();
    }
    return _isBurning;
}

void GunFlameShot::throwSideFlames() {
    // Set before the flames are made, so they are thrown once per flame even if one of the two
    // cannot be created.
    _grapeShotsCreated = true;
    const engine::Vec2 path = targetPoint - startPoint;
    const engine::Vec2 at = getPosition();
    const float distance = kFlame.sideFlameDistance * getPTMRatio();
    for (float side : {-1.0f, 1.0f}) {
        // For a path straight to the right, the centres lie 2.5 m away at about (1.77, -1.77) and
        // (1.77, 1.77) m, both ahead of the flame.
        const engine::Vec2 turned = path.rotated(engine::Vec2(), side * kFlame.sideFlameAngle * kDegrees);
        const engine::Vec2 centre = at + turned.getNormalized() * distance;
        Gun* shot = makeSubShot(GunType::FlameShotGrapeShot, at, centre, damage * kFlame.sideFlameDamage);
        auto* sideFlame = dynamic_cast<GunFlameShotGrapeShot*>(shot);
        if (!sideFlame) continue;
        // Must follow the side flame's configure(), which sets the flag back to false. With
        // opposite directions the two circles mirror each other and both set out forwards; with
        // the same direction one would start backwards.
        sideFlame->setInvertRotation(side < 0.0f); // the -45 degree one circles clockwise
        addToLayer(sideFlame);
    }
}

bool GunFlameShot::hasHit(const CollisionNode* node) const {
    return std::any_of(_hitNodes.begin(), _hitNodes.end(),
                       [node](const engine::RefPtr<CollisionNode>& hit) { return hit.get() == node; });
}

bool GunFlameShot::canCollide(CollisionNode* node) {
    return _canHit && !hasHit(node);
}

bool GunFlameShot::didCollide(CollisionNode* node) {
    SoundManager::playRandomEffect(kFlameShotHit);
    // The reference keeps the node alive while it is listed, so its address cannot be reused by a
    // new node that hasHit() would then take for one already burnt.
    _hitNodes.emplace_back(node);
    return true;
}

void GunFlameShotGrapeShot::configure() {
    GunFlameShot::configure();
    const float radius = (startPoint - targetPoint).length();
    // Turns the linear speed into degrees per second: 30 m/s on a circle of 2.5 m radius (15.7 m
    // round) gives about 688, or 1.9 turns in the 1 s of burning. A zero radius gives no turning
    // instead of a division by zero. The base configure() must run first because it sets _speed.
    _angularSpeed = radius > 0.0f ? _speed * 360.0f / (2.0f * 3.14159265f * radius) : 0.0f;
    _invertRotation = false;
}

bool GunFlameShotGrapeShot::updateTransform(float dt) {
    const float turn = (_invertRotation ? -_angularSpeed : _angularSpeed) * dt * kDegrees;
    // Rotating the current position about the centre keeps the radius as it was at the start.
    // _elapsed is not advanced here, so _canHit holds until the flame meets the water or stops
    // burning.
    setPosition(getPosition().rotated(targetPoint, turn));
    if (isInWater()) {
        stopParticles();
        _canHit = false;
    }
    return _isBurning;
}

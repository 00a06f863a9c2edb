/*
 * Two launchers build their balls in onEnter(), pass their own damage on and add them to the
 * layer, after which each ball moves and collides by itself. A cannon ball's position is worked
 * out afresh in each step from a moving pivot, a direction and a radius. A football ball adds up a
 * velocity instead, and its list of hit nodes both switches gravity on and stops a second hit on
 * the same node.
 */
#include "world/guns/GunBalls.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/GunParts.h"
#include "world/guns/GunTable.h"

namespace {

constexpr float kDegrees = 0.017453292f;
constexpr int kBallTag = 1;
constexpr int kHitNodesReserve = 8;

// The cannon's ring below and at weapon level 5.
struct CannonRing {
    int balls;
    float stepDegrees; // clockwise from ball to ball
};
constexpr CannonRing kCannonRing = {3, 120.0f};
constexpr CannonRing kCannonRingTopLevel = {6, 60.0f};
constexpr float kCannonStartRadius = 0.25f; // m
constexpr float kCannonWidening = 6.0f;     // m/s
constexpr float kCannonTurn = 360.0f;       // degrees/s, clockwise
constexpr float kMuzzleSmoke = 0.05f;       // s of emission

// The football's fan: turns of the aim about the start, counterclockwise positive, in order.
constexpr float kFootballFan[] = {0.0f};
constexpr float kFootballFanTopLevel[] = {-15.0f, 0.0f, 15.0f};
constexpr float kFootballGravity = 30.0f; // m/s^2, after its first bounce
constexpr float kFootballSpin = 1.0f;     // s per turn

const std::vector<std::string> kCannon = {"cannonBall01.ogg", "cannonBall02.ogg", "cannonBall03.ogg"};
const std::vector<std::string> kBall = {"ball01.ogg", "ball02.ogg", "ball03.ogg"};
const std::vector<std::string> kBallHit = {"ballHit01.ogg", "ballHit02.ogg"};

} // namespace

// --- Cannon --------------------------------------------------------------------------------------

void GunCannon::onEnter() {
    Gun::onEnter();
    const CannonRing ring = gunWeaponAtTopLevel(WeaponType::Cannon) ? kCannonRingTopLevel : kCannonRing;
    const engine::Vec2 d = aimDirection();
    const float r0 = kCannonStartRadius * getPTMRatio();
    for (int i = 0; i < ring.balls; ++i) {
        // Negative angles turn clockwise, so three balls start at 0, -120 and -240 degrees from
        // the aim.
        const engine::Vec2 u =
            d.rotated(engine::Vec2(), -ring.stepDegrees * static_cast<float>(i) * kDegrees);
        const engine::Vec2 p = startPoint + u * r0;
        // The target p + d gives each ball the launcher's aim, not its own outward direction. The
        // pivots then share one velocity, which keeps the ring together as it flies.
        auto* ball = dynamic_cast<GunCannonBall*>(makeSubShot(GunType::CannonBall, p, p + d, damage));
        if (!ball) continue;
        // Must come after the ball's configure(), which puts the pivot on the ball itself with
        // radius 0. Without this call the balls would not circle the common centre.
        ball->setPivot(startPoint);
        addToLayer(ball);
    }
    if (PlayHost* host = PlayHost::of(this)) {
        if (engine::ParticleSystem* smoke =
                ParticleManager::getInstance()->createParticlesWithFile("particlesSmokeTrail.plist")) {
            host->addNodeInParticlesContainer(smoke);
            smoke->setPosition(startPoint);
            smoke->setDuration(kMuzzleSmoke);
            // Nothing here keeps the smoke, so it has to remove itself once its short emission has
            // died away.
            smoke->setAutoRemoveOnFinish(true);
        }
    }
    SoundManager::playRandomEffect(kCannon);
}

void GunCannonBall::configure() {
    const engine::Vec2 d = aimDirection();
    _velocity = d * (row().speed * getPTMRatio());
    setPosition(startPoint);
    _pivot = startPoint;
    _radial = d;
    _radius = 0.0f;
    engine::Sprite* halo = createWorldSprite("gunCannonBallHalo.png");
    halo->setBlendFunc(engine::kAdditive);
    addChild(halo, 0);
    addChild(createWorldSprite("gunCannonBall.png"), 1);
}

// Reads the ball's current position, so the ball must already be placed. For a ring ball this
// yields the launcher's u as direction and 0.25 m as radius.
void GunCannonBall::setPivot(const engine::Vec2& pivot) {
    _pivot = pivot;
    const engine::Vec2 offset = getPosition() - pivot;
    _radius = offset.length();
    _radial = offset.getNormalized();
}

bool GunCannonBall::updateTransform(float dt) {
    _pivot += _velocity * dt;
    // Placed before the turn and the widening below, so the first step still shows the starting
    // angle and radius around the moved pivot. A step of 1/60 s then turns the ball by 6 degrees
    // and widens the circle by 0.1 m for the next one.
    setPosition(_pivot + _radial * _radius);
    _radial = _radial.rotated(engine::Vec2(), -kCannonTurn * dt * kDegrees);
    _radius += kCannonWidening * getPTMRatio() * dt;
    if (isOutsideLimits()) return false;
    if (isInWater()) {
        waterHit(PlayHost::of(this));
        return false;
    }
    return true;
}

bool GunCannonBall::didCollide(CollisionNode* node) {
    bulletImpact(PlayHost::of(this), node);
    return false;
}

// --- Football ------------------------------------------------------------------------------------

void GunFootball::onEnter() {
    Gun::onEnter();
    const bool topLevel = gunWeaponAtTopLevel(WeaponType::Football);
    const float* fan = topLevel ? kFootballFanTopLevel : kFootballFan;
    // Has to match the length of the array that fan points to, since the loop below indexes it
    // without any other bound.
    const int balls = topLevel ? 3 : 1;
    for (int i = 0; i < balls; ++i) {
        // Turning the target about the start changes the direction and keeps the distance; +15
        // degrees aims counterclockwise of the original shot.
        const engine::Vec2 aim = targetPoint.rotated(startPoint, fan[i] * kDegrees);
        addToLayer(makeSubShot(GunType::FootballBall, startPoint, aim, damage));
    }
    SoundManager::playRandomEffect(kBall);
}

void GunFootballBall::configure() {
    _velocity = aimDirection() * (row().speed * getPTMRatio());
    setPosition(startPoint);
    _hitNodes.reserve(kHitNodesReserve);
    engine::Sprite* ball = createWorldSprite("gunBall.png");
    ball->setRotation(static_cast<float>(rand() % 360));
    ball->runAction(engine::RepeatForever::create(engine::RotateBy::create(kFootballSpin, 360.0f)));
    addChild(ball, 1, kBallTag);
}

bool GunFootballBall::updateTransform(float dt) {
    // A non-empty hit list doubles as the "has bounced" flag: the ball flies straight until its
    // first hit, then loses 0.5 m/s of vertical speed in each step of 1/60 s.
    if (!_hitNodes.empty()) _velocity.y -= kFootballGravity * getPTMRatio() * dt;
    setPosition(getPosition() + _velocity * dt);
    if (isOutsideLimits()) return false;
    if (isInWater()) {
        waterHit(PlayHost::of(this));
        return false;
    }
    return true;
}

// Compares by address. The list holds references to its nodes, so a listed node cannot be freed
// and its address cannot be taken by a new node, which would then be skipped by mistake.
bool GunFootballBall::canCollide(CollisionNode* node) {
    return std::none_of(_hitNodes.begin(), _hitNodes.end(),
                        [node](const engine::RefPtr<CollisionNode>& hit) { return hit.get() == node; });
}

// Adds a push away from the node's centre as strong as the current speed, rather than mirroring
// the course. A ball at (35, 0) pushed by n = (0, 1) leaves at (35, 35); one that meets n = (-1,
// 0) head-on stops and drops under gravity. Returning true keeps it in flight.
bool GunFootballBall::didCollide(CollisionNode* node) {
    const engine::Vec2 n = (getPosition() - node->getPosition()).getNormalized();
    _velocity += n * _velocity.length();
    if (PlayHost* host = PlayHost::of(this)) host->addGunHit(getPosition());
    SoundManager::playRandomEffect(kBallHit);
    // Recorded last: from here on canCollide() refuses this node and updateTransform() applies
    // gravity.
    _hitNodes.emplace_back(node);
    return true;
}

/*
 * Moves a heavy bomb and the smaller shots it scatters by adding gravity to a velocity on each
 * update, with metres turned into points by getPTMRatio(). configure() sets the velocity, spin and
 * sprite, updateTransform() returns false once the flight is over, and the bomb's didCollide()
 * creates the bomblets around the point of the hit. Each bomblet derives its own launch from
 * startPoint and targetPoint and ends in a GrapeShot where its fuse runs out. The bomb holds its
 * smoke trail from configure() until onExit() or the destructor, and the bomblets share the static
 * fuseCounter.
 */
#include "world/guns/GunClusters.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/GunParts.h"

namespace {

constexpr float kDegrees = 0.017453292f;

struct ClusterRow {
    float launchSpeed; // m/s
    float gravity;     // m/s^2
    float spinSeconds; // per turn
};
constexpr ClusterRow kBomb = {25.0f, 5.0f, 3.5f};
constexpr ClusterRow kBomblet = {0.0f, 5.0f, 0.5f};
constexpr float kBombletScale = 0.65f;
constexpr float kBombletFlight = 0.4f; // s to cover the distance to its aim
constexpr float kFuseBase = 0.4f;      // s
constexpr float kFuseStep = 0.1f;      // s per step of the counter
constexpr int kFuseSteps = 5;

// The bomblets' rings: six each, θ clockwise from straight up; the second only at level 5.
struct BombletRing {
    float firstDegrees;
    float stepDegrees;
    float distance; // m to the aim point
};
// The first ring lies at 0, 60 ... 300 degrees. The second counts backwards, 30, -30 ... -270,
// which puts its bomblets midway between those of the first.
constexpr BombletRing kRings[] = {{0.0f, 60.0f, 2.0f}, {30.0f, -60.0f, 4.0f}};
constexpr int kBombletsPerRing = 6;

const std::vector<std::string> kCluster = {"cluster01.ogg", "cluster02.ogg", "cluster03.ogg"};
const std::vector<std::string> kExplosiveHit = {"rocketLauncherHit01.ogg", "rocketLauncherHit02.ogg",
                                                "rocketLauncherHit03.ogg"};
const std::vector<std::string> kClusterGrape = {"clusterGrape01.ogg", "clusterGrape02.ogg",
                                                "clusterGrape03.ogg"};

engine::Action* spinForever(float secondsPerTurn) {
    return engine::RepeatForever::create(engine::RotateBy::create(secondsPerTurn, 360.0f));
}

} // namespace

// Carries over from bomb to bomb: six bomblets move it on by one step and twelve by two, so
// successive bombs do not start with the same fuse.
int GunClusterGrapeShot::fuseCounter = 0;

// --- Cluster bomb --------------------------------------------------------------------------------

void GunCluster::configure() {
    _velocity = aimDirection() * (kBomb.launchSpeed * getPTMRatio());
    setPosition(startPoint);
    runAction(spinForever(kBomb.spinSeconds));
    addChild(createWorldSprite("gunCluster01.png"), 0);
    if (PlayHost* host = PlayHost::of(this)) _smokeTrail = host->addSmokeTrailParticles();
    if (_smokeTrail) {
        // The trail must survive being stopped here, because onEnter() restarts it; with
        // auto-removal on, it could remove itself first.
        _smokeTrail->setAutoRemoveOnFinish(false);
        _smokeTrail->stopEmitting();
    }
}

void GunCluster::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kCluster);
    if (_smokeTrail) _smokeTrail->restart();
}

GunCluster::~GunCluster() {
    // letSmokeTrailGo() clears the reference, so this does nothing when onExit() has already run.
    letSmokeTrailGo(_smokeTrail);
}

void GunCluster::onExit() {
    letSmokeTrailGo(_smokeTrail);
    Gun::onExit();
}

bool GunCluster::updateTransform(float dt) {
    _velocity.y -= kBomb.gravity * getPTMRatio() * dt;
    setPosition(getPosition() + _velocity * dt);
    if (_smokeTrail) _smokeTrail->setPosition(getPosition());
    // The limits are tested before the water, so a bomb that has left them ends without a splash.
    if (isOutsideLimits()) return false;
    if (isInWater()) {
        if (PlayHost* host = PlayHost::of(this)) {
            host->addBigWaterImpact(getPosition().x);
            host->addBigExplosion(getPosition());
            host->playRandomWaterExplosion();
        }
        // Ending here bypasses didCollide(), so a bomb that falls into the sea scatters no
        // bomblets.
        return false;
    }
    return true;
}

bool GunCluster::didCollide(CollisionNode*) {
    const engine::Vec2 at = getPosition();
    if (PlayHost* host = PlayHost::of(this)) host->addBigExplosion(at);
    SoundManager::playRandomEffect(kExplosiveHit);
    const bool topLevel = gunWeaponAtTopLevel(WeaponType::Cluster);
    const float ptm = getPTMRatio();
    for (int r = 0; r < (topLevel ? 2 : 1); ++r) {
        const BombletRing& ring = kRings[r];
        for (int i = 0; i < kBombletsPerRing; ++i) {
            const float theta = (ring.firstDegrees + ring.stepDegrees * static_cast<float>(i)) * kDegrees;
            // Sine on x and cosine on y make the angle run clockwise from straight up: 0 degrees
            // gives (0, 1), and 60 degrees at 2 m gives about (1.73, 1) m.
            const engine::Vec2 aim =
                at + engine::Vec2(std::sin(theta), std::cos(theta)) * (ring.distance * ptm);
            addToLayer(makeSubShot(GunType::ClusterGrapeShot, at, aim, damage));
        }
    }
    return false;
}

// --- Bomblet -------------------------------------------------------------------------------------

void GunClusterGrapeShot::configure() {
    _elapsed = 0.0f;
    _gravity = kBomblet.gravity * getPTMRatio();
    _fuseTime = kFuseBase + kFuseStep * static_cast<float>(fuseCounter);
    // The fuse above used the old value: a counter of 4 gives 0.8 s and wraps to 0 here.
    fuseCounter = (fuseCounter + 1) % kFuseSteps;
    const engine::Vec2 aim = targetPoint - startPoint;
    const engine::Vec2 d = aim.getNormalized();
    const float speed = aim.length() / kBombletFlight;
    // An aim 2 m away gives 2 / 0.4 = 5 m/s. The extra 2.5 m/s upwards outweighs the pull of 5
    // m/s^2 for the first second of the ideal arc, so even the longest fuse ends above the
    // straight line to the aim.
    _velocity = engine::Vec2(d.x * speed, d.y * speed + 0.5f * _gravity);
    setPosition(startPoint);
    runAction(spinForever(kBomblet.spinSeconds));
    engine::Sprite* sprite = createWorldSprite("gunCluster01.png");
    sprite->setScale(kBombletScale);
    addChild(sprite, 0);
    if (engine::Action* loop = createLoopAnimation("gunCluster%.2d.png", 2, 0.05f)) sprite->runAction(loop);
}

bool GunClusterGrapeShot::updateTransform(float dt) {
    _velocity.y -= _gravity * dt;
    setPosition(getPosition() + _velocity * dt);
    if (isOutsideLimits()) return false;
    // The water is tested before the fuse, so a bomblet that reaches the sea in the update in
    // which its fuse would end leaves no blast.
    if (isInWater()) {
        if (PlayHost* host = PlayHost::of(this)) host->addSmallWaterImpact(getPosition().x);
        return false;
    }
    _elapsed += dt;
    if (_elapsed < _fuseTime) return true;
    const engine::Vec2 at = getPosition();
    // Start and aim are the same point because the blast does not travel.
    addToLayer(makeSubShot(GunType::GrapeShot, at, at, damage));
    SoundManager::playRandomEffect(kClusterGrape);
    return false;
}

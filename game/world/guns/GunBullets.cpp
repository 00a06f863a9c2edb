/*
 * Bullets take a direction and a speed in configure() and leave the straight flight to
 * flyStraight(), whose false result ends them; a hit draws an impact and ends them too. The side
 * that fired picks speed, sprite and sound for the pistol and the heavy machine gun. Two kinds of
 * shot create others through makeSubShot() and addToLayer(): the spread launcher on entering, and
 * a player's top-level machine-gun bullet on a hit.
 */
#include "world/guns/GunBullets.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/GunTable.h"

namespace {

constexpr int kSpriteTag = 1;
constexpr float kGhostInterval = 0.05f; // s between two afterimages of an enemy bullet
constexpr float kGhostFade = 0.6f;
constexpr uint8_t kGhostOpacity = 160;
constexpr float kDegrees = 0.017453292f; // radians per degree

const std::vector<std::string> kPistol = {"pistol01.ogg", "pistol02.ogg", "pistol03.ogg"};
const std::vector<std::string> kEnemyPistol = {"enemyPistol.ogg"};
const std::vector<std::string> kHeavyMachineGun = {"heavyMachineGun01.ogg", "heavyMachineGun02.ogg",
                                                   "heavyMachineGun03.ogg"};
const std::vector<std::string> kEnemyHeavyMachineGun = {
    "enemyHeavyMachineGun01.ogg", "enemyHeavyMachineGun02.ogg", "enemyHeavyMachineGun03.ogg"};
const std::vector<std::string> kShotgun = {"shotgun01.ogg", "shotgun02.ogg", "shotgun03.ogg"};

// Pellets of the spread gun below and at weapon level 5.
struct SpreadRow {
    int pellets;
    float stepDegrees;
};
constexpr SpreadRow kSpread = {3, 10.0f};
constexpr SpreadRow kSpreadTopLevel = {5, 7.0f};

// An unknown weapon counts as level 0, so the tests for level 5 below simply fail.
int weaponLevel(WeaponType type) {
    const WeaponConfig* weapon = WeaponConfig::getWeapon(type);
    return weapon ? weapon->level : 0;
}

// The table holds separate speeds in m/s for the two sides; the result is in points/s.
float speedOf(const GunRow& row, bool enemyShot) {
    return (enemyShot ? row.enemySpeed : row.speed) * getPTMRatio();
}

} // namespace

// --- Pistol --------------------------------------------------------------------------------------

void GunPistol::configure() {
    const engine::Vec2 d = aimDirection();
    _velocity = d * speedOf(row(), isEnemyShot);
    placeAt(startPoint, d);
    if (isEnemyShot) {
        engine::Sprite* sprite = createWorldSprite("gunPistolEnemy01.png");
        addChild(sprite, 0, kSpriteTag);
        if (engine::Action* loop = createLoopAnimation("gunPistolEnemy%.2d.png", 3, 0.075f))
            sprite->runAction(loop);
    } else {
        addChild(createWorldSprite("gunPistolBody.png"), 1, kSpriteTag);
    }
}

void GunPistol::onEnter() {
    Gun::onEnter();
    // Read on entering rather than in configure(), so the flag counts if it is set at any time
    // before that. Only the sprite grows here; the scale of the bullet node stays as it is.
    if (isOvercharged) {
        if (engine::Node* sprite = getChildByTag(kSpriteTag)) sprite->setScale(5.0f);
    }
    SoundManager::playRandomEffect(isEnemyShot ? kEnemyPistol : kPistol);
}

bool GunPistol::updateTransform(float dt) {
    if (!flyStraight(dt, _velocity)) return false;
    if (isEnemyShot) {
        _ghostTimer += dt;
        if (_ghostTimer > kGhostInterval) {
            // Reset to zero instead of reduced by the interval, so one long step leaves a single
            // afterimage: 0.2 s gives one, not four.
            _ghostTimer = 0.0f;
            leaveAfterimage();
        }
    }
    return true;
}

// Copies the animation frame showing at this moment into the particles container, not under the
// bullet, so the ghost stays where it was left while the bullet flies on. With no host, sprite or
// frame, this afterimage is skipped.
void GunPistol::leaveAfterimage() {
    PlayHost* host = PlayHost::of(this);
    auto* sprite = dynamic_cast<engine::Sprite*>(getChildByTag(kSpriteTag));
    if (!host || !sprite || !sprite->getSpriteFrame()) return;
    engine::Sprite* ghost = engine::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
    if (!ghost) return;
    ghost->setBlendFunc(engine::kAdditive);
    ghost->setOpacity(kGhostOpacity);
    ghost->setPosition(getPosition());
    ghost->setRotation(getRotation());
    host->addNodeInParticlesContainer(ghost);
    // The ghost removes itself after its 0.6 s fade; nothing else here keeps track of it.
    ghost->runAction(
        engine::Sequence::create(engine::FadeOut::create(kGhostFade), engine::RemoveSelf::create()));
}

bool GunPistol::didCollide(CollisionNode* node) {
    bulletImpact(PlayHost::of(this), node);
    return false;
}

// --- Heavy machine gun ---------------------------------------------------------------------------

bool GunHeavyMachineGun::canCreateGrapeshots() const {
    return !isEnemyShot && weaponLevel(WeaponType::HeavyMachineGun) == 5;
}

void GunHeavyMachineGun::configure() {
    engine::Vec2 d = aimDirection();
    // rand() % 100 gives 0 to 99, so the shot strays by -3 to +2.94 degrees in steps of 0.06; a
    // draw of 50 flies true.
    const float spread = static_cast<float>(rand() % 100) * 0.01f * 6.0f - 3.0f;
    d = d.rotated(engine::Vec2(), spread * kDegrees);
    _velocity = d * speedOf(row(), isEnemyShot);
    // Takes the strayed direction, so the body points along its real course and not at the target.
    placeAt(startPoint, d);
    if (isEnemyShot) {
        addChild(createWorldSprite("gunHeavyMachineGun.png"), 0);
    } else {
        engine::Sprite* trail = createWorldSprite("gunHeavyMachineGunTrail.png");
        trail->setScaleX(2.0f);
        trail->setBlendFunc(engine::kAdditive);
        addChild(trail, 0);
        addChild(createWorldSprite("gunHeavyMachineGun.png"), 1);
    }
}

void GunHeavyMachineGun::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(isEnemyShot ? kEnemyHeavyMachineGun : kHeavyMachineGun);
}

bool GunHeavyMachineGun::updateTransform(float dt) {
    return flyStraight(dt, _velocity);
}

bool GunHeavyMachineGun::didCollide(CollisionNode* node) {
    bulletImpact(PlayHost::of(this), node);
    // A virtual call: the ricochet class answers false, which ends the chain after one bounce.
    if (canCreateGrapeshots()) {
        // Clockwise from straight up.
        const float theta = static_cast<float>(rand() % 360) * kDegrees;
        const engine::Vec2 from = getPosition();
        // The point one metre away only sets a direction: theta = 90 degrees aims at +x, 180
        // straight down.
        const engine::Vec2 to = from + engine::Vec2(std::sin(theta), std::cos(theta)) * getPTMRatio();
        Gun* shot = makeSubShot(GunType::HeavyMachineGunGrapeShot, from, to, damage * 0.5f);
        if (auto* ricochet = dynamic_cast<GunHeavyMachineGunGrapeShot*>(shot)) {
            // Must follow the ricochet's configure(), which clears the avoided node. The ricochet
            // starts at the spot of the hit, so without this it could strike the same node again
            // at once.
            ricochet->avoidCollisionNode(node);
            addToLayer(ricochet);
        }
    }
    return false;
}

// Runs the full bullet set-up first, so a ricochet strays by up to 3 degrees as well. The scale
// then halves the whole node, with its trail and body.
void GunHeavyMachineGunGrapeShot::configure() {
    GunHeavyMachineGun::configure();
    _avoidedNode.reset();
    setScale(0.5f);
}

void GunHeavyMachineGunGrapeShot::onExit() {
    // Drops the reference on leaving, so a finished ricochet does not keep the node it bounced
    // from alive.
    _avoidedNode.reset();
    GunHeavyMachineGun::onExit();
}

// --- Spread gun ----------------------------------------------------------------------------------

void GunSpreadGun::onEnter() {
    Gun::onEnter();
    const SpreadRow spread = weaponLevel(WeaponType::SpreadGun) == 5 ? kSpreadTopLevel : kSpread;
    for (int i = 0; i < spread.pellets; ++i) {
        // Subtracting half the total width centres the fan on the aim: three pellets fly at -10, 0
        // and 10 degrees, five at -14, -7, 0, 7 and 14. An odd count keeps one pellet on the
        // target.
        const float angle = spread.stepDegrees * static_cast<float>(i) -
                            spread.stepDegrees * static_cast<float>(spread.pellets - 1) / 2.0f;
        const engine::Vec2 aim = targetPoint.rotated(startPoint, angle * kDegrees);
        // Each pellet carries the launcher's full damage, not a share of it, so more pellets on
        // one target add up.
        addToLayer(makeSubShot(GunType::SpreadGunCartridge, startPoint, aim, damage));
    }
    SoundManager::playRandomEffect(kShotgun);
}

void GunSpreadGunCartridge::configure() {
    const engine::Vec2 d = aimDirection();
    _velocity = d * speedOf(row(), isEnemyShot);
    placeAt(startPoint, d);
    addChild(createWorldSprite("gunCartridge.png"), 1);
}

bool GunSpreadGunCartridge::didCollide(CollisionNode* node) {
    bulletImpact(PlayHost::of(this), node);
    return false;
}

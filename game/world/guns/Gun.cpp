/*
 * Makes shots from a table with one row per gun type and carries each through its life: creation,
 * entry, sub-steps, end. A shot is built and initialised first, then added to the layer, where
 * entering reports a player's shot to the run. Each update moves it through the subclass's
 * updateTransform, then tests characters for an enemy shot or the layer's entities for a player's,
 * and finish records the result once and removes it. Player shots share one snapshot of the entity
 * layer, reused between shots while a SubStepScope is open. The remaining helpers serve the
 * subclasses' flight, impacts and sub-projectiles.
 */
#include "world/guns/Gun.h"

#include <box2d/b2_world.h>

#include <cmath>
#include <string>

#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "play/Box2DHelpers.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "world/PlayHost.h"
#include "world/guns/GunAcuaticRocket.h"
#include "world/guns/GunBalls.h"
#include "world/guns/GunBigRocket.h"
#include "world/guns/GunBomb.h"
#include "world/guns/GunBullets.h"
#include "world/guns/GunClusters.h"
#include "world/guns/GunFlames.h"
#include "world/guns/GunLasers.h"
#include "world/guns/GunPlasma.h"
#include "world/guns/GunRockets.h"
#include "world/guns/GunSharkBomb.h"
#include "world/guns/GunTable.h"

namespace {

// Gives each row a plain function pointer to its class's constructor. A failed allocation comes
// back as null, which Gun::create tests.
template <class T> Gun* make() {
    return new (std::nothrow) T();
}

using T = GunType;
// clang-format off
constexpr GunRow kGuns[] = {
    // type                        maker                                     body                 circle  speed enemy whisper sea
    {T::Pistol,                   make<GunPistol>,                          "gunPistolBody",      0.0f, 45.0f,  5.0f, false, true},
    {T::HeavyMachineGun,          make<GunHeavyMachineGun>,                 "gunHeavyMachineGun", 0.0f, 50.0f, 50.0f, true,  true},
    {T::HeavyMachineGunGrapeShot, make<GunHeavyMachineGunGrapeShot>,        "gunHeavyMachineGun", 0.0f, 50.0f, 50.0f, false, true},
    {T::Bomb,                     make<GunBomb>,                            "gunBombBody",        0.0f, 10.0f, 10.0f, false, true},
    {T::SharkBomb,                make<GunSharkBomb>,                       "gunSharkBomb",       0.0f, 10.0f, 10.0f, false, true},
    {T::Rocket,                   make<GunRocket>,                          "gunRocketRocket",    0.0f, 35.0f, 35.0f, false, true},
    {T::BigRocket,                make<GunBigRocket>,                       "gunBigRocket",       0.0f, 25.0f, 25.0f, false, false},
    {T::FlameShot,                make<GunFlameShot>,                       nullptr,              1.0f, 30.0f, 30.0f, false, true},
    {T::FlameShotGrapeShot,       make<GunFlameShotGrapeShot>,              nullptr,              1.0f, 30.0f, 30.0f, false, true},
    {T::FlameShotHippo,           make<GunFlameShotHippo>,                  nullptr,              1.0f, 30.0f, 30.0f, false, true},
    {T::SpreadGun,                make<GunSpreadGun>,                       nullptr,              0.0f,  0.0f,  0.0f, false, true},
    {T::SpreadGunCartridge,       make<GunSpreadGunCartridge>,              "gunCartridge",       0.0f, 45.0f, 45.0f, true,  true},
    {T::NoProjectile,             nullptr,                                  nullptr,              0.0f,  0.0f,  0.0f, false, true},
    {T::GrapeShot,                make<GunGrapeShot>,                       nullptr,              5.0f,  0.0f,  0.0f, false, true},
    {T::AcuaticRocket,            make<GunAcuaticRocket>,                   "gunTorpedo",         0.0f, 20.0f, 20.0f, false, false},
    {T::Laser,                    make<GunLaser>,                           "gunLaser",           0.0f, 45.0f, 45.0f, false, true},
    {T::Cluster,                  make<GunCluster>,                         "gunClusterBody",     0.0f, 25.0f, 25.0f, false, true},
    {T::ClusterGrapeShot,         make<GunClusterGrapeShot>,                "gunClusterBody",     0.0f, 10.0f, 10.0f, false, true},
    {T::HomingMissile,            make<GunHomingMissile>,                   "gunHomingMissile",   0.0f, 30.0f, 30.0f, false, true},
    {T::Plasma,                   make<GunPlasma>,                          "gunPlasma",          0.0f, 38.0f, 38.0f, false, true},
    {T::Cannon,                   make<GunCannon>,                          nullptr,              0.0f,  0.0f,  0.0f, false, true},
    {T::CannonBall,               make<GunCannonBall>,                      "gunCannonBall",      0.0f, 30.0f, 30.0f, false, true},
    {T::Football,                 make<GunFootball>,                        nullptr,              0.0f,  0.0f,  0.0f, false, true},
    {T::FootballBall,             make<GunFootballBall>,                    "gunBall",            0.0f, 35.0f, 35.0f, false, true},
    {T::RedLaser,                 make<GunRedLaser>,                        "gunLaser",           0.0f, 45.0f, 45.0f, false, true},
    {T::RedLaserBike,             make<GunRedLaserBike>,                    "gunLaser",           0.0f, 45.0f, 45.0f, false, true},
};
// clang-format on
constexpr int kGunCount = static_cast<int>(sizeof(kGuns) / sizeof(kGuns[0]));
// This catches a missing or extra row, rowsInOrder a swapped one. Either stops the build.
static_assert(kGunCount == 26, "one row per GunType 1..26");

// findGunRow indexes by type value without comparing the row's type, so a row out of place would
// silently give a shot another type's class, body and speed.
constexpr bool rowsInOrder() {
    for (int i = 0; i < kGunCount; ++i) {
        if (static_cast<int>(kGuns[i].type) != i + 1) return false;
    }
    return true;
}
static_assert(rowsInOrder(), "row i is GunType i + 1");

const std::vector<std::string> kWhisper = {"whisper01.ogg", "whisper02.ogg", "whisper03.ogg"};
const std::vector<std::string> kWaterHit = {"waterSplashSmall01.ogg", "waterSplashSmall02.ogg",
                                            "waterSplashSmall03.ogg"};
const std::vector<std::string> kHitWood = {"pistolHitWood01.ogg", "pistolHitWood02.ogg",
                                           "pistolHitWood03.ogg"};
const std::vector<std::string> kHitMetal = {"pistolHitMetal01.ogg", "pistolHitMetal02.ogg",
                                            "pistolHitMetal03.ogg"};
const std::vector<std::string> kHitFlesh = {"pistolHitFlesh01.ogg", "pistolHitFlesh02.ogg",
                                            "pistolHitFlesh03.ogg"};

// The entity layer's children for one shot's hit test. One list serves every shot: the storage
// is kept between sub-steps, so the loop allocates nothing once it has grown to the layer's size.
// A test that starts while another runs (a hit that updates a shot) takes a list of its own.
// Within a sub-step (Gun::SubStepScope) the list is kept from one shot to the next while the
// layer's children stay the same (its children stamp unchanged) and no hit came, so the busiest
// frame's many shots do not each hold and let go of every entity, nor compare the lists.
struct EntitySnapshot {
    // These references keep every entity alive through the walk, even one that a hit removes from
    // the layer. The plain pointers in targets are valid only as long as they are held.
    std::vector<engine::RefPtr<GameEntity>> entities;
    // Those of `entities`, in their order, that may answer a shot: the others let every shot
    // pass through (GameEntity::letsShotsPass), and their tests would all answer no.
    std::vector<GameEntity*> targets;
    const engine::Node* layer = nullptr; // whose children `entities` are, while kept
    uint64_t stamp = 0;                  // the layer's children stamp when they were taken
    // Set for the length of a walk. A nested test that reused the list would clear it under the
    // outer loop.
    bool inUse = false;

    // A cleared snapshot has a null layer, so it matches no real one and the next test fills it
    // again.
    bool holdsChildrenOf(const engine::Node* of) const {
        return layer == of && stamp == of->getChildrenStamp();
    }
    // Both lists go together, since targets points into what entities holds. The vectors keep
    // their capacity.
    void clear() {
        entities.clear();
        targets.clear();
        layer = nullptr;
        stamp = 0;
    }
};
EntitySnapshot& sharedSnapshot() {
    static EntitySnapshot snapshot;
    return snapshot;
}
// A depth rather than a flag, so that closing an inner scope does not end the sharing of the outer
// one.
int sSubStepScopes = 0;

} // namespace

// Raised before use, so the first shot gets id 1 and 0 stays the value of a shot not initialised.
int Gun::shotCounter = 0;

// Type 1 is row 0 and type 26 is row 25; 0 and 27 give null. NoProjectile has a row but no maker,
// so callers test make as well.
const GunRow* findGunRow(GunType type) {
    const int value = static_cast<int>(type);
    if (value < 1 || value > kGunCount) return nullptr;
    return &kGuns[value - 1];
}

Gun* Gun::create(GunType type) {
    const GunRow* row = findGunRow(type);
    if (!row || !row->make) return nullptr;
    Gun* gun = row->make();
    if (!gun) return nullptr;
    gun->gunType = type; // its body is made from the row during init
    gun->autorelease();
    return gun;
}

// The target's collision centre is read once, here. An entity that moves later must be followed
// through targetEntity, as targetPoint stays put. With no target the point is the start itself,
// which leaves no direction to aim in.
Gun* Gun::create(GunType type, const engine::Vec2& start, GameEntity* target, bool enemyShot,
                 GameEntityType shooter) {
    Gun* gun = create(type);
    if (gun)
        gun->init(type, start, target, target ? target->getCollisionCenterPosition() : start, enemyShot,
                  shooter);
    return gun;
}

Gun* Gun::create(GunType type, const engine::Vec2& start, const engine::Vec2& target, bool enemyShot,
                 GameEntityType shooter) {
    Gun* gun = create(type);
    if (gun) gun->init(type, start, nullptr, target, enemyShot, shooter);
    return gun;
}

bool Gun::init(GunType type, const engine::Vec2& start, GameEntity* target, const engine::Vec2& point,
               bool enemyShot, GameEntityType shooter) {
    // Comes before GameEntity::init because the body made there is looked up by type.
    gunType = type;
    if (!GameEntity::init()) return false;
    setIdentity(GameEntityType::Gun);
    damage = 1.0f;
    isOvercharged = false;
    missed = true;
    // Every shot takes a number, sub-projectiles included. makeSubShot then replaces theirs with
    // the parent's id, so the ids in the records can have gaps.
    shotId = ++shotCounter;
    startPoint = start;
    targetEntity = target;
    targetPoint = point;
    isEnemyShot = enemyShot;
    shooterType = shooter;
    // Runs last so that the subclass can read the start, target, side and shooter. Damage or an id
    // set by the maker after create is not visible to it yet.
    configure();
    return true;
}

// Falls back to the first row, the pistol's, for a type without one, so the reference is valid
// even while gunType is None.
const GunRow& Gun::row() const {
    const GunRow* found = findGunRow(gunType);
    return found ? *found : kGuns[0];
}

// The named shape wins over the circle, and a row with neither gets an empty body. Without a
// collision world that last case sets no body.
void Gun::createBodyFromRow() {
    const GunRow& r = row();
    if (r.bodyShape) {
        createBodyWithShape(r.bodyShape);
    } else if (r.circleSide > 0.0f) {
        engine::Node* square = engine::Node::create();
        // The row gives metres: 1.0 for FlameShot makes a square getPTMRatio() points wide, 5.0
        // for GrapeShot five times that.
        const float side = r.circleSide * getPTMRatio();
        square->setContentSize(engine::Size(side, side));
        createCircleBody(square);
    } else if (b2World* world = getb2World()) {
        const b2BodyDef def = getDefaultBodyDef();
        setBody(world->CreateBody(&def)); // a launcher: a body without fixtures, never hit
    }
}

// The id is reported at this moment, so a sub-projectile must carry its parent's id before it is
// added. Pellets of one pull each report the same id.
void Gun::onEnter() {
    GameEntity::onEnter();
    if (isEnemyShot) return;
    if (GameState* state = getGameState()) state->didFireShot(shotId);
}

void Gun::update(float dt) {
    // A shot can be updated again after it ended, for example by a loop that still holds it.
    // Without this test its hit or miss would be counted twice.
    if (_finished) return;
    PlayHost* host = PlayHost::of(this);
    // Moving comes first, so hits are tested at the new place. A shot that leaves the limits or
    // ends at the sea in this step is not tested for hits any more.
    bool going = updateTransform(dt);
    // An enemy shot without a host has no characters to test and simply flies on.
    if (going) going = isEnemyShot ? (!host || testCharacters(host)) : testEntities();
    if (!going) finish();
}

// Returns false when a hit ends the shot. If didCollide returns true the loop goes on, so one shot
// can hit several characters in the same sub-step.
bool Gun::testCharacters(PlayHost* host) {
    const int count = host->getCharacterCount();
    for (int i = 0; i < count; ++i) {
        CollisionNode* character = host->getCharacter(i);
        // canCollide is asked before the host's collision test, so a character the subclass rules
        // out is never tested.
        if (!character || !canCollide(character) || !host->checkCharacterCollisionWithGun(i, this)) continue;
        missed = false;
        if (!didCollide(character)) return false;
    }
    return true;
}

// Walks a fixed list instead of the layer's children, because a hit may add or remove entities.
// One added during the walk is not tested until the list is next filled, and one removed by an
// earlier hit is still reached.
bool Gun::testEntities() {
    engine::Node* layer = getParent();
    if (!layer) return true;
    EntitySnapshot& shared = sharedSnapshot();
    EntitySnapshot own;
    EntitySnapshot& snapshot = shared.inUse ? own : shared;
    // Only the shared list inside an open scope may outlive this call. A nested test's own list,
    // or any list outside a scope, is emptied at the end.
    const bool kept = &snapshot == &shared && sSubStepScopes > 0;
    snapshot.inUse = true;
    if (!kept || !snapshot.holdsChildrenOf(layer)) {
        snapshot.clear();
        // The entity layer holds play objects only (GameLayer::addEntity).
        for (engine::Node* child : layer->getChildren()) {
            auto* entity = static_cast<GameEntity*>(child);
            snapshot.entities.emplace_back(entity);
            if (!entity->letsShotsPass()) snapshot.targets.push_back(entity);
        }
        snapshot.layer = layer;
        // The stamp changes when the layer's children do, which makes the next shot fill the list
        // anew.
        snapshot.stamp = layer->getChildrenStamp();
    }
    bool going = true, hit = false;
    // updateTransform has just moved the shot, and mayTouchPlaced below compares boxes placed
    // beforehand.
    placeBoxesNow();
    for (GameEntity* entity : snapshot.targets) {
        // The shot is itself a child of the layer and can be among the targets.
        if (entity == this) continue;
        // Most targets are far from most shots: their boxes settle it without the virtual tests.
        if (entity->missesShotsQuietly() && !entity->mayTouchPlaced(this)) continue;
        const bool touched = canCollide(entity) && entity->checkGunCollision(this);
        placeBoxesNow(); // the tests may have moved the shot
        if (!touched) continue;
        missed = false;
        hit = true;
        if (!didCollide(entity)) {
            going = false;
            break;
        }
        // A hit that lets the shot go on may have moved or turned it, as a ricochet does, so the
        // next target needs fresh boxes.
        placeBoxesNow();
    }
    // The commit point: what the hits removed is released here, after the walk.
    if (hit || !kept) snapshot.clear();
    // Reset after the clear: a hit test set off by releasing an entity still sees the list in use
    // and takes its own.
    snapshot.inUse = false;
    return going;
}

Gun::SubStepScope::SubStepScope() {
    ++sSubStepScopes;
}

// Only the outermost scope's end lets go of the entities, so the snapshot does not keep removed
// ones alive past the sub-step.
Gun::SubStepScope::~SubStepScope() {
    EntitySnapshot& shared = sharedSnapshot();
    if (--sSubStepScopes == 0 && !shared.inUse) shared.clear();
}

// Each shot adds one to the hit or miss counts, sub-projectiles included, while didFinishShot gets
// the pull's shared id. Enemy shots have counts but no record by id.
void Gun::finish() {
    _finished = true;
    if (GameState* state = getGameState()) {
        if (isEnemyShot) {
            ++(missed ? state->enemyShotMisses : state->enemyShotHits);
        } else {
            ++(missed ? state->playerShotMisses : state->playerShotHits);
            state->didFinishShot(shotId, !missed);
        }
    }
    // Last, because leaving the parent may drop the last reference to this shot, after which its
    // members must not be read.
    removeFromParent();
}

// A 1000 × 600 window gives x from -100 to 1100 and y from -60 to 660, so a shot is out of sight
// for a while before it ends.
engine::Rect Gun::getRectLimits() {
    const engine::Size size = engine::Director::getInstance()->getWindowSize();
    return engine::Rect(-0.1f * size.width, -0.1f * size.height, 1.2f * size.width, 1.2f * size.height);
}

void Gun::playWhisperSound() {
    SoundManager::playRandomEffect(kWhisper);
}

bool Gun::isOutsideLimits() const {
    const engine::Vec2 p = getPosition();
    // Tested before the rectangle, so a NaN or infinite position ends the shot in flyStraight and
    // never gets to the sea lookup.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
    return !getRectLimits().containsPoint(p);
}

bool Gun::isInWater() const {
    const SeaLayer* sea = getSeaLayer();
    if (!sea) return false;
    const engine::Vec2 p = getPosition();
    return p.y <= sea->getSeaHeightWithX(p.x);
}

// A null node counts as material None, which shares the default branch with flesh. Without a host
// the hit is not drawn, but the sound still plays.
void Gun::bulletImpact(PlayHost* host, CollisionNode* node) {
    if (host) host->addGunHit(getPosition());
    const CollisionMaterial material = node ? node->getMaterial() : CollisionMaterial::None;
    switch (material) {
    case CollisionMaterial::Wood:
        SoundManager::playRandomEffect(kHitWood);
        break;
    case CollisionMaterial::Metal:
        SoundManager::playRandomEffect(kHitMetal);
        break;
    default:
        SoundManager::playRandomEffect(kHitFlesh);
        break;
    }
}

// Without a host there is neither splash nor sound.
void Gun::waterHit(PlayHost* host) {
    if (!host) return;
    host->addSmallWaterImpact(getPosition().x);
    host->playRandomWaterHit();
}

// Degrees with the sign turned round: a direction straight up, (0, 1), gives -90 and one to the
// right gives 0. A zero direction has no angle, so the rotation is left as it was.
void Gun::placeAt(const engine::Vec2& position, const engine::Vec2& direction) {
    setPosition(position);
    if (direction.x != 0.0f || direction.y != 0.0f)
        setRotation(-std::atan2(direction.y, direction.x) * 57.29578f);
}

// The result is not on the layer yet, and the id must be in place before addToLayer, since
// entering reports it. isOvercharged is not passed on: the new shot starts with false.
Gun* Gun::makeSubShot(GunType type, const engine::Vec2& start, const engine::Vec2& target, float shotDamage) {
    Gun* shot = Gun::create(type, start, target, isEnemyShot, shooterType);
    if (!shot) return nullptr;
    shot->shotId = shotId;
    shot->damage = shotDamage;
    return shot;
}

void Gun::addToLayer(Gun* shot) {
    PlayHost::addEntityBeside(this, shot);
}

// The order matters: the limits also catch positions that are not finite, which isInWater must not
// receive. The body's size is not considered, only the node's position.
bool Gun::flyStraight(float dt, const engine::Vec2& velocity) {
    setPosition(getPosition() + velocity * dt);
    if (isOutsideLimits()) {
        if (row().whisperOnLeaving) playWhisperSound();
        return false;
    }
    // BigRocket and AcuaticRocket have endsAtSea false, so they can fly or start under water.
    if (row().endsAtSea && isInWater()) {
        waterHit(PlayHost::of(this));
        return false;
    }
    return true;
}

// A start of (0, 0) and a target of (30, 40) give (0.6, 0.8). Multiplied by a speed, this is the
// velocity flyStraight takes.
engine::Vec2 Gun::aimDirection() const {
    engine::Vec2 d = targetPoint - startPoint;
    d.normalize();
    return d;
}

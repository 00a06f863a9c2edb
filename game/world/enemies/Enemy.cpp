/*
 * Gives the enemies their shared life cycle: starting figures from one table, damage, rewards and
 * the ways out. A shot enters through checkGunCollision, which lowers life and at zero hands over
 * to shotDown for the drop, the points and the kill record. destroy records a kill with no gun and
 * pays nothing, while dodge records an escape and shows no death effect. These three write their
 * record to the run's GameState before the node leaves its parent, since removal can release the
 * enemy.
 */
#include "world/enemies/Enemy.h"

#include <algorithm>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/Dodge.h"
#include "play/GameState.h"
#include "play/Kill.h"
#include "play/effects/Sfx.h"
#include "world/PlayHost.h"
#include "world/WorldSprites.h"
#include "world/guns/Gun.h"

namespace {

using E = GameEntityType;
using M = CollisionMaterial;
using G = GunType;
// clang-format off
constexpr EnemyRow kEnemies[] = {
    // type                 life coins points material   body shape               bitten fires
    {E::EnemyHelicopter,    130,  8,   200,   M::Metal,  "enemyHelicopterBody",   false, G::HeavyMachineGun},
    {E::EnemyBoat,           65,  3,   100,   M::Flesh,  "enemyBoatBody",         true,  G::Bomb},
    {E::EnemyParachutist,    32,  1,    50,   M::Flesh,  "enemyParachutistBody",  true,  G::Pistol},
    {E::EnemyJetpack,        32,  2,    50,   M::Flesh,  "enemyJetpackBody",      true,  G::Pistol},
    {E::EnemyBomber,        130,  8,   200,   M::Metal,  "enemyBomberBody",       false, G::SharkBomb},
    {E::EnemySubmarine,      10,  0,   500,   M::Metal,  "enemySubmarineBody",    true,  G::BigRocket},
    {E::EnemyMine,           50,  3,    50,   M::Metal,  "enemyMineBody",         false, G::None},
};
// clang-format on
static_assert(sizeof(kEnemies) / sizeof(kEnemies[0]) == 7, "one row per enemy kind 1..7");

constexpr float kFlashTime = 0.05f;    // s each way
constexpr float kCrossHairTime = 0.5f; // s from the mark to the destruction
constexpr float kCrossHairScale = 10.0f;

// Without a host the kill counts as made outside bullet time.
bool isBulletTime(const CollisionNode* node) {
    const PlayHost* host = PlayHost::of(node);
    return host && host->isBulletTimeEnabled();
}

} // namespace

// Rows are found by position, kind minus 1, so the table must keep the order of the enum values:
// the boat, kind 2, reads row 1.
const EnemyRow* Enemy::findRow(GameEntityType type) {
    const int value = static_cast<int>(type);
    if (value < 1 || value > 7) return nullptr;
    return &kEnemies[value - 1];
}

bool Enemy::init() {
    if (!GameEntity::init()) return false;
    _missesShotsQuietly = true; // checkGunCollision tests the shape before it does anything
    life = 1;
    hitOnlyByPistol = true;
    coins = 0;
    points = 0;
    // The red flash tints this node, and only cascading carries the colour on to the child
    // sprites.
    setCascadeColorEnabled(true);
    return true;
}

void Enemy::setBaseValues(GameEntityType type) {
    const EnemyRow* row = findRow(type);
    if (!row) return;
    life = row->life;
    coins = row->coins;
    points = row->points;
    _material = row->material;
}

// A fraction of damage costs a whole point: life 130 less 0.5 gives 129, and life 1 less 0.5 gives
// 0, a kill.
int Enemy::lifeAfterHit(int life, float damage) {
    return static_cast<int>(static_cast<float>(life) - damage);
}

// The combo adds at most twice the enemy's own coins. With 8 coins, combo 5 and 12 coins on screen
// the total is 13, so 2 bills and 3 loose coins, cut to 2 because only 2 places are left. Bills
// are not limited, and the outer max keeps a crowded screen from giving a negative count.
Enemy::Drop Enemy::computeDrop(int enemyCoins, int combo, int coinsOnScreen) {
    const int total = enemyCoins + static_cast<int>(std::min(2.0f * static_cast<float>(enemyCoins),
                                                             static_cast<float>(combo)));
    const int bills = total / kCoinsPerBill;
    const int loose = std::min(total - kCoinsPerBill * bills, kMaxCoinsOnScreen - coinsOnScreen);
    return {std::max(loose, 0), bills};
}

bool Enemy::checkGunCollision(Gun* gun) {
    if (!gun || !_alive) return false;
    if (!canBeShotWithGunType(gun->gunType)) return false;
    if (!checkCollision(gun)) return false;
    // Runs after the overlap test, so a miss does not clear the flag, and before the kill, so the
    // last shot counts too.
    if (!gun->isEnemyShot && gun->gunType != GunType::Pistol) hitOnlyByPistol = false;
    life = lifeAfterHit(life, gun->damage);
    if (life > 0) {
        // A hit during a running flash only costs life; a second tint would compete with the
        // first.
        if (!getActionByTag(kRedFlashTag)) {
            engine::Action* flash =
                runAction(engine::Sequence::create(engine::TintTo::create(kFlashTime, 255, 0, 0),
                                                   engine::TintTo::create(kFlashTime, 255, 255, 255)));
            flash->setTag(kRedFlashTag);
        }
        return true;
    }
    shotDown(gun);
    return true;
}

// Coins on screen are counted before any are added, so the new ones do not shorten their own drop.
void Enemy::dropRewards() {
    GameState* state = getGameState();
    int coinsOnScreen = 0;
    if (engine::Node* layer = getParent()) {
        // The entity layer holds play objects only (GameLayer::addEntity).
        for (engine::Node* child : layer->getChildren()) {
            if (static_cast<const GameEntity*>(child)->getType() == GameEntityType::Coin) ++coinsOnScreen;
        }
    }
    const Drop drop = computeDrop(coins, state ? state->getCombo() : 0, coinsOnScreen);
    const engine::Vec2 at = getPosition();
    for (int i = 0; i < drop.coins; ++i) {
        if (GameEntity* coin = GameEntity::create(GameEntityType::Coin)) {
            coin->setPosition(at);
            PlayHost::addEntityBeside(this, coin);
        }
    }
    for (int i = 0; i < drop.bills; ++i) {
        if (GameEntity* bill = GameEntity::create(GameEntityType::Bill)) {
            bill->setPosition(at);
            PlayHost::addEntityBeside(this, bill);
        }
    }
}

// The drop comes first because it needs the parent layer, and the combo is read before this kill
// is recorded.
void Enemy::shotDown(Gun* gun) {
    dropRewards();
    GameState* state = getGameState();
    if (state) state->points += points;
    // From here checkGunCollision refuses further shots at this enemy.
    _alive = false;
    if (state && !gun->isEnemyShot) {
        state->didKillWithShot(gun->shotId);
        if (_type == GameEntityType::EnemyHelicopter && hitOnlyByPistol) ++state->helicoptersPistolOnly;
    }
    if (state) state->addKill(Kill{_type, gun->gunType, getPosition(), isBulletTime(this)});
    willBeDestroyed();
    removeFromParent();
}

void Enemy::destroy() {
    GameState* state = getGameState();
    _alive = false;
    if (state) state->addKill(Kill{_type, GunType::None, getPosition(), isBulletTime(this)});
    willBeDestroyed();
    removeFromParent();
}

void Enemy::targetAndDestroy() {
    // The tagged countdown on the enemy serves as the mark, so a second call cannot start another.
    if (getActionByTag(kCrossHairTag)) return;
    engine::Sprite* crossHair = createWorldSprite("enemyMineCrossHair.png");
    crossHair->setBlendFunc(engine::kAdditive);
    crossHair->setScale(kCrossHairScale);
    addChild(crossHair, 100);
    crossHair->runAction(engine::ScaleTo::create(kCrossHairTime, 1.0f));
    engine::Action* countdown = runAction(
        engine::Sequence::create(engine::DelayTime::create(kCrossHairTime), engine::CallFunc::create([this] {
                                     // Counted before destroy, which may release the enemy.
                                     if (_type == GameEntityType::EnemyMine) {
                                         if (GameState* state = getGameState()) ++state->minesCrushed;
                                     }
                                     destroy();
                                 })));
    countdown->setTag(kCrossHairTag);
}

void Enemy::removeFromParentAfterFime(float seconds) {
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds), engine::RemoveSelf::create()));
}

void Enemy::dodge() {
    if (GameState* state = getGameState()) state->addDodge(Dodge{_type});
    removeFromParent();
}

// The flag belongs to the run and not to this enemy, so later enemies of the kind stay quiet as
// well.
bool Enemy::checkFirstTouch(bool& touchedFlag) {
    if (touchedFlag) return false;
    PlayHost* host = PlayHost::of(this);
    CollisionNode* first = host && host->getCharacterCount() > 0 ? host->getCharacter(0) : nullptr;
    if (!first || !checkCollision(first)) return false;
    touchedFlag = true;
    if (engine::Sprite* halo = Sfx::createBigHalo()) {
        halo->setPosition(getPosition());
        host->addNodeInParticlesContainer(halo);
    }
    SoundManager::playEffect("enemyTouched.ogg");
    return true;
}

Gun* Enemy::fire(GunType type, const engine::Vec2& start, const engine::Vec2& target) {
    Gun* shot = Gun::create(type, start, target, true, _type);
    PlayHost::addEntityBeside(this, shot);
    return shot;
}

// The character's automatic fire: the shoot range and the targets in it, the nearest target, the
// fire interval with the muzzle above the sea, the shot with its damage and ammunition, the
// pistol's overcharge, the bullet time of a shot buoy, and the mine crusher.

#include "catalogue/WeaponConfig.h"
#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "hud/GUILayer.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/Avatar.h"
#include "player/Character.h"
#include "player/Vehicle.h"
#include "rewards/Achievement.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"

namespace {
constexpr float kShootRangeShare = 0.75f; // of the height above the sea's rest level
constexpr float kSniperRange = 1.3f;
// The square root of this is about 3162 points; a target farther away than that would never be
// picked.
constexpr float kNoTarget = 9999999.0f; // squared points: any target in range is nearer
constexpr float kBulletTimeFireFactor = 0.5f;
constexpr float kBuoyBulletTime = 0.5f; // s, scaled by the bullet time itself
constexpr float kOverchargeDamage = 3.0f;
constexpr float kOverchargeStartScale = 8.0f;
constexpr float kOverchargeScale = 2.0f;
constexpr float kOverchargeGrow = 0.3f; // s

// Maps the player number to his slot in the ammunition array; every number other than 1 lands in
// slot 1.
int playerIndex(int player) {
    return player == 1 ? 0 : 1;
}

// Empties a list the fire reuses every sub-step: Vector::clear gives its storage back, popping
// keeps it.
void emptyKeepingStorage(engine::Vector<GameEntity*>& list) {
    while (!list.empty())
        list.popBack();
}
} // namespace

// With a layer 320 high and the sea at rest at 80, this gives (320 - 80) x 0.75 = 180, or 234 with
// the sniper gadget. Without a play layer the range is 0, which no target can be strictly within.
float Character::getShootRange() const {
    const GameLayer* layer = getGameLayer();
    if (!layer) return 0.0f;
    float range = (layer->getContentSize().height - SeaLayer::getDefaultHeight()) * kShootRangeShare;
    const GameState* state = getGameState();
    if (state && state->isGadgetEnabled(GadgetType::Sniper)) range *= kSniperRange;
    return range;
}

engine::Vector<GameEntity*> Character::getEntitiesInShootRange() const {
    engine::Vector<GameEntity*> entities;
    collectEntitiesInShootRange(entities);
    return entities;
}

// The list is emptied before the early return, so a missing layer or weapon leaves no targets from
// an earlier call. The cast below relies on the entity layer holding only GameEntity children.
void Character::collectEntitiesInShootRange(engine::Vector<GameEntity*>& out) const {
    emptyKeepingStorage(out);
    const GameLayer* layer = getGameLayer();
    const GameState* state = getGameState();
    const WeaponConfig* weapon = state ? state->getWeapon(_player) : nullptr;
    if (!layer || !weapon || !layer->getEntityLayer()) return;
    const engine::Size size = layer->getContentSize();
    const float range = getShootRange();
    const float rangeSquared = range * range;
    const engine::Vec2& here = getPosition();
    for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
        auto* entity = static_cast<GameEntity*>(child);
        if (!entity->isAlive() || !entity->canBeShotWithGunType(weapon->gunType)) continue;
        const engine::Vec2& p = entity->getPosition();
        // Tests the entity's position, not its extent; a point exactly on the layer's edge still
        // counts.
        if (p.x < 0.0f || p.y < 0.0f || p.x > size.width || p.y > size.height) continue;
        if (p.distanceSquared(here) < rangeSquared) out.pushBack(entity);
    }
}

void Character::updateGadgetsAndFire(float dt) {
    GameState* state = getGameState();
    GameLayer* layer = getGameLayer();
    if (!state || !layer || !layer->getEntityLayer()) return;

    if (state->isGadgetEnabled(GadgetType::Crusher)) {
        const float right = layer->getMaxLimitGamePositionX();
        _targets.clear();
        for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
            auto* entity = static_cast<GameEntity*>(child);
            if (entity->isEnemy() && entity->getType() == GameEntityType::EnemyMine && entity->isAlive() &&
                entity->getPositionX() < right)
                _targets.pushBack(entity);
        }
        // The mines are destroyed from the held list, after the walk over the children has ended,
        // so changes to the entity layer made here cannot disturb that walk.
        for (GameEntity* mine : _targets)
            static_cast<Enemy*>(mine)->targetAndDestroy();
        emptyKeepingStorage(_targets);
    }

    // Leaving before the timer advances freezes it, so the overcharge stops building too. The
    // crusher above still works, and the tutorial overrides this gadget.
    if (!state->tutorial && state->isGadgetEnabled(GadgetType::DontShoot)) return;
    // The time also runs without a target, so one that comes into range after a long pause is shot
    // at once.
    _fireTimer += dt;

    collectEntitiesInShootRange(_targets);
    GameEntity* target = nullptr;
    float best = kNoTarget;
    const engine::Vec2& here = getPosition();
    for (GameEntity* entity : _targets) {
        const float d = entity->getPosition().distanceSquared(here);
        // With the strict comparison, the earlier of two equally distant targets in the entity
        // layer's order wins.
        if (d < best) {
            best = d;
            target = entity;
        }
    }
    const WeaponConfig* weapon = state->getWeapon(_player);
    Avatar* rider = getAvatar();
    if (target && weapon && rider) {
        const float factor = layer->isBulletTimeEnabled() ? kBulletTimeFireFactor : 1.0f;
        // For example, a fire rate of 0.4 s with a bonus of 0.25 gives 0.3 s, and 0.15 s in bullet
        // time.
        const float interval = factor * weapon->getFireRate() * (1.0f - state->fireRateBonus);
        bool fired = false;
        if (_fireTimer >= interval) {
            const engine::Vec2 muzzle = convertToWorldSpace(rider->getGunStartPosition());
            const SeaLayer* sea = getSeaLayer();
            // While the muzzle is under water the timer is not reset, so a due shot goes off in
            // the first sub-step with a target and the muzzle above the surface.
            if (!sea || muzzle.y > sea->getSeaHeightWithX(muzzle.x)) {
                shoot(target);
                fired = true;
                // Set to zero rather than reduced by the interval: the excess is dropped and one
                // call fires at most once.
                _fireTimer = 0.0f;
                // Bullet time starts when the shot is fired, not when it hits. One already running
                // is left alone, so this shot does not schedule an early end to it.
                if (target->getType() == GameEntityType::Buoy && !layer->isBulletTimeEnabled()) {
                    layer->enableBulletTime(true);
                    layer->runAction(engine::Sequence::create(
                        engine::DelayTime::create(kBuoyBulletTime),
                        engine::CallFunc::create([layer] { layer->enableBulletTime(false); })));
                }
            }
        }
        // In each sub-step without a shot the rider and mount keep aiming at the nearest target;
        // shoot() plays their fire animations instead.
        if (!fired) {
            rider->runAnimationAim(target);
            if (Vehicle* mount = getVehicle()) mount->runAnimationAim(target);
        }
    }
    // Releases the targets now, so the character does not hold them until the next sub-step.
    emptyKeepingStorage(_targets);
}

void Character::shoot(GameEntity* target) {
    GameState* state = getGameState();
    GameLayer* layer = getGameLayer();
    Avatar* rider = getAvatar();
    const WeaponConfig* weapon = state ? state->getWeapon(_player) : nullptr;
    if (!state || !layer || !rider || !weapon || !target) return;

    rider->runAnimationFire(target);
    if (Vehicle* mount = getVehicle()) mount->runAnimationFire(target);
    const engine::Vec2 start = convertToWorldSpace(rider->getGunStartPosition());
    if (Gun* shot = Gun::create(weapon->gunType, start, target, false, GameEntityType::None)) {
        // A fire power of 10 with a bonus of 0.5 does 15 damage, or 45 when overcharged.
        shot->damage = (1.0f + state->powerBonus) * static_cast<float>(weapon->getFirePower());
        // The glow's visibility is the overcharge flag. It stays set during the shot, and
        // updateOvercharge hides it once the fire timer has been reset.
        const engine::Node* glow = getChildByTag(kOverchargeTag);
        if (glow && glow->isVisible()) {
            shot->isOvercharged = true;
            shot->damage *= kOverchargeDamage;
            SoundManager::playEffect("pistolOvercharge.ogg");
        }
        layer->addEntity(shot);
    }

    int& ammo = state->ammo[playerIndex(_player)];
    // A count of -1 is never reduced, so it lasts forever. The shot that takes the count from 1 to
    // 0 still uses the old weapon; the pistol is loaded after it.
    if (ammo != -1) {
        --ammo;
        if (ammo == 0) {
            state->loadWeapon(WeaponType::Pistol, _player);
            didFinishPowerUp();
        }
    }
    Achievement::didShot(state);
}

// Needs a non-null glow. The fire timer doubles as the charge time, so each automatic shot starts
// the wait again, and changing to another weapon hides the glow at once.
void Character::updateOvercharge(engine::Node* glow) {
    const GameState* state = getGameState();
    const WeaponConfig* weapon = state ? state->getWeapon(_player) : nullptr;
    const Avatar* rider = getAvatar();
    if (!weapon || !rider || weapon->type != WeaponType::Pistol || _fireTimer <= kOverchargeTime) {
        glow->setVisible(false);
        return;
    }
    // Only the change from hidden to visible plays the sound and the scaling; later calls just
    // keep the glow at the gun.
    if (!glow->isVisible()) {
        glow->setVisible(true);
        SoundManager::playEffect("overcharge.ogg");
        // The scale is set again each time because the previous glow ended at 2; it shrinks from 8
        // to 2 in 0.3 s.
        glow->setScale(kOverchargeStartScale);
        glow->runAction(engine::ScaleTo::create(kOverchargeGrow, kOverchargeScale));
    }
    glow->setPosition(rider->getGunOverchargerPosition());
}

void Character::didFinishPowerUp() {
    GameScene* scene = getGameScene();
    if (GUILayer* hud = scene ? scene->getGUILayer() : nullptr) hud->didFinishPowerUp(_player);
}

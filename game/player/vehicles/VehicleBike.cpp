/*
 * Gives the boat-pattern bike a laser that charges by itself and fires by itself. init() adds a
 * hidden glowing orb as a child, and update() runs the cycle: count up, show the orb, wait for a
 * shootable enemy ahead, fire, hide the orb and count again. The orb's visibility is itself the
 * "charged" state, so hiding it elsewhere would also disarm the laser.
 */
#include "player/vehicles/VehicleBike.h"

#include <cmath>

#include "core/media/SoundManager.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "player/VehicleRider.h"
#include "player/vehicles/VehicleMath.h"
#include "world/guns/Gun.h"

bool VehicleBike::init(VehicleType type) {
    if (!VehicleBoat::init(type)) return false;
    _overchargeTimer = 0.0f;
    const engine::Size u = getSprite()->getContentSize();
    engine::Sprite* orb = engine::Sprite::createWithSpriteFrameName("gunOvercharge.png");
    // An empty sprite stands in when the frame is not found, so the charge cycle still has its
    // orb.
    if (!orb) orb = engine::Sprite::create();
    addChild(orb, 0, kOverchargeTag);
    orb->setPosition({0.5f * u.width, -0.15f * u.height});
    orb->setBlendFunc(engine::kAdditive);
    orb->setScale(2.0f);
    orb->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.25f, 255), engine::FadeTo::create(0.25f, 160))));
    orb->setVisible(false);
    return true;
}

engine::Sprite* VehicleBike::getOvercharge() const {
    return static_cast<engine::Sprite*>(getChildByTag(kOverchargeTag));
}

bool VehicleBike::isInCone(const engine::Vec2& from, float rotation, const engine::Vec2& to) {
    const engine::Vec2 h = vehicle_math::heading(rotation);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    if (length <= 0.0f) return false;
    // Rounding can push the quotient just past 1, where acos gives NaN and a target dead ahead
    // would be missed. With heading (1, 0) and an offset of (3, 4), the dot is 3 / 5 = 0.6, about
    // 53 degrees.
    const float dot = std::fmax(-1.0f, std::fmin(1.0f, (h.x * dx + h.y * dy) / length));
    return std::fabs(std::acos(dot) * vehicle_math::kRadiansToDegrees) < kConeDegrees;
}

void VehicleBike::update(float dt) {
    Vehicle::update(dt);
    engine::Sprite* orb = getOvercharge();
    if (!orb) return;
    // The timer keeps its value here, so a charged orb comes back on the first update with the
    // rider playing again.
    if (!vehicle_math::isRiderPlaying(*this)) {
        orb->setVisible(false);
        return;
    }
    _overchargeTimer += dt;
    if (!orb->isVisible()) {
        if (_overchargeTimer > kChargeTime) {
            orb->setVisible(true);
            SoundManager::playEffect("overcharge.ogg");
            orb->setScale(8.0f);
            orb->runAction(engine::ScaleTo::create(0.3f, 2.0f));
        }
        return;
    }
    GameLayer* layer = getGameLayer();
    const engine::Node* rider = getParent();
    if (!layer || !rider) return;
    const engine::Vec2 at = rider->getPosition();
    const float rotation = rider->getRotation();
    bool found = false;
    // One match is enough: the entity found only triggers the shot and is not aimed at.
    for (GameEntity* entity : getCharacter()->getEntitiesInShootRange())
        if (entity->isEnemy() && entity->canBeShotWithGunType(GunType::RedLaserBike) &&
            isInCone(at, rotation, entity->getPosition())) {
            found = true;
            break;
        }
    if (!found) return;
    // The orb's offset is turned with the rider, so the shot starts at the orb; the aim point one
    // unit further along the heading gives the direction.
    const engine::Vec2 start = at + vehicle_math::turned(orb->getPosition(), rotation);
    const engine::Vec2 aim = start + vehicle_math::heading(rotation);
    if (Gun* laser = Gun::create(GunType::RedLaserBike, start, aim, false, GameEntityType::None)) {
        laser->damage = kLaserDamage;
        layer->addEntity(laser);
    }
    orb->setVisible(false);
    _overchargeTimer = 0.0f;
}

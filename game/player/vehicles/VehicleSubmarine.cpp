/*
 * Picks a target for the torpedo and fires it through a timed door animation. Each step in the
 * water with the doors at rest searches the entity layer; a find starts the cycle, and the middle
 * of the cycle launches the torpedo. The tagged action on the ship is the only record that a cycle
 * is running, so it blocks both the search and a second throw.
 */
#include "player/vehicles/VehicleSubmarine.h"

#include <cmath>

#include "core/media/SoundManager.h"
#include "core/ui/AnimationHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "player/VehicleRider.h"
#include "world/guns/Gun.h"

namespace {
constexpr int kDoorTag = 1;
constexpr float kDoorWait = 0.5f; // seconds between the opened doors, the launch and the closing
// Starting value for the search, meant to exceed any distance on the screen so that the first
// candidate is taken.
constexpr float kNoTarget = 9999999.0f;
} // namespace

engine::Vec2 VehicleSubmarine::getTorpedoStartPosition() const {
    return {0.0f, -0.45f * getUnit().height};
}

void VehicleSubmarine::update(float dt) {
    Vehicle::update(dt);
    GameLayer* layer = getGameLayer();
    const VehicleRider* rider = getCharacter();
    const engine::Sprite* ship = getShip();
    if (!isRiderPlaying() || !layer || !layer->getEntityLayer() || !ship || ship->getActionByTag(kDoorTag) ||
        !rider->isTouchingWater())
        return;
    const engine::Rect screen(0.0f, 0.0f, layer->getContentSize().width, layer->getContentSize().height);
    const engine::Vec2 at = riderPosition();
    GameEntity* target = nullptr;
    float best = kNoTarget;
    for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
        auto* entity = static_cast<GameEntity*>(child); // the entity layer holds play objects only
        const engine::Vec2 p = entity->getPosition();
        // Targets must be level with or ahead of the rider, to the right, and inside the layer's
        // rectangle.
        if (!entity->isAlive() || !entity->canBeShotWithGunType(GunType::AcuaticRocket) || p.x < at.x ||
            !screen.containsPoint(p))
            continue;
        const float distance = std::hypot(p.x - at.x, p.y - at.y);
        // The strict comparison keeps the earlier child on a tie: distances 300, 200, 200 select
        // the second.
        if (distance < best) {
            best = distance;
            target = entity;
        }
    }
    if (target) throwTorpedo(target);
}

void VehicleSubmarine::throwTorpedo(GameEntity* target) {
    engine::Sprite* ship = getShip();
    // Repeats the door test of update() because this method is public and can be called directly.
    if (!ship || !target || ship->getActionByTag(kDoorTag)) return;
    SoundManager::playEffect("submarineDoors.ogg");
    // The point is copied now, since the target may be gone by the launch. The torpedo therefore
    // aims at where the target was when the doors began to open.
    const engine::Vec2 targetPoint = target->getPosition();
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    engine::ActionInterval* open =
        AnimationHelper::createActionAnimation(cache->getAnimation("vehicleSubmarineAnimationTorpedoOpen"));
    engine::ActionInterval* close =
        AnimationHelper::createActionAnimation(cache->getAnimation("vehicleSubmarineAnimationTorpedoClose"));
    if (!open) open = engine::DelayTime::create(0.4f);
    if (!close) close = engine::DelayTime::create(0.4f);
    engine::Action* cycle = engine::Sequence::create(
        open, engine::DelayTime::create(kDoorWait),
        engine::CallFunc::create([this, targetPoint] { launch(targetPoint); }),
        engine::DelayTime::create(kDoorWait),
        engine::CallFunc::create([] { SoundManager::playEffect("submarineDoors.ogg"); }), close);
    // The tag must be set before the action runs, as it is what marks the doors as busy.
    cycle->setTag(kDoorTag);
    ship->runAction(cycle);
}

void VehicleSubmarine::launch(const engine::Vec2& targetPoint) {
    GameLayer* layer = getGameLayer();
    engine::Sprite* ship = getShip();
    if (!layer || !ship) return;
    // Converted at the launch, not at the throw, so the torpedo leaves from where the ship is now.
    const engine::Vec2 start = toLayer(ship, getTorpedoStartPosition());
    if (Gun* torpedo = Gun::create(GunType::AcuaticRocket, start, targetPoint, false, GameEntityType::None)) {
        torpedo->damage = kTorpedoDamage;
        layer->addEntity(torpedo);
    }
    layer->addBurstHuge(start, 0.0f);
    SoundManager::playRandomEffect({"rocketLauncher01.ogg", "rocketLauncher02.ogg", "rocketLauncher03.ogg"});
}

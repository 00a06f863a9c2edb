/*
 * Moves the mouth's collision node with the rider, looks for bitable enemies and destroys those it
 * overlaps. Each step first places the mouth, then walks the entity layer and collects the bitten,
 * then destroys them with sound, halo and blood. The head's bite and the tail's speed are
 * animation only and do not decide what gets bitten.
 */
#include "player/vehicles/VehicleShark.h"

#include "core/media/SoundManager.h"
#include "core/ui/AnimationHelper.h"
#include "engine/actions/CompoundActions.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "play/effects/Sfx.h"
#include "player/vehicles/VehicleMath.h"
#include "world/enemies/Enemy.h"

VehicleShark::~VehicleShark() {
    _mouth = nullptr;
}

void VehicleShark::didBuildParts() {
    // The node is given no parent here; the member reference keeps it alive and update() has to
    // place it.
    _mouth = VehicleSharkMouthCollisionNode::create();
}

void VehicleShark::runAnimationAcceleration() {
    Vehicle::runAnimationAcceleration();
    if (engine::Speed* tail = getTailAnimationAction()) tail->setSpeed(2.0f);
}

void VehicleShark::runAnimationDecceleration() {
    Vehicle::runAnimationDecceleration();
    if (engine::Speed* tail = getTailAnimationAction()) tail->setSpeed(1.0f);
}

// May be called many times in one step: the tag on the head keeps a running bite from restarting,
// and a new one can start once the action has finished.
void VehicleShark::runAnimationBite() {
    engine::Sprite* head = getHead();
    if (!head || head->getActionByTag(kLoopTag)) return;
    engine::Animation* bite =
        engine::AnimationCache::getInstance()->getAnimation("vehicleSharkAnimationBite");
    if (engine::ActionInterval* once = AnimationHelper::createActionAnimation(bite)) {
        once->setTag(kLoopTag);
        head->runAction(once);
    }
}

void VehicleShark::update(float dt) {
    Vehicle::update(dt);
    GameLayer* layer = getGameLayer();
    if (!isRiderPlaying() || !layer || !layer->getEntityLayer() || !_mouth) return;
    const float rotation = riderRotation();
    _mouth->setPosition(riderPosition());
    _mouth->setRotation(rotation);
    const engine::Sprite* head = getHead();
    const engine::Size headSize = head ? head->getContentSize() : engine::Size();
    // The point where the blood appears: a spot on the head turned with the rider. An 80 by 40
    // head gives the offset (20, -14) before turning; without a head it is the rider's position.
    const engine::Vec2 mouth =
        riderPosition() + vehicle_math::turned({0.25f * headSize.width, -0.35f * headSize.height}, rotation);

    // The bitten are destroyed after the walk over the entity layer, which they leave.
    _bitten.clear();
    for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
        auto* entity = static_cast<GameEntity*>(child);
        if (!entity->isEnemy() || !entity->isAlive() || !entity->canBeBitten()) continue;
        // Comes before the overlap test, so the head snaps at a bitable enemy at any distance.
        runAnimationBite();
        if (_mouth->checkCollision(entity)) _bitten.pushBack(entity);
    }
    for (GameEntity* entity : _bitten) {
        // The cast relies on the isEnemy() test made when the list was filled.
        static_cast<Enemy*>(entity)->destroy();
        SoundManager::playEffect("sharkBite.ogg");
        if (engine::Sprite* halo = Sfx::createBigHalo()) {
            // Midway between mouth and enemy: (100, 50) and (140, 70) give (120, 60).
            halo->setPosition((mouth + entity->getPosition()) * 0.5f);
            layer->addNodeInParticlesContainer(halo);
        }
        layer->addBloodExplosion(mouth);
        layer->addBloodExplosion(mouth);
    }
    _bitten.clear();
}

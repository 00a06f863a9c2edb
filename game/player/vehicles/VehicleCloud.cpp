/*
 * Adds a particle trail and a repeating flight sound to the boat pattern. Each update first checks
 * that the rider is playing; if not, the trail stops emitting and the sound timer stands still.
 * Otherwise the one emitter is made or restarted, then placed and turned with the rider.
 */
#include "player/vehicles/VehicleCloud.h"

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "player/VehicleRider.h"
#include "player/vehicles/VehicleMath.h"

bool VehicleCloud::init(VehicleType type) {
    _soundTimer = 0.0f;
    _particles = nullptr;
    if (!VehicleBoat::init(type)) return false;
    // The body is sure to exist once the boat's init has succeeded.
    const engine::Size u = getSprite()->getContentSize();
    _particlesOffset = {-0.12f * u.width, -0.24f * u.height};
    return true;
}

void VehicleCloud::update(float dt) {
    Vehicle::update(dt);
    GameLayer* layer = getGameLayer();
    if (!vehicle_math::isRiderPlaying(*this) || !layer) {
        if (_particles && _particles->isActive()) _particles->stopEmitting();
        return;
    }
    if (!_particles) {
        _particles = ParticleManager::getInstance()->createParticlesWithFile("particlesVehicleCloud.plist");
        if (_particles) {
            layer->addNodeInParticlesContainer(_particles.get());
            _particles->setAutoRemoveOnFinish(false);
        }
    } else if (!_particles->isActive()) {
        _particles->restart();
    }
    const engine::Node* rider = getParent();
    if (_particles) {
        // The offset turns with the rider: (-12, -24) at a rotation of 90 becomes (-24, 12).
        _particles->setPosition(rider->getPosition() +
                                vehicle_math::turned(_particlesOffset, rider->getRotation()));
        _particles->setStartSpin(rider->getRotation());
    }
    // isRiderPlaying has already ruled out a null character.
    if (getCharacter()->isFlying()) {
        _soundTimer += dt;
        // The test is strict and the excess is dropped: steps of 0.25 s play the sound at every
        // second one, 0.5 s apart.
        if (_soundTimer > kSoundInterval) {
            _soundTimer = 0.0f;
            SoundManager::playEffect("cloudLoop.ogg");
        }
    }
}

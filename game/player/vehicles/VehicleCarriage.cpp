/*
 * Keeps one confetti emitter for the carriage: update makes and places it, and the samba calls
 * only switch its emission on and off, doing nothing until it exists.
 */
#include "player/vehicles/VehicleCarriage.h"

#include "core/media/ParticleManager.h"
#include "engine/scene/ParticleSystem.h"
#include "play/GameLayer.h"

engine::Vec2 VehicleCarriage::getConfettiPosition() const {
    return {-0.25f * getUnit().width, -0.05f * getUnit().height};
}

void VehicleCarriage::update(float dt) {
    Vehicle::update(dt);
    if (!_confetti) {
        GameLayer* layer = getGameLayer();
        if (!layer) return;
        _confetti = ParticleManager::getInstance()->createParticlesWithFile("particlesConfetti.plist");
        // _confetti is still null here, so the next update tries again.
        if (!_confetti) return;
        _confetti->setDuration(-1.0f);
        // A silent emitter has to stay in the container, or restart would have nothing to show.
        _confetti->setAutoRemoveOnFinish(false);
        layer->addNodeInParticlesContainer(_confetti.get());
        _confetti->stopEmitting();
    }
    _confetti->setPosition(riderPosition() + getConfettiPosition());
}

void VehicleCarriage::runAnimationSamba() {
    if (_confetti && !_confetti->isActive()) _confetti->restart();
}

void VehicleCarriage::stopAnimationSamba() {
    if (_confetti && _confetti->isActive()) _confetti->stopEmitting();
}

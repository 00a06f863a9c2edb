/*
 * Runs the samba from creation to removal: init switches the music, sets the vehicles dancing and
 * subscribes to updates; each update clears enemy shots until the time is up, and the last one
 * restores the level music, stops the dance and detaches the node. The play layer is looked up
 * from the running scene at each use and not stored, so when no play scene runs, vehicles and
 * shots are left alone while the clock still counts.
 */
#include "world/pickups/ConfettiNode.h"

#include <algorithm>

#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "player/Character.h"
#include "player/Vehicle.h"
#include "world/guns/Gun.h"

namespace {

const std::vector<std::string> kConfettiSounds = {"confetti01.ogg", "confetti02.ogg"};

} // namespace

ConfettiNode* ConfettiNode::create() {
    return engine::createRef(new (std::nothrow) ConfettiNode(), [](ConfettiNode* o) { return o->init(); });
}

bool ConfettiNode::init() {
    if (!engine::Node::init()) return false;
    _duration = kDuration;
    _elapsed = 0.0f;
    SoundManager::playBackgroundMusic("musicSamba.ogg", false);
    setSamba(true);
    scheduleUpdate();
    return true;
}

GameLayer* ConfettiNode::getGameLayer() const {
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    return scene ? scene->getGameLayer() : nullptr;
}

void ConfettiNode::setSamba(bool dancing) const {
    GameLayer* layer = getGameLayer();
    if (!layer) return;
    // The dance belongs to the vehicle, so a character without one is passed over.
    for (Character* character : layer->getCharacters()) {
        Vehicle* vehicle = character->getVehicle();
        if (!vehicle) continue;
        if (dancing)
            vehicle->runAnimationSamba();
        else
            vehicle->stopAnimationSamba();
    }
}

void ConfettiNode::update(float dt) {
    _elapsed += dt;
    // The test is strict: the frame that brings the sum to 7.0 or beyond ends the samba and clears
    // no shots.
    if (_elapsed < _duration) {
        removeEnemyGuns();
        return;
    }
    SoundManager::playBackgroundMusic("musicLevel.ogg", true);
    setSamba(false);
    unscheduleUpdate();
    // Kept last, since the parent may hold the last reference to this node; no member is read
    // after it.
    removeFromParent();
}

void ConfettiNode::removeEnemyGuns() {
    GameLayer* layer = getGameLayer();
    if (!layer || !layer->getEntityLayer()) return;
    // Most frames of a samba find no enemy shot: the snapshot is taken only when there is one.
    const auto& children = layer->getEntityLayer()->getChildren();
    if (std::none_of(children.begin(), children.end(), [](engine::Node* child) {
            auto* gun = dynamic_cast<Gun*>(child);
            return gun && gun->isEnemyShot;
        }))
        return;
    // A retained snapshot: each shot leaves the layer while the list is walked.
    for (GameEntity* entity : layer->getGuns()) {
        auto* gun = dynamic_cast<Gun*>(entity);
        if (!gun || !gun->isEnemyShot) continue;
        // A failed particle load costs only the confetti: the sound and the removal of the shot
        // still follow.
        if (engine::ParticleSystem* confetti =
                ParticleManager::getInstance()->createParticlesWithFile("particlesConfetti.plist")) {
            confetti->setAngleVariance(360.0f);
            confetti->setAutoRemoveOnFinish(true);
            confetti->setPosition(gun->getPosition());
            layer->addNodeInParticlesContainer(confetti);
        }
        SoundManager::playRandomEffect(kConfettiSounds);
        gun->removeFromParent();
    }
}

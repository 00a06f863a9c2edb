/*
 * Accelerates a rocket along a fixed course and treats the sea by where the launch took place.
 * configure() records whether the start lies under the surface. updateTransform() then either
 * waits for one breakthrough, which makes the splash and starts the smoke, or ends the rocket as
 * soon as it drops below the surface. The smoke trail is held from configure() to onExit(), which
 * hands its removal back to the trail itself.
 */
#include "world/guns/GunBigRocket.h"

#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "play/sea/SeaLayer.h"
#include "world/WorldSprites.h"

namespace {

constexpr int kSpriteTag = 1;
constexpr float kAcceleration = 25.0f; // m/s² along the course
constexpr float kTrailBelow = 0.5f;    // of the sprite's height

const std::vector<std::string> kLaunch = {"bigRocket01.ogg", "bigRocket02.ogg", "bigRocket03.ogg"};

} // namespace

void GunBigRocket::configure() {
    velocity = aimDirection(); // a unit vector: it starts almost at rest
    setPosition(startPoint);
    const SeaLayer* sea = getSeaLayer();
    // Without a sea layer the rocket counts as launched in the air.
    startedUnderwater = sea && startPoint.y < sea->getSeaHeightWithX(startPoint.x);
    hasSurfaced = false;
    engine::Sprite* sprite = createWorldSprite("gunBigRocket01.png");
    addChild(sprite, 0, kSpriteTag);
    if (engine::Action* loop = createLoopAnimation("gunBigRocket%.2d.png", 3, 0.075f))
        sprite->runAction(loop);
    if (GameLayer* layer = getGameLayer()) {
        smokeTrail = layer->addSmokeTrailParticles();
        if (smokeTrail) {
            // A trail silenced under water would otherwise finish and be removed before
            // updateTransform() can restart it at the surface.
            smokeTrail->setAutoRemoveOnFinish(false);
            smokeTrail->setPosition(startPoint);
            if (startedUnderwater) smokeTrail->stopEmitting();
        }
    }
}

void GunBigRocket::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kLaunch);
}

void GunBigRocket::onExit() {
    if (smokeTrail) {
        // Self-removal goes back on before the emission stops, so the trail cleans itself up once
        // its last smoke has faded.
        smokeTrail->setAutoRemoveOnFinish(true);
        smokeTrail->stopEmitting();
        smokeTrail = nullptr;
    }
    Gun::onExit();
}

bool GunBigRocket::updateTransform(float dt) {
    // The course is read back from the velocity itself, which is why the launch needs a non-zero
    // velocity. Only the length grows: 25 m/s after one second, with the direction unchanged.
    engine::Vec2 u = velocity;
    u.normalize();
    velocity += u * (kAcceleration * getPTMRatio() * dt);
    setPosition(getPosition() + velocity * dt);
    if (smokeTrail) {
        const engine::Node* sprite = getChildByTag(kSpriteTag);
        const float height = sprite ? sprite->getContentSize().height : 0.0f;
        // Straight below the rocket whatever its course: a sprite 60 points high puts the smoke 30
        // points lower.
        smokeTrail->setPosition(getPosition() - engine::Vec2(0.0f, kTrailBelow * height));
    }
    if (isOutsideLimits()) return false;
    const SeaLayer* sea = getSeaLayer();
    if (!sea) return true;
    const engine::Vec2 p = getPosition();
    const float seaHeight = sea->getSeaHeightWithX(p.x);
    GameLayer* layer = getGameLayer();
    if (startedUnderwater) {
        // hasSurfaced limits the splash and the restart to one time; a later dip under the surface
        // changes nothing.
        if (!hasSurfaced && p.y > seaHeight) {
            hasSurfaced = true;
            if (layer) layer->addBigWaterImpact(p.x);
            if (smokeTrail) smokeTrail->restart();
        }
        return true;
    }
    if (p.y < seaHeight) {
        if (layer) {
            layer->addSmallWaterImpact(p.x);
            layer->addSmallExplosion(p);
        }
        return false;
    }
    return true;
}

bool GunBigRocket::didCollide(CollisionNode*) {
    if (GameLayer* layer = getGameLayer()) {
        layer->addBigExplosion(getPosition());
        layer->playRandomExplosion();
    }
    return false;
}

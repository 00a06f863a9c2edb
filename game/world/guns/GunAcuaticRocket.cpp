/*
 * Moves a torpedo in two phases told apart by atDepth: a straight sink to a depth fixed at set-up,
 * then a level run towards +x. configure() resets the state of both phases and takes a smoke trail
 * from the play layer. updateTransform() moves the body and then the trail, and returns false once
 * the torpedo is outside the limits. onExit() lets the trail go.
 */
#include "world/guns/GunAcuaticRocket.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/media/SoundManager.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "play/GameLayer.h"
#include "world/WorldSprites.h"
#include "world/enemies/EnemySubmarine.h"

namespace {

constexpr int kSpriteTag = 1;
constexpr float kDamage = 10.0f;
constexpr float kAcceleration = 20.0f;  // m/s²
constexpr float kStartSinkSpeed = 2.0f; // m/s
constexpr float kTrailBehind = 0.45f;   // of the sprite's width

const std::vector<std::string> kLaunch = {"rocketLauncher01.ogg", "rocketLauncher02.ogg",
                                          "rocketLauncher03.ogg"};

} // namespace

void GunAcuaticRocket::configure() {
    damage = kDamage;
    depth = EnemySubmarine::getSubmarinePosY();
    atDepth = false;
    forwardSpeed = 0.0f;
    verticalSpeed = -kStartSinkSpeed * getPTMRatio();
    setPosition(startPoint);
    addChild(createWorldSprite("gunTorpedo.png"), 0, kSpriteTag);
    if (GameLayer* layer = getGameLayer()) {
        smokeTrail = layer->addSmokeTrailParticles();
        if (smokeTrail) smokeTrail->setPosition(startPoint);
    }
}

void GunAcuaticRocket::onEnter() {
    Gun::onEnter();
    SoundManager::playRandomEffect(kLaunch);
}

void GunAcuaticRocket::onExit() {
    // The trail keeps the play layer's removal on finish.
    if (smokeTrail) {
        // Stops new smoke only, so particles already in the air can fade out after the torpedo is
        // gone.
        smokeTrail->stopEmitting();
        smokeTrail = nullptr;
    }
    Gun::onExit();
}

bool GunAcuaticRocket::updateTransform(float dt) {
    const float a = kAcceleration * getPTMRatio();
    if (atDepth) {
        forwardSpeed += a * dt;
        verticalSpeed = 0.0f;
    } else {
        forwardSpeed = 0.0f;
        verticalSpeed -= a * dt;
    }
    engine::Vec2 p = getPosition() + engine::Vec2(forwardSpeed, verticalSpeed) * dt;
    // Setting y to depth removes the overshoot of this step, and x has not moved yet because
    // forwardSpeed was 0. A dive at -12 m/s becomes a run at +12 m/s. A torpedo launched below the
    // depth is lifted to it in its first step.
    if (!atDepth && p.y <= depth) {
        p.y = depth;
        atDepth = true;
        forwardSpeed = std::fabs(verticalSpeed);
        verticalSpeed = 0.0f;
    }
    setPosition(p);
    if (smokeTrail) {
        const engine::Node* sprite = getChildByTag(kSpriteTag);
        const float width = sprite ? sprite->getContentSize().width : 0.0f;
        // Behind means towards -x, as the run goes towards +x: a sprite 40 points wide puts the
        // trail 18 points back.
        smokeTrail->setPosition(engine::Vec2(p.x - kTrailBehind * width, p.y));
    }
    return !isOutsideLimits();
}

bool GunAcuaticRocket::didCollide(CollisionNode*) {
    if (GameLayer* layer = getGameLayer()) {
        layer->addBigExplosion(getPosition());
        layer->playRandomExplosion();
    }
    return false;
}

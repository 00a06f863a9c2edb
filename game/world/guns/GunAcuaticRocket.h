#pragma once
// The submarine vehicle's torpedo (GunType 15, damage 10): it sinks, gaining 20 m/s², to the
// depth at which enemy submarines cruise, levels out there turning its dive speed into forward
// speed, and runs on towards +x, still gaining 20 m/s². It has no sea test; the enemy submarine
// is the only enemy it can hurt. A hit is a big explosion.
#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"
#include "world/guns/Gun.h"

class GunAcuaticRocket : public Gun {
public:
    void onEnter() override;
    void onExit() override;

    float forwardSpeed = 0.0f;  // points/s
    float verticalSpeed = 0.0f; // points/s, negative downwards
    float depth = 0.0f;         // y, points
    bool atDepth = false;

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

    engine::RefPtr<engine::ParticleSystem> smokeTrail;
};

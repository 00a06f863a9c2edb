#pragma once
// The enemy boat's bomb (GunType 4): a ballistic arc under 10 m/s² through its target point. A
// target above the start is met at the top of the arc; a target level with or below the start is
// reached by a bomb let go horizontally. It turns with its flight, trails smoke from 0.2 s after
// it enters, ends in a big explosion on a character or a big water explosion at the sea.
#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"
#include "world/guns/Gun.h"

class GunBomb : public Gun {
public:
    void onEnter() override;
    void onExit() override;

    // The flight time to the target point under the gravity (points/s²), never under one sub-step
    // of 1/60 s: a target level with the start has no finite horizontal speed otherwise.
    static float flightTime(float dy, float gravity);
    // The velocity (points/s) that carries a bomb from start to target as the set-up does.
    static engine::Vec2 launchVelocity(const engine::Vec2& start, const engine::Vec2& target, float gravity);

    float gravity = 0.0f;  // points/s²
    engine::Vec2 velocity; // points/s

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

    engine::RefPtr<engine::ParticleSystem> smokeTrail;
};

#pragma once
// The cluster bomb flies a spinning gravity arc; when it hits something it explodes and scatters
// six bomblets in a star, twelve at weapon level 5 (the second ring twice as far, turned 30
// degrees). Bomblets touch nothing themselves: each flies its own arc and, when its fuse runs out,
// leaves a blast (type 14) with the bomb's full damage. One counter shared by every bomblet of
// the game staggers the fuses: 0.4, 0.5, 0.6, 0.7, 0.8 s, then round again.
#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"
#include "world/guns/Gun.h"

class GunCluster : public Gun {
public:
    // A bomb that never entered lets its trail go too.
    ~GunCluster() override;
    void onEnter() override;
    void onExit() override;
    const engine::Vec2& getVelocity() const { return _velocity; }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

private:
    engine::Vec2 _velocity; // points/s
    engine::RefPtr<engine::ParticleSystem> _smokeTrail;
};

class GunClusterGrapeShot : public Gun {
public:
    float getFuseTime() const { return _fuseTime; }
    const engine::Vec2& getVelocity() const { return _velocity; }
    // The next bomblet's fuse is 0.4 s + 0.1 s x this (0..4).
    static int getFuseCounter() { return fuseCounter; }
    static void setFuseCounter(int value) { fuseCounter = ((value % 5) + 5) % 5; }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return false; }
    bool didCollide(CollisionNode*) override { return true; }

private:
    engine::Vec2 _velocity; // points/s
    float _fuseTime = 0.0f; // s
    float _elapsed = 0.0f;  // s
    float _gravity = 0.0f;  // points/s^2

    static int fuseCounter;
};

#pragma once
// The player's steered explosives and the blast they leave. The rocket speeds up towards its
// target while the target lies ahead (a target behind it is ignored) and trails smoke; at weapon
// level 5 its hit leaves a blast. The homing missile always turns to its living target; at weapon
// level 5 a player's missile whose target died picks the nearest shootable entity. The blast
// (type 14) is invisible: it hits everything inside its 2.5 m circle in its first update and ends
// in its second.
#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"
#include "world/guns/Gun.h"

class GunRocket : public Gun {
public:
    // A rocket that never entered lets its trail go too.
    ~GunRocket() override;
    // The smoke begins 0.2 s after launch.
    void onEnter() override;
    // The trail is let go: it stops, its last particles fade and it removes itself.
    void onExit() override;
    engine::ParticleSystem* getSmokeTrail() const { return _smokeTrail.get(); }
    const engine::Vec2& getVelocity() const { return _velocity; }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

private:
    engine::Vec2 _velocity; // points/s
    engine::RefPtr<engine::ParticleSystem> _smokeTrail;
    float _trailOffset = 0.0f; // points behind the rocket's origin
};

class GunHomingMissile : public Gun {
public:
    void onEnter() override;
    const engine::Vec2& getVelocity() const { return _velocity; }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode* node) override;

private:
    void retarget();
    engine::Vec2 _velocity; // points/s
};

class GunGrapeShot : public Gun {
public:
    bool isPending() const { return _isPending; }

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode*) override { return true; }
    bool didCollide(CollisionNode*) override { return true; }

private:
    bool _isPending = true; // has not gone off
};

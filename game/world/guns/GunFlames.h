#pragma once
// Flames: a ball of fire of two particle emitters that flies for 1 s and burns through what it
// touches. The flame shot burns each node once; at weapon level 5, after 0.1 s of flight, it
// throws two side flames that circle points 2.5 m to either side of its path with half its
// damage. The hippo's flame burns whatever it touches on every update. A flame at the sea stops
// emitting and hits nothing more, but ends only when its time is up; it has no limits test.
#include <vector>

#include "engine/base/Ref.h"
#include "world/guns/Gun.h"

namespace engine {
class ParticleSystem;
}

class GunFlameShot : public Gun {
public:
    void onEnter() override;
    virtual bool canCreateGrapeshots() const;

    // Stops the two emitters (child tags 1 and 2) that are still active.
    void stopParticles();
    engine::ParticleSystem* getParticles1() const;
    engine::ParticleSystem* getParticles2() const;

    bool canHit() const { return _canHit; }
    bool isBurning() const { return _isBurning; }
    bool haveGrapeShotsBeenCreated() const { return _grapeShotsCreated; }
    float getLifetime() const { return _lifetime; }
    // The delay after which the emitters stop: the lifetime less the first emitter's particle
    // life, and never below 0.
    float getStopDelay() const;

protected:
    void configure() override;
    bool updateTransform(float dt) override;
    bool canCollide(CollisionNode* node) override;
    bool didCollide(CollisionNode* node) override;
    bool hasHit(const CollisionNode* node) const;

    bool _canHit = true;
    bool _isBurning = true;
    bool _grapeShotsCreated = false;
    float _lifetime = 1.0f; // s
    float _elapsed = 0.0f;  // s
    float _speed = 0.0f;    // points/s
    engine::Vec2 _velocity; // points/s
    std::vector<engine::RefPtr<CollisionNode>> _hitNodes;

private:
    void throwSideFlames();
};

// Circles its target point at the flame's linear speed, counterclockwise, or clockwise when
// inverted; burns until its own 1 s is up.
class GunFlameShotGrapeShot : public GunFlameShot {
public:
    void onEnter() override { Gun::onEnter(); }
    bool canCreateGrapeshots() const override { return false; }
    void setInvertRotation(bool invert) { _invertRotation = invert; }
    bool isRotationInverted() const { return _invertRotation; }
    float getAngularSpeed() const { return _angularSpeed; }

protected:
    void configure() override;
    bool updateTransform(float dt) override;

private:
    float _angularSpeed = 0.0f; // degrees/s
    bool _invertRotation = false;
};

class GunFlameShotHippo : public GunFlameShot {
public:
    bool canCreateGrapeshots() const override { return false; }

protected:
    bool didCollide(CollisionNode*) override { return true; }
};

#pragma once
// What a vehicle and an avatar ask of the play around them, besides the run state. Both are
// children of a rider (the player's character, a collision node, through which they reach the
// sea), which implements VehicleRider; both put their effects on the running play scene's play
// layer, which implements RiderStage. A vehicle or avatar that finds neither (outside the play
// scene, or not yet added to its rider) does nothing that needs them.
//
// Every call is made on the game thread from inside a sub-step; none of them keeps what it is
// handed.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
} // namespace engine

// The player's character, as its vehicle and avatar see it.
class VehicleRider {
public:
    virtual int getPlayer() const = 0; // 1 or 2
    virtual bool isTouchingWater() const = 0;
    virtual bool isAccelerating() const = 0;
    virtual bool isAuraEnabled() const = 0;
    // The character's x at the end of the previous sub-step, in the play layer's points.
    virtual float getPreviousPositionX() const = 0;

protected:
    ~VehicleRider() = default;
};

// The play layer, as the riders' vehicles and avatars see it. Points are the play layer's.
class RiderStage {
public:
    virtual void addNodeInParticlesContainer(engine::Node* node) = 0; // z 6, the effects' depth
    virtual const engine::Color3B& getWaterParticlesColorStart() const = 0;
    virtual const engine::Color3B& getWaterParticlesColorEnd() const = 0;
    virtual void addWaterSplash(float x) = 0;
    virtual void addWaterJumpSplash(float x) = 0;
    virtual void addBigExplosion(const engine::Vec2& point) = 0;
    virtual void playRandomExplosion() = 0;
    // "particlesSmokeDust.plist" added at z 7, removed when finished; the caller places it.
    virtual engine::ParticleSystem* addSmokeDustParticles() = 0;

    // Muzzle bursts at a point with a rotation in degrees, and the ejected shell.
    virtual void addBurstStar(const engine::Vec2& point, float rotation) = 0;
    virtual void addBurstBig(const engine::Vec2& point, float rotation) = 0;
    virtual void addBurstLaser(const engine::Vec2& point, float rotation) = 0;
    virtual void addBurstRedLaser(const engine::Vec2& point, float rotation) = 0;
    virtual void addBurstPlasma(const engine::Vec2& point, float rotation) = 0;
    virtual void addAmmunition(const engine::Vec2& point) = 0;

    // The play layer of the running play scene (its child tag 1) when it is one; else null.
    static RiderStage* find();

protected:
    ~RiderStage() = default;
};

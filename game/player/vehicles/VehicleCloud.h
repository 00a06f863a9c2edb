#pragma once
// The cloud (VehicleType 12), a flying vehicle on the boat pattern: a four-frame idle loop, a
// trail of cloud particles that follows the rider's rotation in place and spin, and
// "cloudLoop.ogg" every 0.38 s of flight (the timer keeps its value between flights).
#include "engine/base/Ref.h"
#include "player/vehicles/VehicleBoat.h"

namespace engine {
class ParticleSystem;
}

class VehicleCloud : public VehicleBoat {
public:
    static constexpr float kSoundInterval = 0.38f; // seconds

    bool init(VehicleType type) override;
    void update(float dt) override; // the trail and the flight sound

    engine::ParticleSystem* getParticles() const { return _particles.get(); }
    const engine::Vec2& getParticlesOffset() const { return _particlesOffset; }
    float getSoundTimer() const { return _soundTimer; }

protected:
    friend class Vehicle; // the factory
    VehicleCloud() = default;

private:
    engine::RefPtr<engine::ParticleSystem> _particles; // a child of the particle container
    engine::Vec2 _particlesOffset;
    float _soundTimer = 0.0f;
};

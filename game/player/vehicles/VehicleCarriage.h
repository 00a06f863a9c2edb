#pragma once
// The carnival carriage (VehicleType 8): a body with a pink and a blue plume waving in loops.
// While the samba plays it throws confetti from its own emitter, which follows it every step
// (also from the wreck) and stays in the play layer's particle container.
#include "engine/base/Ref.h"
#include "player/vehicles/VehiclePartSprites.h"

namespace engine {
class ParticleSystem;
}

class VehicleCarriage : public VehiclePartSprites {
public:
    void update(float dt) override;     // the emitter: made on the first update, then placed
    void runAnimationSamba() override;  // restarts a silent emitter
    void stopAnimationSamba() override; // stops an active one

    engine::Sprite* getShip() const { return getPart(1); }
    engine::Sprite* getFeatherPink() const { return getPart(2); }
    engine::Sprite* getFeatherBlue() const { return getPart(3); }
    engine::Vec2 getConfettiPosition() const; // from the character's position, not turned
    engine::ParticleSystem* getConfetti() const { return _confetti.get(); }

protected:
    friend class Vehicle; // the factory
    VehicleCarriage() = default;

private:
    engine::RefPtr<engine::ParticleSystem> _confetti; // a child of the particle container
};

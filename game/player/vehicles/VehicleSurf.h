#pragma once
// The surf board (VehicleType 3) under a spinning umbrella: after a jump from the water the rider
// may jump once more in mid-air ("doubleJump.ogg" and a small halo, no splash). Both jumps come
// back at the first step in play in the water more than 0.2 s after the jump from the water.
#include "player/vehicles/VehiclePartSprites.h"

class VehicleSurf : public VehiclePartSprites {
public:
    static constexpr float kRearmTime = 0.2f; // seconds

    void update(float dt) override;      // the re-arming
    bool canDoubleJump() const override; // jumped and the mid-air jump unused
    void runAnimationJump() override;    // the first or the mid-air jump, by the jumped flag

    engine::Sprite* getBoard() const { return getPart(1); }
    engine::Sprite* getUmbrella() const { return getPart(2); }
    bool hasJumped() const { return _jumped; }
    bool isDoubleJumpUsed() const { return _doubleJumpUsed; }
    float getJumpTimer() const { return _jumpTimer; }

protected:
    friend class Vehicle; // the factory
    VehicleSurf() = default;

private:
    bool _jumped = false;
    bool _doubleJumpUsed = false;
    float _jumpTimer = 0.0f; // seconds in play since the jump from the water
};

#pragma once
// The advance power-up's state of player 1's character: the run races ahead while the character
// is pushed back and down onto the surface at the left of its band, on a velocity of its own (the
// character's is kept for afterwards). The cave between two stages hands over to running;
// finishing it takes the aura away and switches the advance off.
#include "engine/base/Geometry.h"
#include "player/CharacterState.h"

class CharacterStatePowerUpAdvance : public CharacterState {
public:
    static constexpr float kPull = -20.0f;     // m/s^2, on both axes
    static constexpr float kLevelRate = 90.0f; // degrees per second back to level

    // Owned by the caller until handed to Character::setState.
    static CharacterStatePowerUpAdvance* create() { return new CharacterStatePowerUpAdvance(); }

    void start() override;
    void finish() override;
    void update(float dt) override;

    const engine::Vec2& getOwnVelocity() const { return _velocity; }

private:
    engine::Vec2 _velocity; // points per second
};

#pragma once
// The advance power-up's state of player 1's character: the run races ahead while the character
// rides the surface at the left of its band. It ends from outside (the cave between two stages
// hands over to the plain state); finishing it switches the advance off.
#include "engine/base/Geometry.h"
#include "player/CharacterState.h"

class CharacterStatePowerUpAdvance : public CharacterState {
public:
    static CharacterStatePowerUpAdvance* create() {
        return new CharacterStatePowerUpAdvance();
    } // owned by the caller

    void start() override;
    void finish() override;
    void update(float dt) override;

private:
    CharacterStatePowerUpAdvance() = default;

    engine::Vec2 _velocity; // points per second, the state's own
};

#pragma once
// Player 1 before play: floating in the arrival crate at the left play limit, the middle of the
// float rectangle on the surface and tilted with the wave. Takes no request.
#include "player/CharacterState.h"

class CharacterStateEntry : public CharacterState {
public:
    void start() override;
    void update(float dt) override;

private:
    bool _placed = false;
};

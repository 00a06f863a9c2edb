#pragma once
// Hovering, for vehicles that can fly: after the top of the jump the character bobs between
// -0.05 g and 0.05 g of vertical speed, powered like on the water; the sea plays no part. A dive
// request drops it back to running.
#include "player/CharacterState.h"

class CharacterStateFlying : public CharacterState {
public:
    void start() override;
    bool dive() override;
    void update(float dt) override;

    bool isHovering() const { return _hovering; }

private:
    bool _hovering = false;
    bool _bobbingUp = false;
};

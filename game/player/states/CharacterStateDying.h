#pragma once
// After the last life: the body floats up at once and drifts powerless on the water. In a
// two-player run, once the dead player has refused the second chance, it drifts off to the left.
// Takes no request; ends only from outside (the rebirth).
#include "player/CharacterState.h"

class CharacterStateDying : public CharacterState {
public:
    void start() override;
    void update(float dt) override;

private:
    bool _touchedWater = false;
};

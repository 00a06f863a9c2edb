#pragma once
// The usual state: on and over the water, powered while the player holds the run button. A jump
// is taken on the water (or in the air on a vehicle that can double-jump), a dive only on the
// water; a dive asked in the air makes every later fall of this state faster.
#include "player/CharacterState.h"

class CharacterStateRunning : public CharacterState {
public:
    void start() override;
    bool jump() override;
    bool dive() override;
    void update(float dt) override;

    bool isFastFall() const { return _fastFall; }

private:
    bool _touchedWater = false;
    bool _fastFall = false;
};

#pragma once
// Under water after a dive: the water pushes the character up (four times as hard once a jump is
// asked), up to 18 m/s; after at least 0.25 s, surfacing hands over to running. Takes no request
// (a jump only sets the rise).
#include "player/CharacterState.h"

class CharacterStateDiving : public CharacterState {
public:
    static constexpr float kMinDuration = 0.25f; // s
    static constexpr float kMaxRise = 18.0f;     // m/s

    void start() override;
    bool jump() override;
    void update(float dt) override;

    bool isRising() const { return _rise; }

private:
    float _elapsed = 0.0f;
    bool _rise = false;
};

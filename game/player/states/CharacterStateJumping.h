#pragma once
// The first 0.25 s of a jump: a ballistic arc under the vehicle's gravity, nose along the
// velocity. Its end may start a short bullet time when targets are in range, then hands over to
// flying (vehicles that fly) or running. Takes no request.
#include "player/CharacterState.h"

class CharacterStateJumping : public CharacterState {
public:
    static constexpr float kDuration = 0.25f;      // s
    static constexpr float kBulletTimeLife = 0.5f; // s (scaled by the bullet time itself)

    void start() override;
    void update(float dt) override;

private:
    float _elapsed = 0.0f;
};

#pragma once
// The parachutist (kind 3).
#include "world/enemies/Enemy.h"

class EnemyParachutist : public Enemy {
public:
    static EnemyParachutist* create(); // autoreleased, null on failure
    bool canBeBitten() const override { return true; }
    void createBody() override;

protected:
    EnemyParachutist() = default;
    bool init();
};

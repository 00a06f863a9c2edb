#pragma once
// The enemy boat (kind 2).
#include "world/enemies/Enemy.h"

class EnemyBoat : public Enemy {
public:
    static EnemyBoat* create(); // autoreleased, null on failure
    bool canBeBitten() const override { return true; }
    void createBody() override;

protected:
    EnemyBoat() = default;
    bool init();
};

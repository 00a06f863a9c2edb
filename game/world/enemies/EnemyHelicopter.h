#pragma once
// The enemy helicopter (kind 1).
#include "world/enemies/Enemy.h"

class EnemyHelicopter : public Enemy {
public:
    static EnemyHelicopter* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    EnemyHelicopter() = default;
    bool init();
};

#pragma once
// The enemy bomber (kind 5).
#include "world/enemies/Enemy.h"

class EnemyBomber : public Enemy {
public:
    static EnemyBomber* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    EnemyBomber() = default;
    bool init();
};

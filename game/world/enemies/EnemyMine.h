#pragma once
// The sea mine (kind 7).
#include "world/enemies/Enemy.h"

class EnemyMine : public Enemy {
public:
    static EnemyMine* create(); // autoreleased, null on failure
    void createBody() override;

protected:
    EnemyMine() = default;
    bool init();
};

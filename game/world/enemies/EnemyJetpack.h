#pragma once
// The jetpack soldier (kind 4).
#include "world/enemies/Enemy.h"

class EnemyJetpack : public Enemy {
public:
    static EnemyJetpack* create(); // autoreleased, null on failure
    bool canBeBitten() const override { return true; }
    void createBody() override;

protected:
    EnemyJetpack() = default;
    bool init();
};

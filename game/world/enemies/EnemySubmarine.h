#pragma once
// The enemy submarine (kind 6).
#include "world/enemies/Enemy.h"

class EnemySubmarine : public Enemy {
public:
    static EnemySubmarine* create(); // autoreleased, null on failure
    bool canBeBitten() const override { return true; }
    // Only the torpedo (the aquatic rocket) reaches it under water.
    bool canBeShotWithGunType(GunType type) const override { return type == GunType::AcuaticRocket; }
    void createBody() override;

protected:
    EnemySubmarine() = default;
    bool init();
};

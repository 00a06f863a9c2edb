#pragma once
// The base of the seven enemies: a play object that is a target.
#include "play/GameEntity.h"

class Enemy : public GameEntity {
public:
    bool isEnemy() const override { return true; }
    // Every shot but the torpedo (the aquatic rocket), which runs under water.
    bool canBeShotWithGunType(GunType type) const override { return type != GunType::AcuaticRocket; }
    // Destroys the enemy on screen: it is no longer alive and leaves the entity layer.
    virtual void destroy() {
        setAlive(false);
        removeFromParent();
    }

protected:
    Enemy() = default;
    bool init() { return GameEntity::init(); }
};

#pragma once
// The enemy bomber (kind 5): it crosses the top of the screen from left to right at a quarter of
// the run's speed and drops trunc(4 d) + 1 shark bombs, bomb k of n at x = W × (k − 0.1) / (n + 1);
// the next bomb slides into the hanging place after each drop. Past 1.2 W it counts as dodged.
#include "engine/base/Geometry.h"
#include "world/enemies/Enemy.h"

class EnemyBomber : public Enemy {
public:
    static EnemyBomber* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;
    void willBeDestroyed() override;
    void runBombAnimation();

    float getSpeed() const;                   // points/s
    engine::Vec2 getGunStartPosition() const; // node space
    // The x at which bomb k (from 1) drops.
    float getPositionXWithBomb(int k) const;
    // The same for n bombs on a layer of width w.
    static float bombDropX(int k, int n, float w);
    engine::Node* getSprite() const { return getChildByTag(1); }
    engine::Node* getBomb() const { return getChildByTag(2); }

    engine::Vec2 exitPoint;
    int nextBomb = 1;
    int numBombs = 1;

protected:
    EnemyBomber() = default;
    bool init();
};

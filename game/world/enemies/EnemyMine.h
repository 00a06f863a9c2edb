#pragma once
// The enemy mine (kind 7): it drifts left on the waves at 15 m/s × max(d, 0.5) and fires nothing.
// A character that touches it takes a hit and the mine blows up without a kill, a dodge or a
// reward. Player 1's character passing it is watched: above it, the jump counts once it lands in
// the water again; level or below, the dive counts once it leaves the water. Each counts once.
#include "engine/base/Geometry.h"
#include "world/enemies/Enemy.h"

class EnemyMine : public Enemy {
public:
    static EnemyMine* create(); // autoreleased, null on failure
    void createBody() override;
    void update(float dt) override;
    void willBeDestroyed() override;

    float getSpeed() const; // points/s
    engine::Node* getSprite() const { return getChildByTag(1); }

    engine::Vec2 direction{-1.0f, 0.0f};
    bool jumpCounted = false;
    bool diveCounted = false;
    bool watching = true; // until player 1's character first gets right of the mine
    bool jumpPending = false;
    bool divePending = false;

protected:
    EnemyMine() = default;
    bool init();

private:
    void watchJumpAndDive();
};

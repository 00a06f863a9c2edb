#pragma once
// The enemy boat (kind 2): it comes in from the right at 2 m/s, holds at 0.75 W riding and tilting
// with the waves, and every 5 − 3.5 d s starts a 2 s firing cycle that lobs a bomb 1 s in at a
// random living player. After max(25 d, 10) s it backs off and, past 1.25 W, counts as dodged.
#include "engine/base/Geometry.h"
#include "world/enemies/Enemy.h"

class EnemyBoat : public Enemy {
public:
    static EnemyBoat* create(); // autoreleased, null on failure
    bool canBeBitten() const override { return true; }
    void createBody() override;
    void update(float dt) override;
    void willBeDestroyed() override;

    float getFireRate() const;    // s between two firing cycles
    float getBoatSpeed() const;   // points/s
    float getStayingTime() const; // s
    float getBurstRotation() const;
    engine::Node* getSprite() const { return getChildByTag(1); }
    // The aim point of a bomb at a target: halfway between the boat and the target, shifted left
    // by half the height of a target above the boat, at 0.75 H.
    static engine::Vec2 aimPoint(const engine::Vec2& boat, const engine::Vec2& target, float layerHeight);

    engine::Vec2 direction{-1.0f, 0.0f};
    engine::Vec2 gunOffset; // node space
    float fireTimer = 0.0f; // s since the last cycle began
    float elapsed = 0.0f;   // s since the boat was made
    engine::Rect hullRect;  // the waterline in node space

protected:
    EnemyBoat() = default;
    bool init();

private:
    void fireBomb();
    float difficulty() const;
};

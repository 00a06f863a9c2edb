#pragma once
// The enemy parachutist (kind 3): it glides on one straight line under a swinging parachute from
// beyond the upper right to a point left of the screen (a dodge there). One in d × 100 of them is
// armed and fires the enemies' slow pistol at the player picked at creation, within 45 degrees of
// straight down and no nearer than 0.3 H.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "player/Character.h"
#include "world/enemies/Enemy.h"

namespace engine {
class Sprite;
}

class EnemyParachutist : public Enemy {
public:
    static EnemyParachutist* create(); // autoreleased, null on failure
    bool canBeBitten() const override { return true; }
    void createBody() override;
    void update(float dt) override;
    void willBeDestroyed() override;

    float getFireRate() const; // s
    float getSpeed() const;    // points/s
    int getMaxPistolShots() const;
    std::string getBodyNameStart() const;
    engine::Sprite* getBodySprite() const;
    void playRandomScream() const;

    engine::RefPtr<Character> target; // chosen at creation, kept for life
    float fireTimer = 0.0f;
    engine::Vec2 landingPoint;
    engine::Vec2 direction;
    int bodyVariant = 0;
    bool isArmed = false;
    int aimFrame = -1;

protected:
    EnemyParachutist() = default;
    bool init();

private:
    float difficulty() const;
};

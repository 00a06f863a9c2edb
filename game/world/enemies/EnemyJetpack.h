#pragma once
// The enemy jetpack soldier (kind 4): it drops in from above the screen, steers towards a point
// 8 m above the player picked at creation (never below the sea's rest level), fires the enemies'
// slow pistol at him while he is not above it, and after max(25 d, 10) s climbs away out of the
// top of the screen (a dodge there).
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "player/Character.h"
#include "world/enemies/Enemy.h"

namespace engine {
class Sprite;
}

class EnemyJetpack : public Enemy {
public:
    static EnemyJetpack* create(); // autoreleased, null on failure
    bool canBeBitten() const override { return true; }
    void createBody() override;
    void update(float dt) override;
    void willBeDestroyed() override;

    float getFireRate() const;    // s
    float getMaxSpeed() const;    // points/s
    float getStayingTime() const; // s
    int getMaxPistolShots() const;
    std::string getBodyNameStart() const;
    engine::Sprite* getBodySprite() const;
    void playRandomScream() const;

    engine::RefPtr<Character> target; // chosen at creation, kept for life
    float fireTimer = 0.0f;
    float elapsed = 0.0f;
    engine::Vec2 velocity; // points/s
    int bodyVariant = 0;
    int aimFrame = -1;

protected:
    EnemyJetpack() = default;
    bool init();

private:
    float difficulty() const;
};

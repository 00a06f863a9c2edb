#pragma once
// The enemy helicopter (kind 1): it flies in high on the right and hunts one player at a time
// along its gun line, shown by a laser from the gun through a cross-hair down to the water. It
// turns and slides to bring the line onto its target while the cross-hair climbs or sinks to the
// target's height; once the cross-hair has stayed within 2 m for 1 − 0.75 d s it freezes, blinks
// the laser for 2 − 1.5 d s and fires 24 heavy-machine-gun shots at the frozen cross-hair. After
// max(15 d, 6) s of flight, or at once when its target's player dies, it flies off to the left.
//
// Angles: the gun line leaves at g = rotation + 145, clockwise from +x; the rotation stays in
// [−30, 0]. Positions are the play layer's points.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "player/Character.h"
#include "world/enemies/Enemy.h"

namespace engine {
class Sprite;
}

class EnemyHelicopter : public Enemy {
public:
    static constexpr int kEntryTag = 1;
    static constexpr int kHoverTag = 2;
    static constexpr int kLeavingTag = 3;
    static constexpr int kShots = 24;

    static EnemyHelicopter* create(); // autoreleased, null on failure
    void createBody() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void willBeDestroyed() override;

    void removeCrossHairLaser();
    // Stretches the beam from the laser start through the cross-hair to 1.25 times the distance at
    // which its line meets the sea's rest level; hidden while the cross-hair is not below the start.
    void scaleAndMoveCrossHairLaser();
    // Where the gun line meets the height y.
    float getCrossHairXWithY(float y) const;

    float getEntryTime() const;
    float getMinAngle() const { return -30.0f; }
    float getMaxAngle() const { return 0.0f; }
    float getShootAngle() const { return 145.0f; }
    float getAngleSpeed() const;       // degrees/s
    float getMaxMovementSpeed() const; // points/s
    float getMinPosX() const;
    float getMaxPosX() const;
    float getFlyingTime() const;
    float getTargetLockTime() const;
    float getTargetRadius() const; // points
    float getTargetWarningTime() const;
    float getTargetFiringTime() const { return 1.2f; }
    float getTargetFiringRate() const { return 0.05f; }
    engine::Vec2 getGunStartPosition() const;   // node space
    engine::Vec2 getBurstStartPosition() const; // node space
    engine::Vec2 getLaserStartPosition() const; // node space
    engine::Sprite* getHelicopterSprite() const;
    engine::Sprite* getBladesSprite() const;
    engine::Sprite* getCrossHairLaser() const { return crossHairLaser.get(); }
    // The horizontal scale of the beam for a laser start s, a cross-hair c, the sea's rest level
    // and the beam's width; 0 when the cross-hair is not below the start.
    // The lock after one sub-step: it builds by dt while the target is within the radius of the
    // cross-hair and otherwise falls twice as fast, never under 0.
    static float lockAfterStep(float lock, float distance, float radius, float dt);
    static float laserStretch(const engine::Vec2& s, const engine::Vec2& c, float restLevel, float width);

    engine::RefPtr<Character> target; // null when a new one is to be picked
    engine::RefPtr<engine::Sprite> crossHairLaser;
    engine::Vec2 velocity; // points/s; only x changes
    engine::Vec2 crossHair;
    bool isHunting = false;
    float flyingTime = 0.0f; // s since the end of the entry
    float lockTime = 0.0f;   // s of lock built up
    int loopSoundId = 0;     // the engine loop; below 1: none

protected:
    EnemyHelicopter() = default;
    bool init();

private:
    void hunt(float dt);
    void startFiring();
    void fireShot();
    void startLeaving();
    bool isTargetDead() const;
    float difficulty() const;
    engine::Size bodySize() const;
};

#pragma once
// The mount a character rides (its child tag 2, z 1): the rider's physics profile, read by the
// character's states, plus the engine loop while on the water, the water bubbles, the splashes
// of jumps, dives and landings, and a chain of explosions for death animations.
//
// The getters are in layer units: PTM is getPTMRatio(); velocities in points per second,
// accelerations in points per second squared, angles in degrees. A vehicle works only as the
// child of a rider (VehicleRider) inside the play scene; elsewhere its update and
// effects do nothing. Game thread only; the character calls update in every sub-step.
#include <new>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "kinds/VehicleType.h"

namespace engine {
class ParticleSystem;
}
class GameEntity;
class GameState;
class GameLayer;
class SeaLayer;
class VehicleRider;

class Vehicle : public engine::Node {
public:
    // The vehicle class of the type, initialised, autoreleased; null for a type outside 0..12
    // or when its init fails.
    static Vehicle* create(VehicleType type);
    ~Vehicle() override; // stops the engine loop

    // Slots in the base's order, with its defaults.
    virtual bool init(VehicleType type);
    virtual std::string getBodyShapeName() const = 0;
    virtual engine::Rect getFloatRect() const { return _floatRect; } // in the character's space
    virtual float getGravity() const;                                // -30 PTM
    virtual engine::Vec2 getMinVelocity() const;                     // (-15 PTM, -18 PTM)
    virtual engine::Vec2 getMaxVelocity() const;                     // (20 PTM, 18 PTM)
    virtual float getMinAngle() const { return -45.0f; }
    virtual float getMaxAngle() const { return 45.0f; }
    virtual float getMaxDegreesPerSecond() const { return 180.0f; }
    virtual float getAccelerationAngle() const { return 0.0f; }
    virtual float getMotorAcceleration() const;  // 40 PTM; 80 PTM with the accelerator gadget
    virtual float getMotorDecceleration() const; // -30 PTM; -60 PTM with the accelerator gadget
    virtual float getSplashVelocityThreshold() const;
    virtual float getFloatSpeed() const;
    virtual bool canDoubleJump() const { return false; }
    virtual bool canFly() const { return false; }
    virtual bool isShieldEnabled() const { return false; }
    // Six big explosions 0.25 s apart over the area around the character.
    virtual void runExplosion(const engine::Size& area);
    virtual void runAnimationIdle() {}
    virtual void runAnimationAcceleration() {}
    virtual void runAnimationDecceleration() {}
    virtual void runAnimationAim(GameEntity* /*target*/) {}
    virtual void runAnimationFire(GameEntity* /*target*/) {}
    virtual void runAnimationThrowGrenade(GameEntity* /*target*/) {}
    virtual void runAnimationThrowAquaticMissile(GameEntity* /*target*/) {}
    virtual void runAnimationJump();   // water splash and jump splash at a quarter of the float rectangle
    virtual void runAnimationDive();   // water splash at three quarters of it
    virtual void runAnimationSplash(); // both
    virtual void runAnimationHit() {}
    virtual void runAnimationDie(); // stops the engine loop
    virtual void runAnimationSamba() {}
    virtual void stopAnimationSamba() {}

    // The engine loop and the bubbles; called by the character in every sub-step.
    void update(float dt) override;

    void enableBubbles(const engine::Vec2& offset); // from the character's position, before rotation
    bool areBubblesEnabled() const { return _bubblesEnabled; }
    const engine::Vec2& getBubblesOffset() const { return _bubblesOffset; }
    engine::ParticleSystem* getBubbles() const {
        return _bubbles.get();
    } // null until the first sub-step in play

    VehicleRider* getCharacter() const; // the parent as a rider; null before it is added to one
    GameLayer* getGameLayer() const;    // the running play scene's play layer, or null
    GameState* getGameState() const;    // the running play scene's run state, or null
    SeaLayer* getSeaLayer() const;      // the character's sea; null: no sea (no clamp, no drift)
    int getNavigationSound() const { return _navigationSound; } // the loop's audio id, -1 when none

    static constexpr int kNoSound = -1;

protected:
    Vehicle() = default;

    engine::Rect _floatRect;

private:
    // Allocates a vehicle class for the factory's table (each class befriends Vehicle).
    template <typename T> static Vehicle* make() { return new (std::nothrow) T(); }
    void stopNavigationSound();
    void updateBubbles(VehicleRider& rider, GameLayer& layer, bool touchingWater);
    void explode(const engine::Size& area);
    float splashX(float fraction) const; // x of the character + R.x + fraction x R.w

    bool _bubblesEnabled = false;
    engine::Vec2 _bubblesOffset;
    engine::RefPtr<engine::ParticleSystem> _bubbles; // a child of the play layer's effects
    int _navigationSound = kNoSound;                 // ids below 1 are no sound
};

#pragma once
// The hippo (VehicleType 4): body, head, wagging tail and paddling legs. Every jump roars and
// opens the mouth; from 0.5 s into the jump, while still airborne and with something the rider
// could shoot in range, it breathes one flame (GunType 10, damage 50) along its heading. Tail
// and legs beat twice as fast while the rider accelerates.
#include "player/vehicles/VehiclePartSprites.h"

class VehicleHippo : public VehiclePartSprites {
public:
    static constexpr float kFlameDelay = 0.5f; // seconds into the jump
    static constexpr float kFlameDamage = 50.0f;

    void update(float dt) override; // the flame
    void runAnimationAcceleration() override;
    void runAnimationDecceleration() override;
    void runAnimationJump() override; // splashes, "boatJump.ogg", a roar, armed, the mouth opens
    void openMouth();
    void closeMouth();

    engine::Sprite* getBody() const { return getPart(1); }
    engine::Sprite* getTail() const { return getPart(2); }
    engine::Sprite* getHead() const { return getPart(3); }
    engine::Sprite* getLegs() const { return getPart(4); }
    engine::Speed* getTailAnimationAction() const { return getSpeedAction(2); }
    engine::Speed* getLegsAnimationAction() const { return getSpeedAction(4); }
    engine::Vec2 getGunStartPosition() const; // the mouth, in the vehicle node's space
    bool isArmed() const { return _armed; }
    bool isMouthOpen() const { return _mouthOpen; }

protected:
    friend class Vehicle; // the factory
    VehicleHippo() = default;

private:
    bool _armed = false;
    float _mouthTimer = 0.0f; // seconds since the last jump started
    bool _mouthOpen = false;
};

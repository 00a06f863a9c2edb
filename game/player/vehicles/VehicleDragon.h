#pragma once
// The dragon (VehicleType 10), a flying vehicle: body, tail and wings (drawn above), whose loops
// run twice as fast while the rider accelerates, and a "wings.ogg" flap while flying every
// 0.9 s divided by the wings' speed.
#include "player/vehicles/VehiclePartSprites.h"

class VehicleDragon : public VehiclePartSprites {
public:
    static constexpr float kFlapInterval = 0.90000004f; // seconds at speed 1

    void update(float dt) override; // the flap
    void runAnimationAcceleration() override;
    void runAnimationDecceleration() override;

    engine::Sprite* getMid() const { return getPart(1); }
    engine::Sprite* getTail() const { return getPart(2); }
    engine::Sprite* getWings() const { return getPart(3); }
    engine::Speed* getTailAnimationAction() const { return getSpeedAction(2); }
    engine::Speed* getWingsAnimationAction() const { return getSpeedAction(3); }

protected:
    friend class Vehicle; // the factory
    VehicleDragon() = default;

private:
    float _flapTimer = 0.0f;
};

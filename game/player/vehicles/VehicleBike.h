#pragma once
// The water bike (VehicleType 9), on the boat pattern, carries an overcharge orb: it charges for
// 2 s after each discharge, then shows over the bike and, as soon as an enemy the bike's laser
// can hit is in the rider's shoot range strictly within 10 degrees of the heading, fires a red
// laser (GunType 26, damage 50) along the heading.
#include "player/vehicles/VehicleBoat.h"

class VehicleBike : public VehicleBoat {
public:
    static constexpr float kChargeTime = 2.0f;   // seconds
    static constexpr float kConeDegrees = 10.0f; // strict
    static constexpr float kLaserDamage = 50.0f;
    static constexpr int kOverchargeTag = 2;

    bool init(VehicleType type) override; // the pattern, then the orb
    void update(float dt) override;       // the orb

    engine::Sprite* getOvercharge() const;
    float getOverchargeTimer() const { return _overchargeTimer; }
    // Whether the entity qualifies as the orb's target for a rider at `from` turned by `rotation`.
    static bool isInCone(const engine::Vec2& from, float rotation, const engine::Vec2& to);

protected:
    friend class Vehicle; // the factory
    VehicleBike() = default;

private:
    float _overchargeTimer = 0.0f;
};

#pragma once
// The submarine (VehicleType 6): while its rider is in the water it aims at the nearest enemy
// submarine ahead on the screen and runs a 1.8 s door cycle (action tag 1 on the ship) that
// launches one torpedo (GunType 15, damage 10) 0.9 s after the doors start to open. A started
// cycle always runs to its end.
#include "player/vehicles/VehiclePartSprites.h"

class GameEntity;

class VehicleSubmarine : public VehiclePartSprites {
public:
    static constexpr float kTorpedoDamage = 10.0f;

    void update(float dt) override;        // the target search
    void throwTorpedo(GameEntity* target); // nothing while a cycle runs

    engine::Sprite* getShip() const { return getPart(1); }
    engine::Vec2 getTorpedoStartPosition() const; // (0, -0.45 h) in the ship's space

protected:
    friend class Vehicle; // the factory
    VehicleSubmarine() = default;

private:
    void launch(const engine::Vec2& targetPoint);
};

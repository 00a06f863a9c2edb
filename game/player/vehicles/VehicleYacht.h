#pragma once
// The yacht (VehicleType 7): every 2.5 s in play, while its rider lives, it drops a banknote
// (Bill) from 1.05 H at a random x between 0.1 W and about 0.9 W.
#include "player/vehicles/VehiclePartSprites.h"

class VehicleYacht : public VehiclePartSprites {
public:
    static constexpr float kBillInterval = 2.5f; // seconds

    void update(float dt) override; // the banknote drop

    engine::Sprite* getShip() const { return getPart(1); }
    float getBillTimer() const { return _billTimer; }

protected:
    friend class Vehicle; // the factory
    VehicleYacht() = default;

private:
    float _billTimer = 0.0f; // seconds in play since the last banknote
};

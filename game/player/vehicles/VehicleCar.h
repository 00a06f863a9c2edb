#pragma once
// The car (VehicleType 11): its paint is drawn at each build, rand() % 3, and the colour adds
// 0.25 to one of the run's bonus factors for the rest of the run (white fire rate, red
// ammunition, black power; two cars stack). A still body swapped for a still wreck.
#include "player/vehicles/VehiclePartSprites.h"

class VehicleCar : public VehiclePartSprites {
public:
    static constexpr float kBonus = 0.25f;

    engine::Sprite* getBody() const { return getPart(1); }
    // The colour drawn at init: 0 white, 1 red, 2 black.
    int getColour() const { return _colour; }

protected:
    friend class Vehicle; // the factory
    VehicleCar() = default;
    std::string chooseWord(const VehiclePartsRow& row) override;

private:
    int _colour = 0;
};

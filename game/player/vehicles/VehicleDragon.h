#pragma once
// The dragon (VehicleType 10): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleDragon : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleDragon() = default;
};

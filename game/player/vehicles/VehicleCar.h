#pragma once
// The car (VehicleType 11): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleCar : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleCar() = default;
};

#pragma once
// The cloud (VehicleType 12): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleCloud : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleCloud() = default;
};

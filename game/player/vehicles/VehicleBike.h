#pragma once
// The water bike (VehicleType 9): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleBike : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleBike() = default;
};

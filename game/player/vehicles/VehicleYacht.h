#pragma once
// The yacht (VehicleType 7): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleYacht : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleYacht() = default;
};

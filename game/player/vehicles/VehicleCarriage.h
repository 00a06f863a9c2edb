#pragma once
// The carnival carriage (VehicleType 8): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleCarriage : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleCarriage() = default;
};

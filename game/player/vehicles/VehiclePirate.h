#pragma once
// The pirate ship (VehicleType 2): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehiclePirate : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehiclePirate() = default;
};

#pragma once
// The hippo (VehicleType 4): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleHippo : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleHippo() = default;
};

#pragma once
// The police boat (VehicleType 5): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehiclePolice : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehiclePolice() = default;
};

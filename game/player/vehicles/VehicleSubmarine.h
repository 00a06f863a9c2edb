#pragma once
// The submarine (VehicleType 6): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleSubmarine : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleSubmarine() = default;
};

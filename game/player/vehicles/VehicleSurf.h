#pragma once
// The surf board (VehicleType 3): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleSurf : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleSurf() = default;
};

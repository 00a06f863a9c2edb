#pragma once
// The shark (VehicleType 1): a vehicle of the boat pattern with its own rows of the vehicle
// tables (tuning, sheet and frames).
#include "player/vehicles/VehicleBoat.h"

class VehicleShark : public VehicleBoat {
protected:
    friend class Vehicle; // the factory
    VehicleShark() = default;
};

#pragma once
// The mounts a player can own and ride, in type order.
enum class VehicleType : int {
    Boat = 0,
    Shark = 1,
    Pirate = 2,
    Surf = 3,
    Hippo = 4,
    Police = 5,
    Submarine = 6,
    Yacht = 7,
    Carriage = 8,
    Bike = 9,
    Dragon = 10,
    Car = 11,
    Cloud = 12,
};

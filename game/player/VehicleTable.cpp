#include "player/VehicleTable.h"

namespace {
using VT = VehicleType;
constexpr bool kFlies = true;
constexpr bool kSwims = false;

// clang-format off
constexpr VehicleTuningRow kVehicleTuning[] = {
//   type            class               body shape          deg/s  accel angle  canFly  float rectangle (fx, fy, fw, fh)   bubbles (bx, by)
    {VT::Boat,      "VehicleBoat",      "vehicleBoat",      90,    -10.0f,      kSwims, {-0.35f, -0.32f, 0.65f, 0.15f},   {0.32f, -0.32f}},
    {VT::Hippo,     "VehicleHippo",     "vehicleHippo",     45,    {},          kSwims, {-0.2f,  -0.3f,  0.42f, 0.2f},    {0.37f, -0.3f}},
    {VT::Carriage,  "VehicleCarriage",  "vehicleCarriage",  45,    -5.0f,       kSwims, {-0.35f, -0.32f, 0.65f, 0.15f},   {0.32f, -0.32f}},
    {VT::Bike,      "VehicleBike",      "vehicleBike",      90,    -10.0f,      kSwims, {-0.17f, -0.37f, 0.67f, 0.18f},   {0.44f, -0.2f}},
    {VT::Dragon,    "VehicleDragon",    "vehicleDragon",    45,    {},          kFlies, {-0.25f, -0.45f, 0.5f,  0.07f},   {-0.15f, -0.45f}},
    {VT::Car,       "VehicleCar",       "vehicleCar",       45,    -15.0f,      kSwims, {-0.45f, -0.35f, 0.85f, 0.1f},    {0.38f, -0.38f}},
    {VT::Cloud,     "VehicleCloud",     "vehicleCloud",     90,    -10.0f,      kFlies, {-0.3f,  -0.3f,  0.6f,  0.1f},    {0.27f, -0.3f}},
    // The part-sprite vehicles.
    {VT::Police,    "VehiclePolice",    "vehiclePolice",    45,    -15.0f,      kSwims, {-0.35f, -0.45f, 0.75f, 0.25f},   {0.45f, -0.35f}},
    {VT::Shark,     "VehicleShark",     "vehicleShark",     45,    {},          kSwims, {-0.35f, -0.32f, 0.65f, 0.15f},   {0.32f, -0.32f}},
    {VT::Submarine, "VehicleSubmarine", "vehicleSubmarine", 45,    -5.0f,       kSwims, {-0.2f,  -0.23f, 0.5f,  0.16f},   {0.22f, -0.28f}},
    {VT::Pirate,    "VehiclePirate",    "vehiclePirate",    45,    -5.0f,       kSwims, {-0.35f, -0.23f, 0.68f, 0.16f},   {0.26f, -0.3f}},
    {VT::Surf,      "VehicleSurf",      "vehicleSurf",      45,    -15.0f,      kSwims, {-0.4f,  -0.3f,  0.85f, 0.1f},    {0.25f, -0.25f}},
    {VT::Yacht,     "VehicleYacht",     "vehicleYacht",     45,    -5.0f,       kSwims, {-0.35f, -0.4f,  0.7f,  0.15f},   {0.33f, -0.39f}},
};

// Vehicles without frame loops show their main sprite and their wreck as one-frame loops.
constexpr VehicleLookRow kVehicleLooks[] = {
//   type            sheet                     idle frames                  N  delay   dying frames                  N  delay  idle animation                dying animation
    {VT::Boat,      "vehicleBoat.plist",      "vehicleBoatIdle%.2d.png",   1, 0.08f, "vehicleBoatDying%.2d.png",   1, 0.2f, "vehicleBoatAnimationIdle",   "vehicleBoatAnimationDying"},
    {VT::Bike,      "vehicleBike.plist",      "vehicleBikeIdle%.2d.png",   1, 0.08f, "vehicleBikeDying%.2d.png",   1, 0.2f, "vehicleBikeAnimationIdle",   "vehicleBikeAnimationDying"},
    {VT::Cloud,     "vehicleCloud.plist",     "vehicleCloudIdle%.2d.png",  4, 0.08f, "vehicleCloudDying%.2d.png",  1, 0.2f, "VehicleCloudAnimationIdle",  "VehicleCloudAnimationDying"},
    {VT::Hippo,     "vehicleHippo.plist",     "vehicleHippoBody.png",      0, 0.08f, "vehicleHippoDying.png",      0, 0.2f, "vehicleHippoAnimationIdle",  "vehicleHippoAnimationDying"},
    {VT::Carriage,  "vehicleCarriage.plist",  "vehicleCarriageBody.png",   0, 0.08f, "vehicleCarriageDying.png",   0, 0.2f, "vehicleCarriageAnimationIdle", "vehicleCarriageAnimationDying"},
    {VT::Dragon,    "vehicleDragon.plist",    "vehicleDragonBody.png",     0, 0.08f, "vehicleDragonDying.png",     0, 0.2f, "vehicleDragonAnimationIdle", "vehicleDragonAnimationDying"},
    {VT::Car,       "vehicleCarWhite.plist",  "vehicleCarWhiteBody.png",   0, 0.08f, "vehicleCarWhiteDying.png",   0, 0.2f, "vehicleCarAnimationIdle",    "vehicleCarAnimationDying"},
    {VT::Police,    "vehiclePolice.plist",    "vehiclePoliceBody.png",     0, 0.08f, "vehiclePoliceDying.png",     0, 0.2f, "vehiclePoliceAnimationIdle", "vehiclePoliceAnimationDying"},
    {VT::Shark,     "vehicleShark.plist",     "vehicleSharkMid.png",       0, 0.08f, "vehicleSharkDying.png",      0, 0.2f, "vehicleSharkAnimationIdle",  "vehicleSharkAnimationDying"},
    {VT::Submarine, "vehicleSubmarine.plist", "vehicleSubmarine01.png",    0, 0.08f, "vehicleSubmarineDying.png",  0, 0.2f, "vehicleSubmarineAnimationIdle", "vehicleSubmarineAnimationDying"},
    {VT::Pirate,    "vehiclePirate.plist",    "vehiclePirateShip.png",     0, 0.08f, "vehiclePirateDying.png",     0, 0.2f, "vehiclePirateAnimationIdle", "vehiclePirateAnimationDying"},
    {VT::Surf,      "vehicleSurf.plist",      "vehicleSurfBoard.png",      0, 0.08f, "vehicleSurfDying.png",       0, 0.2f, "vehicleSurfAnimationIdle",   "vehicleSurfAnimationDying"},
    {VT::Yacht,     "vehicleYacht.plist",     "vehicleYacht01.png",        0, 0.08f, "vehicleYachtDying.png",      0, 0.2f, "vehicleYachtAnimationIdle",  "vehicleYachtAnimationDying"},
};
// clang-format on

template <typename Row, size_t N> const Row* findRow(const Row (&rows)[N], VehicleType type) {
    for (const Row& row : rows)
        if (row.type == type) return &row;
    return nullptr;
}
} // namespace

const VehicleTuningRow* findVehicleTuning(VehicleType type) {
    return findRow(kVehicleTuning, type);
}

const VehicleLookRow* findVehicleLook(VehicleType type) {
    return findRow(kVehicleLooks, type);
}

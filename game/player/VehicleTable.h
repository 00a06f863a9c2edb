#pragma once
// The vehicles' fixed data, one row per VehicleType: the tuning that differs from the Vehicle
// base (an empty cell, {}, keeps the base value) and the sprites the boat pattern builds from.
// Geometric factors multiply the body sprite's content size (w, h).
#include <optional>

#include "engine/base/Geometry.h"
#include "kinds/VehicleType.h"

struct VehicleTuningRow {
    VehicleType type;
    const char* className;
    const char* bodyShapeName; // the shape in "physics.plist" the character's body is made from
    float maxDegreesPerSecond;
    std::optional<float> accelerationAngle; // degrees
    bool canFly;
    engine::Rect floatRect; // (fx, fy, fw, fh)
    engine::Vec2 bubbles;   // (bx, by)
};

// The body sprite and its two loops. A count of 0 names one still frame instead of a pattern.
struct VehicleLookRow {
    VehicleType type;
    const char* sheet;
    const char* idleFrames;
    int idleCount;
    float idleDelay; // seconds a frame
    const char* dyingFrames;
    int dyingCount;
    float dyingDelay;
    const char* idleAnimation; // animation cache entries
    const char* dyingAnimation;
};

// The row of the type; null outside 0..12.
const VehicleTuningRow* findVehicleTuning(VehicleType type);
const VehicleLookRow* findVehicleLook(VehicleType type);

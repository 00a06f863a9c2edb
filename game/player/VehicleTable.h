#pragma once
// The vehicles' fixed data, one row per VehicleType: the tuning that differs from the Vehicle
// base (an empty cell, {}, keeps the base value), the body loops of the boat pattern and the
// parts of the part-sprite form. Geometric factors multiply the body or main sprite's content
// size (w, h).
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

// The part-sprite form: still part sprites at the vehicle node's origin (or an offset, factors
// of the main sprite's size), swapped for a still wreck sprite when the rider dies. The sheet
// and the frames are printf patterns over the vehicle's word ("%sBody.png"), so that a car of
// any colour reads the same row. The part with tag 1 is the main sprite.
struct VehiclePartRow {
    int tag;
    int z;
    const char* frame;   // pattern over the word
    engine::Vec2 offset; // factors of the main sprite's size
    bool living;         // shown by runAnimationIdle, hidden by runAnimationDie
    bool shown;          // visible when built (the wreck is not)
    bool additive;       // additive blending
};

enum class VehicleLoopOrder { Pyramid, Forward, Reverse };
// How a part's animation runs once built: in a speed control (tag 1, speed 1), on its own
// (tag 1), or only kept in the cache for the vehicle to play.
enum class VehicleLoopRun { InSpeed, Forever, CacheOnly };

struct VehicleLoopRow {
    const char* cacheName;
    const char* frames; // pattern with the two-digit number, over the word
    VehicleLoopOrder order;
    int count;
    float delay; // seconds a frame
    int partTag; // the part it runs on
    VehicleLoopRun run;
};

struct VehiclePartsRow {
    VehicleType type;
    const char* word;       // default word; the car draws its colour word instead
    const char* extraSheet; // a second sheet, or null
    float nodeScale;
    int wreckTag;
    VehiclePartRow parts[6]; // in the order they are added; tag 0 ends the list
    VehicleLoopRow loops[4]; // built in this order; a null cache name ends the list
};

// The row of the type; null outside 0..12 (and, for the looks, for the part-sprite vehicles;
// for the parts, for the vehicles whose body loops).
const VehicleTuningRow* findVehicleTuning(VehicleType type);
const VehicleLookRow* findVehicleLook(VehicleType type);
const VehiclePartsRow* findVehicleParts(VehicleType type);

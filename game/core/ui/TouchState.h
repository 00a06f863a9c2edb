#pragma once
// Where a finger was and when: the record the touch tracker fills for its callers.
#include "engine/base/Geometry.h"

struct TouchState {
    engine::Vec2 location; // in view coordinates: points, y pointing down
    double time = 0.0;     // wall-clock seconds since the epoch, with microseconds
};

#pragma once
// The global pixels-per-metre ratio between node units and the metres of the collision shapes.
#include <box2d/b2_math.h>

#include "engine/base/Geometry.h"

// Stores the ratio and its inverse. Set once at launch (32 / content scale factor); a value
// that is not a positive finite number is refused with a log line and the old ratio kept.
void setPTMRatio(float ratio);
float getPTMRatio();    // node units per metre; 32 until start-up sets it
float getPTMRatioInv(); // metres per node unit

// Node units to metres, each component times the inverse ratio.
b2Vec2 convertToBox2D(const engine::Vec2& point);

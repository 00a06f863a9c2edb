#pragma once
// How the play layer reads fingers: a vertical swipe fast enough is a jump (up) or a dive
// (down); in a two-player run the screen is split into one column per player.
#include "core/ui/TouchState.h"

namespace PlayInput {

enum class Swipe { None, Jump, Dive };

constexpr double kMinSampleInterval = 0.005; // seconds; closer samples are ignored

// From the touch's previous sample to its new one, both in view coordinates (y down).
Swipe classifySwipe(const TouchState& last, const TouchState& now, float layerHeight);

// The 0-based column of x when width is split into count columns; -1 outside them.
int columnOf(float x, float width, int count);

} // namespace PlayInput

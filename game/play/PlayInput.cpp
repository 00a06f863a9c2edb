/*
 * Turns touch samples into swipes and columns without keeping state, so the caller must hold the
 * previous sample.
 */
#include "play/PlayInput.h"

#include <cmath>

namespace PlayInput {

Swipe classifySwipe(const TouchState& last, const TouchState& now, float layerHeight) {
    const double elapsed = now.time - last.time;
    if (!(elapsed > kMinSampleInterval)) return Swipe::None;
    // This is 1.2 layer heights per second: 600 units per second for a height of 500.
    const double threshold = static_cast<double>(layerHeight) * 0.02 * 60.0;
    const double speed =
        static_cast<double>(now.location.y - last.location.y) / elapsed; // positive downwards
    if (-speed > threshold) return Swipe::Jump;
    if (speed > threshold) return Swipe::Dive;
    return Swipe::None;
}

int columnOf(float x, float width, int count) {
    if (count <= 0 || !(width > 0.0f)) return -1;
    const float column = std::floor(x / (width / static_cast<float>(count)));
    // The negated test also rejects NaN before the cast to int.
    if (!(column >= 0.0f) || column >= static_cast<float>(count)) return -1;
    return static_cast<int>(column);
}

} // namespace PlayInput

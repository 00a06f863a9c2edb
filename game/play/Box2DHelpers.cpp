#include "play/Box2DHelpers.h"

#include <cmath>

#include "engine/base/Log.h"

namespace {
float gPTMRatio = 32.0f;
float gPTMRatioInv = 1.0f / 32.0f;
} // namespace

void setPTMRatio(float ratio) {
    // A zero or broken ratio would turn every shape size into infinity.
    if (!(ratio > 0.0f) || !std::isfinite(ratio)) {
        engine::log("Pixels-per-metre ratio %f refused, keeping %f", static_cast<double>(ratio),
                    static_cast<double>(gPTMRatio));
        return;
    }
    gPTMRatio = ratio;
    gPTMRatioInv = 1.0f / ratio;
}

float getPTMRatio() {
    return gPTMRatio;
}

float getPTMRatioInv() {
    return gPTMRatioInv;
}

b2Vec2 convertToBox2D(const engine::Vec2& point) {
    return b2Vec2(point.x * gPTMRatioInv, point.y * gPTMRatioInv);
}

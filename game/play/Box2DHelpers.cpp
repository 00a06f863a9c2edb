#include "play/Box2DHelpers.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"

namespace {
constexpr float kReferenceRatio = 32.0f; // the reference screen's; the launch sets the real one
float gPTMRatio = kReferenceRatio;
float gPTMRatioInv = 1.0f / kReferenceRatio;
} // namespace

void setPTMRatio(float ratio) {
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("ptmRatio", nullptr, [] {
            gPTMRatio = kReferenceRatio;
            gPTMRatioInv = 1.0f / kReferenceRatio;
        });
        return true;
    }();
    (void)hooked;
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

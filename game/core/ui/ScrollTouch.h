#pragma once
// One sample of a drag: where the finger was (view points, y down) and when (whole
// wall-clock seconds).
#include <cstdint>

#include "engine/base/Geometry.h"

struct ScrollTouch {
    engine::Vec2 position;
    int64_t time = 0;

    ScrollTouch() = default;
    ScrollTouch(const engine::Vec2& p, int64_t t) : position(p), time(t) {}
};

#pragma once
// Matching the names a frame draws (sprite frames, node names and types) against the ones the
// autoplay looks for. It asks of every entry of every frame, so a name that cannot match is
// passed over on its length or its first letter. Also what a label's text and a picture's place
// tell: the amount a price shows, a picture lying on another.
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace host {

inline bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && (prefix.empty() || s[0] == prefix[0]) &&
           s.compare(0, prefix.size(), prefix) == 0;
}

// The number a label shows, its separators left out; -1 when it shows no digit.
inline long long amountOf(const std::string& text) {
    long long value = -1;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        value = (value < 0 ? 0 : value) * 10 + (c - '0');
        if (value > 1000000000000LL) return value;
    }
    return value;
}

// The middle of `box` lies within `outer` (edges included).
inline bool inside(const engine::Rect& box, const engine::Rect& outer) {
    return outer.containsPoint(engine::Vec2(box.getMidX(), box.getMidY()));
}

} // namespace host

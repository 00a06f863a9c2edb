/*
 * Creates a finger's record and advances it, shifting the current point into the previous one.
 */
#include "engine/events/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& viewPoint, float windowHeight) {
    return createRef(new (std::nothrow) Touch(),
                     [&](Touch* t) { return t->init(id, viewPoint, windowHeight); });
}

bool Touch::init(int id, const Vec2& viewPoint, float windowHeight) {
    _id = id;
    _windowHeight = windowHeight;
    _point = _previousPoint = _startPoint = viewPoint;
    return true;
}

// The start point stays put. A new window height also changes how the older points convert to
// locations.
void Touch::moveTo(const Vec2& viewPoint, float windowHeight) {
    _previousPoint = _point;
    _point = viewPoint;
    _windowHeight = windowHeight;
}

} // namespace engine

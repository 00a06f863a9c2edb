#pragma once
// One finger. View points are y down (as the host injects them); locations are points,
// y up: (x, window height - y). A held touch stays valid after it ended and keeps its
// last location.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    // Autoreleased. The start and previous locations begin at the given point.
    static Touch* create(int id, const Vec2& viewPoint, float windowHeight);

    int getId() const { return _id; }

    Vec2 getLocation() const { return toLocation(_point); }
    Vec2 getPreviousLocation() const { return toLocation(_previousPoint); }
    Vec2 getStartLocation() const { return toLocation(_startPoint); }
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    const Vec2& getLocationInView() const { return _point; }
    const Vec2& getPreviousLocationInView() const { return _previousPoint; }
    const Vec2& getStartLocationInView() const { return _startPoint; }

    // The next point of the same finger: the current one becomes the previous one.
    void moveTo(const Vec2& viewPoint, float windowHeight);

private:
    Touch() = default;
    bool init(int id, const Vec2& viewPoint, float windowHeight);
    Vec2 toLocation(const Vec2& viewPoint) const { return {viewPoint.x, _windowHeight - viewPoint.y}; }

    int _id = 0;
    float _windowHeight = 0.0f;
    Vec2 _point;
    Vec2 _previousPoint;
    Vec2 _startPoint;
};

} // namespace engine

#pragma once
// One tracked finger: the touch, the owner it belongs to (the play layer), and its location
// and time at the last update. Holds both the touch and the owner.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {
class Touch;
}

class TouchTrackerObject : public engine::Ref {
public:
    // Autoreleased; takes the touch's location in view and the time now. Null for a null touch.
    static TouchTrackerObject* create(engine::Touch* touch, engine::Ref* object);

    // Takes the touch's location in view and the time again.
    void updateState();

    engine::Touch* getTouch() const { return _touch.get(); }
    engine::Ref* getObject() const { return _object.get(); }
    const engine::Vec2& getLocation() const { return _location; }
    double getTime() const { return _time; }

private:
    TouchTrackerObject() = default;
    bool init(engine::Touch* touch, engine::Ref* object);

    engine::RefPtr<engine::Touch> _touch;
    engine::RefPtr<engine::Ref> _object;
    engine::Vec2 _location;
    double _time = 0.0;
};

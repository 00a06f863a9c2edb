#pragma once
// One touch at a time. onTouchBegan returns the claim; moved, ended and cancelled of that
// touch then come only to the claimers. A swallowing claimer ends the offer of began.
// Without onTouchBegan the listener never claims.
#include <functional>

#include "engine/events/EventListener.h"

namespace engine {

class Event;
class Touch;

class TouchListener : public EventListener {
public:
    static TouchListener* create(); // autoreleased

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

private:
    TouchListener() : EventListener(Type::Touch) {}

    bool _swallowTouches = false;
};

} // namespace engine

/*
 * Pairs a touch with its owner and samples the touch's place and the clock together, once on
 * creation and again on request.
 */
#include "core/ui/TouchTrackerObject.h"

#include <new>

#include "core/ui/TouchTracker.h"
#include "engine/events/Touch.h"

TouchTrackerObject* TouchTrackerObject::create(engine::Touch* touch, engine::Ref* object) {
    return engine::createRef(new (std::nothrow) TouchTrackerObject(),
                             [&](TouchTrackerObject* o) { return o->init(touch, object); });
}

bool TouchTrackerObject::init(engine::Touch* touch, engine::Ref* object) {
    if (!touch) return false;
    _touch = touch;
    _object = object;
    // The first sample is taken here, so an entry has a real location and time before anyone asks
    // for an update.
    updateState();
    return true;
}

void TouchTrackerObject::updateState() {
    _location = _touch->getLocationInView();
    _time = TouchTracker::now();
}

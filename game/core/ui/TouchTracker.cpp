/*
 * Keeps a list that ties touches to their owners and answers lookups in both directions by walking
 * it from the front. A touch enters through trackTouch(), has its record refreshed by
 * updateTouchState(), and leaves through one of the untrack calls. The lookups compare pointers,
 * so a touch must be untracked when it ends or its entry stays in the list.
 */
#include "core/ui/TouchTracker.h"

#include "core/text/TimeUtil.h"
#include "engine/Director.h"
#include "engine/events/Touch.h"

TouchTracker* TouchTracker::getInstance() {
    // The lambda runs once, on the first call, so the cache hook is registered a single time. It
    // may hold the bare pointer because the tracker is never deleted.
    static TouchTracker* instance = [] {
        auto* tracker = new TouchTracker();
        // Touches of one test's director mean nothing to the next.
        engine::Director::getInstance()->addCacheHooks("touchTracker", nullptr,
                                                       [tracker] { tracker->untrackAllTouches(); });
        return tracker;
    }();
    return instance;
}

void TouchTracker::trackTouch(engine::Touch* touch, engine::Ref* object) {
    // The entry is autoreleased and the list's own hold keeps it alive. A null touch gives no
    // entry and is dropped silently.
    if (TouchTrackerObject* entry = TouchTrackerObject::create(touch, object)) _entries.pushBack(entry);
}

TouchTrackerObject* TouchTracker::getTrackerObjectWithTouch(engine::Touch* touch) const {
    for (TouchTrackerObject* entry : _entries)
        if (entry->getTouch() == touch) return entry;
    return nullptr;
}

TouchTrackerObject* TouchTracker::getTrackerObjectWithObject(engine::Ref* object) const {
    for (TouchTrackerObject* entry : _entries)
        if (entry->getObject() == object) return entry;
    return nullptr;
}

engine::Ref* TouchTracker::getObject(engine::Touch* touch) const {
    TouchTrackerObject* entry = getTrackerObjectWithTouch(touch);
    return entry ? entry->getObject() : nullptr;
}

engine::Touch* TouchTracker::getTouch(engine::Ref* object) const {
    TouchTrackerObject* entry = getTrackerObjectWithObject(object);
    return entry ? entry->getTouch() : nullptr;
}

engine::Vector<engine::Touch*> TouchTracker::getTouches(engine::Ref* object) const {
    engine::Vector<engine::Touch*> touches;
    // Unlike getTouch(), this goes through the whole list, as one owner may have several fingers
    // down.
    for (TouchTrackerObject* entry : _entries)
        if (entry->getObject() == object) touches.pushBack(entry->getTouch());
    return touches;
}

engine::Vector<engine::Touch*> TouchTracker::getAllTouches() const {
    engine::Vector<engine::Touch*> touches;
    touches.reserve(_entries.size());
    for (TouchTrackerObject* entry : _entries)
        touches.pushBack(entry->getTouch());
    return touches;
}

void TouchTracker::untrackTouch(engine::Touch* touch) {
    // erase() returns the entry after the removed one, so the iterator moves on by itself only
    // when nothing was removed. The walk does not stop at the first match because a touch can be
    // listed twice.
    for (auto it = _entries.begin(); it != _entries.end();) {
        if ((*it)->getTouch() == touch)
            it = _entries.erase(it);
        else
            ++it;
    }
}

void TouchTracker::untrackAllTouches() {
    _entries.clear();
}

bool TouchTracker::updateTouchState(engine::Touch* touch, TouchState& state) {
    TouchTrackerObject* entry = getTrackerObjectWithTouch(touch);
    if (!entry) return false;
    // The refresh comes before the copy; a caller that needs the previous sample for a speed must
    // read it with getLastUpdatedTouchState() first.
    entry->updateState();
    state.location = entry->getLocation();
    state.time = entry->getTime();
    return true;
}

bool TouchTracker::getLastUpdatedTouchState(engine::Touch* touch, TouchState& state) const {
    TouchTrackerObject* entry = getTrackerObjectWithTouch(touch);
    if (!entry) return false;
    state.location = entry->getLocation();
    state.time = entry->getTime();
    return true;
}

double TouchTracker::now() {
    return TimeUtil::nowSeconds();
}

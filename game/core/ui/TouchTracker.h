#pragma once
// The fingers down on the play layer and whom each belongs to, with every finger's location and
// time at its last update: the play layer measures swipe speeds from them. Entries are kept in
// the order the touches were tracked; a touch tracked twice is listed twice.
// Game thread only.
#include "core/ui/TouchState.h"
#include "core/ui/TouchTrackerObject.h"
#include "engine/base/Vector.h"

namespace engine {
class Touch;
}

class TouchTracker {
public:
    static TouchTracker* getInstance(); // made empty on first use, never destroyed

    void trackTouch(engine::Touch* touch, engine::Ref* object);                // no check for a tracked touch
    TouchTrackerObject* getTrackerObjectWithTouch(engine::Touch* touch) const; // first entry, or null
    TouchTrackerObject* getTrackerObjectWithObject(engine::Ref* object) const;
    engine::Ref* getObject(engine::Touch* touch) const;
    engine::Touch* getTouch(engine::Ref* object) const;
    // Retaining lists, in tracking order.
    engine::Vector<engine::Touch*> getTouches(engine::Ref* object) const;
    engine::Vector<engine::Touch*> getAllTouches() const;
    void untrackTouch(engine::Touch* touch); // every entry of the touch
    void untrackAllTouches();

    // First entry of the touch: takes its location and time now, copies both into the state;
    // false (state untouched) when the touch is not tracked.
    bool updateTouchState(engine::Touch* touch, TouchState& state);
    // Copies the entry's last location and time; false (state untouched) when not tracked.
    bool getLastUpdatedTouchState(engine::Touch* touch, TouchState& state) const;

    size_t getTrackedCount() const { return _entries.size(); }

    // Seconds since the epoch with microseconds, from the game's wall clock (TimeUtil).
    static double now();

    TouchTracker(const TouchTracker&) = delete;
    TouchTracker& operator=(const TouchTracker&) = delete;

private:
    TouchTracker() = default;

    engine::Vector<TouchTrackerObject*> _entries;
};

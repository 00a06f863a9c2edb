#pragma once
// Touches, swipes and keys replayed at given frames.
//
// One event a line, '#' starts a comment; coordinates are window points with
// y down (as a finger on the screen):
//   <frame> began <id> <x> <y>
//   <frame> moved <id> <x> <y>
//   <frame> ended <id> <x> <y>
//   <frame> cancelled <id> <x> <y>
//   <frame> tap <x> <y>                         began now, ended 2 frames later (touch 0)
//   <frame> swipe <x1> <y1> <x2> <y2> <frames>  touch 0 moved in a straight line
//   <frame> hold <x> <y> <frames>               touch 0 held still
//   <frame> key back
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace host {

struct InputEvent {
    enum class Kind { Began, Moved, Ended, Cancelled, KeyBack };
    int frame = 0;
    Kind kind = Kind::Began;
    int touchId = 0;
    engine::Vec2 point;
};

class InputScript {
public:
    // False with one message per bad line; good lines are kept.
    bool loadFile(const std::string& path);
    bool parse(const std::string& text);
    void add(const InputEvent& event);
    // The events of one frame, in file order.
    void eventsForFrame(int frame, std::vector<InputEvent>& out) const;
    bool empty() const { return _events.empty(); }
    int lastFrame() const;

private:
    std::vector<InputEvent> _events; // sorted by frame, stable
};

} // namespace host

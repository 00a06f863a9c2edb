#pragma once
// Touches, swipes and keys replayed at given frames.
//
// One event a line, '#' starts a comment; coordinates are window points with
// y down (as a finger on the screen); frames count from 0:
//   <frame> began <id> <x> <y>
//   <frame> moved <id> <x> <y>
//   <frame> ended <id> <x> <y>
//   <frame> cancelled <id> <x> <y>
//   <frame> tap <x> <y>                         began now, ended 2 frames later (touch 0)
//   <frame> swipe <x1> <y1> <x2> <y2> <frames>  touch 0 moved in a straight line, once a frame,
//                                               ended the frame after it arrives
//   <frame> hold <x> <y> <frames>               touch 0 held still
//   <frame> key back
// Every event a line makes, the last one included, must fall before the run's frame
// count; a line that does not is refused whole. A script is a regular file of at most
// kMaxFileSize bytes.
#include <cstddef>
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
    // Events must fall on frames 0 .. frameCount - 1.
    explicit InputScript(int frameCount);

    static constexpr size_t kMaxFileSize = 16u << 20;

    // False with one message per bad line; good lines are kept. A file that cannot be read
    // (missing, not a regular file, too large) gives false with `fileError` set, nothing logged.
    bool loadFile(const std::string& path, std::string& fileError);
    bool parse(const std::string& text);
    // The events of one frame, in the order of their lines. Asked frame after frame, as the
    // host does, a frame costs only the swipes under way in it.
    void eventsForFrame(int frame, std::vector<InputEvent>& out) const;
    bool empty() const { return _events.empty() && _swipes.empty(); }
    int lastFrame() const;

private:
    struct Entry {
        InputEvent event;
        int line; // orders the events of one frame
    };
    // The moves of a swipe, made when their frame is asked for rather than one entry a frame.
    struct Swipe {
        int first; // frame of the first move
        int frames;
        engine::Vec2 from, to;
        int line;
    };
    bool parseLine(const std::string& line, int lineNo);

    int _frameCount;
    std::vector<Entry> _events; // sorted by frame, then line
    std::vector<Swipe> _swipes; // sorted by first frame
    // The swipes under way at the frame asked last: the ones before _nextSwipe have started.
    mutable int _askedFrame = -1;
    mutable size_t _nextSwipe = 0;
    mutable std::vector<size_t> _underWay;
};

} // namespace host

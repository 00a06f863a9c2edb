/*
 * Turns script text into a list of events sorted by frame and a separate list of swipes, then
 * tells which events fall on a given frame. Parsing stores nothing of a line until the whole line
 * has passed its checks, and sorts after the last one, because the frame lookup relies on that
 * order. The lookup is const but moves a cursor shared between calls, so two threads must not ask
 * at the same time. Parsing a second text adds to the events already held.
 */
#include "InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"

namespace host {

using engine::Vec2;

namespace {

// A whole number word; false when it is not one or does not fit in a long long.
bool readWhole(std::istringstream& words, long long& out) {
    std::string word;
    if (!(words >> word)) return false;
    // strtoll sets errno on overflow but does not clear it otherwise, so an older ERANGE would
    // refuse a good number. The test on `end` refuses words with a tail, such as "12x".
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(word.c_str(), &end, 10);
    if (end == word.c_str() || *end != '\0' || errno == ERANGE) return false;
    out = v;
    return true;
}

bool readPoint(std::istringstream& words, Vec2& out) {
    return static_cast<bool>(words >> out.x >> out.y) && std::isfinite(out.x) && std::isfinite(out.y);
}

} // namespace

InputScript::InputScript(int frameCount) : _frameCount(frameCount) {}

bool InputScript::loadFile(const std::string& path, std::string& fileError) {
    std::string text;
    // Only a missing file gets its message here; on Failed the reader's own text in fileError is
    // kept.
    switch (engine::readRegularFile(path, kMaxFileSize, text, fileError)) {
    case engine::ReadResult::Ok:
        return parse(text);
    case engine::ReadResult::Missing:
        fileError = "no such file";
        return false;
    case engine::ReadResult::Failed:
        return false;
    }
    return false;
}

bool InputScript::parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    bool ok = true;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so a message gives the line's place
        // in the text.
        ++lineNo;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!parseLine(line, lineNo)) ok = false;
    }
    // Lines come in any order; one sort keeps each frame's events in line order.
    std::stable_sort(_events.begin(), _events.end(),
                     [](const Entry& a, const Entry& b) { return a.event.frame < b.event.frame; });
    // Sorted by first move, so the walk in eventsForFrame can stop at the first swipe that starts
    // later.
    std::stable_sort(_swipes.begin(), _swipes.end(),
                     [](const Swipe& a, const Swipe& b) { return a.first < b.first; });
    // _underWay holds indexes into _swipes, which the sort has just moved, so the walk starts
    // afresh.
    _askedFrame = -1;
    _nextSwipe = 0;
    _underWay.clear();
    return ok;
}

bool InputScript::parseLine(const std::string& line, int lineNo) {
    std::istringstream words(line);
    long long frame = 0;
    if (!readWhole(words, frame)) {
        engine::log("skerrin: script line %d: expected a frame number: %s", lineNo, line.c_str());
        return false;
    }
    std::string verb;
    words >> verb;

    using Kind = InputEvent::Kind;
    InputEvent e;
    // `frames` stays 0 for verbs without a length, so the one range check further down serves
    // every verb.
    Vec2 a, b;
    long long touchId = 0, frames = 0;
    // The line's events span `frames` + `extra` frames after `frame`: tap 2, swipe frames + 1,
    // hold frames.
    long long extra = 0;
    bool good = true;
    if (verb == "began" || verb == "moved" || verb == "ended" || verb == "cancelled") {
        e.kind = verb == "began"   ? Kind::Began
                 : verb == "moved" ? Kind::Moved
                 : verb == "ended" ? Kind::Ended
                                   : Kind::Cancelled;
        good = readWhole(words, touchId) && touchId >= 0 && touchId <= 1000 && readPoint(words, a);
    } else if (verb == "tap") {
        good = readPoint(words, a);
        extra = 2;
    } else if (verb == "swipe") {
        good = readPoint(words, a) && readPoint(words, b) && readWhole(words, frames) && frames > 0;
        extra = 1;
    } else if (verb == "hold") {
        good = readPoint(words, a) && readWhole(words, frames) && frames > 0;
    } else if (verb == "key") {
        std::string key;
        words >> key;
        good = key == "back";
        e.kind = Kind::KeyBack;
    } else {
        good = false;
    }
    // A leftover word refuses the line: "5 tap 10 20 30" is an error, not a tap with a number
    // ignored.
    std::string rest;
    if (good && words >> rest) good = false;
    if (!good) {
        engine::log("skerrin: script line %d not understood: %s", lineNo, line.c_str());
        return false;
    }
    // Each number is bounded before the sum, so the sum cannot overflow.
    if (frame < 0 || frame >= _frameCount || frames >= _frameCount || frame + frames + extra >= _frameCount) {
        engine::log("skerrin: script line %d: its events run past the last frame %d of the run: %s", lineNo,
                    _frameCount - 1, line.c_str());
        return false;
    }

    const int at = static_cast<int>(frame);
    // Every event carries its line number, which later decides the order between a stored event
    // and a swipe's move on the same frame.
    auto add = [&](int f, Kind kind, int id, Vec2 p) { _events.push_back({{f, kind, id, p}, lineNo}); };
    if (verb == "tap") {
        add(at, Kind::Began, 0, a);
        add(at + 2, Kind::Ended, 0, a);
    } else if (verb == "swipe") {
        // For "10 swipe ... 5" the touch begins on frame 10, moves on 11 to 15 and ends on 16. The
        // range check tested 10 + 5 + 1 = 16, so the run needs at least 17 frames.
        const int n = static_cast<int>(frames);
        add(at, Kind::Began, 0, a);
        _swipes.push_back({at + 1, n, a, b, lineNo});
        add(at + n + 1, Kind::Ended, 0, b);
    } else if (verb == "hold") {
        add(at, Kind::Began, 0, a);
        add(at + static_cast<int>(frames), Kind::Ended, 0, a);
    } else {
        // A key line reads no id or point, so its event has touch id 0.
        add(at, e.kind, static_cast<int>(touchId), a);
    }
    return true;
}

void InputScript::eventsForFrame(int frame, std::vector<InputEvent>& out) const {
    out.clear();
    // Events of one frame lie side by side after the sort, so the first is found by binary search
    // and the rest by stepping on.
    auto lo = std::lower_bound(_events.begin(), _events.end(), frame,
                               [](const Entry& e, int f) { return e.event.frame < f; });
    auto hi = lo;
    while (hi != _events.end() && hi->event.frame == frame)
        ++hi;
    if (frame < _askedFrame) { // asked back in time: start the walk over
        _nextSwipe = 0;
        _underWay.clear();
    }
    _askedFrame = frame;
    // Swipes that began on skipped frames are taken in too; those already over are dropped just
    // below.
    while (_nextSwipe < _swipes.size() && _swipes[_nextSwipe].first <= frame)
        _underWay.push_back(_nextSwipe++);
    // A swipe's last move is on frame first + frames - 1.
    _underWay.erase(std::remove_if(_underWay.begin(), _underWay.end(),
                                   [&](size_t i) { return _swipes[i].first + _swipes[i].frames <= frame; }),
                    _underWay.end());
    std::vector<Entry> moving; // swipes under way this frame: rare, so made only then
    for (size_t index : _underWay) {
        const Swipe& s = _swipes[index];
        // With first 11 and frames 5, frame 11 gives 1/5 of the way and frame 15 gives 5/5, the
        // end point. The start point needs no move, as the began event has it.
        const int i = frame - s.first + 1; // 1 .. frames while under way
        moving.push_back(
            {{frame, InputEvent::Kind::Moved, 0, s.from.lerp(s.to, float(i) / float(s.frames))}, s.line});
    }
    // Without moves the stored range is already in line order and needs no merge.
    if (moving.empty()) {
        for (auto it = lo; it != hi; ++it)
            out.push_back(it->event);
        return;
    }
    moving.insert(moving.end(), lo, hi);
    // The moves come in order of their swipes' start and the stored events follow them, so only a
    // sort by line restores the script's order.
    std::stable_sort(moving.begin(), moving.end(),
                     [](const Entry& a, const Entry& b) { return a.line < b.line; });
    for (const Entry& e : moving)
        out.push_back(e.event);
}

int InputScript::lastFrame() const {
    // The sort by frame makes the last entry the latest one. An empty script gives -1, a frame
    // that no run has.
    int last = _events.empty() ? -1 : _events.back().event.frame;
    for (const Swipe& s : _swipes)
        last = std::max(last, s.first + s.frames - 1);
    return last;
}

} // namespace host

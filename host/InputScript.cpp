#include "InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace host {

using engine::Vec2;

void InputScript::add(const InputEvent& event) {
    auto it = std::upper_bound(_events.begin(), _events.end(), event,
                               [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    _events.insert(it, event);
}

bool InputScript::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        engine::log("skerrin: can not read script %s", path.c_str());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str());
}

bool InputScript::parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    bool ok = true;
    while (std::getline(lines, line)) {
        ++lineNo;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        int frame = 0;
        std::string verb;
        if (!(words >> frame)) {
            if (line.find_first_not_of(" \t\r") != std::string::npos) {
                engine::log("skerrin: script line %d: expected a frame number", lineNo);
                ok = false;
            }
            continue;
        }
        words >> verb;
        InputEvent e;
        e.frame = frame;
        bool good = frame >= 0;
        if (verb == "began" || verb == "moved" || verb == "ended" || verb == "cancelled") {
            e.kind = verb == "began"   ? InputEvent::Kind::Began
                     : verb == "moved" ? InputEvent::Kind::Moved
                     : verb == "ended" ? InputEvent::Kind::Ended
                                       : InputEvent::Kind::Cancelled;
            good = good && static_cast<bool>(words >> e.touchId >> e.point.x >> e.point.y);
            if (good) add(e);
        } else if (verb == "tap") {
            Vec2 p;
            good = good && static_cast<bool>(words >> p.x >> p.y);
            if (good) {
                add({frame, InputEvent::Kind::Began, 0, p});
                add({frame + 2, InputEvent::Kind::Ended, 0, p});
            }
        } else if (verb == "swipe") {
            Vec2 a, b;
            int frames = 0;
            good = good && static_cast<bool>(words >> a.x >> a.y >> b.x >> b.y >> frames) && frames > 0;
            if (good) {
                add({frame, InputEvent::Kind::Began, 0, a});
                for (int i = 1; i <= frames; ++i)
                    add({frame + i, InputEvent::Kind::Moved, 0, a.lerp(b, float(i) / frames)});
                add({frame + frames + 1, InputEvent::Kind::Ended, 0, b});
            }
        } else if (verb == "hold") {
            Vec2 p;
            int frames = 0;
            good = good && static_cast<bool>(words >> p.x >> p.y >> frames) && frames > 0;
            if (good) {
                add({frame, InputEvent::Kind::Began, 0, p});
                add({frame + frames, InputEvent::Kind::Ended, 0, p});
            }
        } else if (verb == "key") {
            std::string key;
            words >> key;
            good = good && key == "back";
            if (good) add({frame, InputEvent::Kind::KeyBack, 0, Vec2()});
        } else {
            good = false;
        }
        if (!good) {
            engine::log("skerrin: script line %d not understood: %s", lineNo, line.c_str());
            ok = false;
        }
    }
    return ok;
}

void InputScript::eventsForFrame(int frame, std::vector<InputEvent>& out) const {
    out.clear();
    auto lo = std::lower_bound(_events.begin(), _events.end(), frame,
                               [](const InputEvent& e, int f) { return e.frame < f; });
    for (auto it = lo; it != _events.end() && it->frame == frame; ++it)
        out.push_back(*it);
}

int InputScript::lastFrame() const {
    return _events.empty() ? -1 : _events.back().frame;
}

} // namespace host

#pragma once
// --frame-times FILE: one line per frame with where its game-thread time went, and a
// summary of the frames over the budget (4 ms) at the end. Figures are milliseconds.
//
//   # frame total input swap update queue visit draw after release decodes late pace cause
//   573 1.234 0.000 0.000 0.812 0.020 0.201 0.180 0.000 0.021 0 0 0.000 -
//   ...
//   # frames 6791, over 4 ms: 0, longest 3.1 ms at frame 240 (draw)
//
// total is the game's handling of the frame's touches and keys (input) and the director's
// step (swap .. release); decodes counts the textures decoded on the
// game thread in that step that nobody had asked to decode ahead (a seeded run's are the same
// every time), late those asked ahead but not decoded yet at their first use (the step waited or
// decoded them; this depends on the machine's speed); pace is the headless host's wait for background loads
// before the step (it keeps seeded runs exact; a window never waits there), reported apart. cause names the
// phase that took longest, or "decode" when a texture was decoded (or waited for) in it.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/Director.h"

namespace host {

class FrameTimes {
public:
    static constexpr double kBudgetMs = 4.0;

    // False (errno set) when the file can not be opened.
    bool open(const std::string& path);
    bool isOpen() const { return _file != nullptr; }
    void record(int frame, double inputMs, const engine::Director::StepTimes& step, uint64_t decodes,
                uint64_t late, double paceMs);
    // The summary line; false when the file could not be written whole.
    bool close();

    // The phase a frame's time is put down to (exposed for the tests).
    static const char* causeOf(double inputMs, const engine::Director::StepTimes& step, uint64_t decodes);

private:
    std::unique_ptr<FILE, int (*)(FILE*)> _file{nullptr, std::fclose};
    int _frames = 0;
    int _over = 0;
    double _longest = 0.0;
    int _longestFrame = -1;
    std::string _longestCause;
    std::map<std::string, int> _overByCause;
};

} // namespace host

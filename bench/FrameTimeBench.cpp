// A whole autoplayed run of the program, headless and seeded, with the drawing backend the host
// uses (gl by default; software too), timed frame by frame through --frame-times: the frames
// whose game-thread step took over 4 ms, what they were spent on, the longest, and the run's
// speed. A frame is the game's handling of its touches and keys and the director's step
// (updates, queue, visit, drawing, captures, release);
// the headless host's wait for background loads before a step, which keeps seeded runs exact
// and which a window never makes, is counted apart (pace_ms).
//
// Counters: frames, over_4ms, longest_ms, longest_frame, over_<cause> (decode, input, swap,
// update, queue, visit, draw, after, release), decodes (textures decoded on the game thread that were
// not asked ahead), late_decodes_ahead (asked ahead, first used before they were decoded),
// pace_ms (the headless waits, summed), x_real_time (game time over wall time of the loop).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "BenchSupport.h"
#include "HostRun.h"

namespace {

struct FrameFigures {
    int frames = 0, over = 0, longestFrame = -1;
    double longest = 0.0, pace = 0.0, wall = 0.0, gameTime = 0.0;
    long decodes = 0, late = 0;
    std::map<std::string, int> overByCause;
    bool ok = false;
};

FrameFigures playRun(const std::string& renderer) {
    FrameFigures figures;
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("skerrin-frame-times-" + std::to_string(::getpid()) + "-" + renderer + ".txt"))
                                 .string();
    const bool ran =
        bench::runHost("--renderer " + renderer + " --frame-times " + file, [&](const char* line) {
            int f = 0;
            double game = 0.0, wall = 0.0, fps = 0.0;
            if (std::sscanf(line, "skerrin: %d frames, %lf s of game time, %lf s of wall time (%lf", &f,
                            &game, &wall, &fps) == 4) {
                figures.gameTime = game;
                figures.wall = wall;
            }
        });
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int frame = 0;
        double total = 0.0, phase = 0.0, pace = 0.0;
        long decodes = 0, late = 0;
        std::string cause;
        fields >> frame >> total;
        for (int i = 0; i < 8; ++i) // input, then the director's seven
            fields >> phase;
        fields >> decodes >> late >> pace >> cause;
        if (!fields) continue;
        ++figures.frames;
        figures.decodes += decodes;
        figures.late += late;
        figures.pace += pace;
        if (cause != "-") {
            ++figures.over;
            ++figures.overByCause[cause];
        }
        if (total > figures.longest) {
            figures.longest = total;
            figures.longestFrame = frame;
        }
    }
    std::filesystem::remove(file);
    figures.ok = ran && figures.frames > 0;
    return figures;
}

void report(benchmark::State& state, const std::string& renderer) {
    FrameFigures figures;
    if (!bench::playEachIteration(state, "the host failed", [&] {
            figures = playRun(renderer);
            return figures.ok;
        }))
        return;
    state.counters["frames"] = figures.frames;
    state.counters["over_4ms"] = figures.over;
    state.counters["longest_ms"] = figures.longest;
    state.counters["longest_frame"] = figures.longestFrame;
    for (const char* cause :
         {"decode", "input", "swap", "update", "queue", "visit", "draw", "after", "release"})
        state.counters[std::string("over_") + cause] = figures.overByCause[cause];
    state.counters["decodes"] = static_cast<double>(figures.decodes);
    state.counters["late_decodes_ahead"] = static_cast<double>(figures.late);
    state.counters["pace_ms"] = figures.pace;
    state.counters["x_real_time"] = bench::per(figures.gameTime, figures.wall);
}

void BM_WholeRunFrameTimesGl(benchmark::State& state) {
    report(state, "gl");
}
BENCHMARK(BM_WholeRunFrameTimesGl)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_WholeRunFrameTimesSoftware(benchmark::State& state) {
    report(state, "software");
}
BENCHMARK(BM_WholeRunFrameTimesSoftware)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

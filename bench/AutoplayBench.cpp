// A whole autoplayed run of the program, headless, seeded: the host's frame loop as a ratio to
// real time (frames simulated per second / 60), with the screen drawn only when read (the
// default) and with every frame drawn off-screen. The figures are the host's own (its loop,
// not the start-up of the process), read from its last log line.
//
// Counters: frames_per_second, x_real_time (frames per second / 60), frames, wall_s (the loop),
// peak_mb (the process's peak resident memory).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "HostRun.h"

namespace {

struct RunFigures {
    int frames = 0;
    double wall = 0.0, peak = 0.0;
    bool ok = false;
};

RunFigures playRun(bool drawEveryFrame, int frames) {
    RunFigures figures;
    const std::string options =
        "--frames " + std::to_string(frames) + (drawEveryFrame ? " --draw-every-frame" : "");
    const bool ok = bench::runHost(options, [&](const char* line) {
        int f = 0;
        double game = 0.0, wall = 0.0, fps = 0.0, resident = 0.0, peak = 0.0;
        if (std::sscanf(line, "skerrin: %d frames, %lf s of game time, %lf s of wall time (%lf", &f, &game,
                        &wall, &fps) == 4) {
            figures.frames = f;
            figures.wall = wall;
        }
        if (std::sscanf(line, "skerrin: resident %lf MB at the last frame, peak %lf MB", &resident, &peak) ==
            2)
            figures.peak = peak;
    });
    figures.ok = ok && figures.frames > 0;
    return figures;
}

void report(benchmark::State& state, bool drawEveryFrame, int frames) {
    RunFigures total;
    for (auto _ : state) {
        RunFigures run = playRun(drawEveryFrame, frames);
        if (!run.ok) {
            state.SkipWithError("the host failed");
            return;
        }
        total.frames += run.frames;
        total.wall += run.wall;
        total.peak = std::max(total.peak, run.peak);
    }
    const double fps = total.wall > 0.0 ? total.frames / total.wall : 0.0;
    state.counters["frames_per_second"] = fps;
    state.counters["x_real_time"] = fps / 60.0;
    state.counters["frames"] = total.frames / static_cast<double>(state.iterations());
    state.counters["wall_s"] = total.wall / static_cast<double>(state.iterations());
    state.counters["peak_mb"] = total.peak;
}

// Ten minutes of game time, the start-up included.
void BM_AutoplayedRunDrawnWhenRead(benchmark::State& state) {
    report(state, false, 36000);
}
BENCHMARK(BM_AutoplayedRunDrawnWhenRead)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Every frame drawn off-screen: the start-up and the first half minute of the run.
void BM_AutoplayedRunDrawnEveryFrame(benchmark::State& state) {
    report(state, true, 2400);
}
BENCHMARK(BM_AutoplayedRunDrawnEveryFrame)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

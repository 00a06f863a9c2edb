// A whole autoplayed run of the program, headless, seeded: the host's frame loop as a ratio to
// real time (game time over wall time), with the screen drawn only when read (the default),
// to the run's game over; and the start of one with every frame drawn off-screen. The figures are the host's
// own (its loop, not the start-up of the process), read from its last log line.
//
// Counters: frames_per_second, x_real_time (game time / wall time of the loop), frames, game_s,
// wall_s (the loop), run_over (1 when the run reached its game over), peak_mb (the process's
// peak resident memory).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "HostRun.h"

namespace {

struct RunFigures {
    int frames = 0;
    double game = 0.0, wall = 0.0, peak = 0.0;
    bool over = false;
    bool ok = false;
};

RunFigures playRun(bool drawEveryFrame, int frames) {
    RunFigures figures;
    const std::string options =
        "--frames " + std::to_string(frames) + (drawEveryFrame ? " --draw-every-frame" : "");
    const bool ok = bench::runHost(options, [&](const char* line) {
        int f = 0;
        double game = 0.0, wall = 0.0, fps = 0.0;
        if (std::sscanf(line, "skerrin: %d frames, %lf s of game time, %lf s of wall time (%lf", &f, &game,
                        &wall, &fps) == 4) {
            figures.frames = f;
            figures.game = game;
            figures.wall = wall;
        }
        if (std::strncmp(line, "run: over", 9) == 0) figures.over = true;
        bench::readPeakResident(line, figures.peak);
    });
    figures.ok = ok && figures.frames > 0;
    return figures;
}

void report(benchmark::State& state, bool drawEveryFrame, int frames) {
    RunFigures total;
    if (!bench::playEachIteration(state, "the host failed", [&] {
            const RunFigures run = playRun(drawEveryFrame, frames);
            total.frames += run.frames;
            total.game += run.game;
            total.wall += run.wall;
            total.over = run.over;
            total.peak = std::max(total.peak, run.peak);
            return run.ok;
        }))
        return;
    state.counters["frames_per_second"] = bench::per(total.frames, total.wall);
    state.counters["x_real_time"] = bench::per(total.game, total.wall);
    state.counters["game_s"] = bench::perIteration(state, total.game);
    state.counters["run_over"] = total.over ? 1.0 : 0.0;
    state.counters["frames"] = bench::perIteration(state, total.frames);
    state.counters["wall_s"] = bench::perIteration(state, total.wall);
    state.counters["peak_mb"] = total.peak;
}

// One whole run, the start-up included, to its game over (the autoplay stops there; the frame
// cap only stops a run that never ends).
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

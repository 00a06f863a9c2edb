// Memory over a long autoplayed run of the program, headless, seeded: ten minutes of game time
// in one process, runs back to back (--runs), the resident memory at the first minute against
// the peak and the tenth minute. The figures are the host's own log lines ("resident R MB at
// minute M (heap H MB)", "resident R MB at the last frame, peak P MB").
//
// Counters: first_minute_mb, tenth_minute_mb, peak_mb (resident), peak_over_first_minute,
// heap_first_minute_mb, heap_max_mb (heap in use at the minute marks), runs (runs over).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "HostRun.h"

namespace {

struct MemoryFigures {
    double firstMinute = 0.0, tenthMinute = 0.0, peak = 0.0;
    double heapFirstMinute = 0.0, heapMax = 0.0;
    int runs = 0;
    bool ok = false;
};

MemoryFigures playMinutes(int minutes) {
    MemoryFigures figures;
    const bool ok =
        bench::runHost("--runs 1000000 --frames " + std::to_string(minutes * 3600), [&](const char* line) {
            double resident = 0.0, heap = 0.0, peak = 0.0;
            int minute = 0;
            if (std::sscanf(line, "skerrin: resident %lf MB at minute %d (heap %lf MB)", &resident, &minute,
                            &heap) == 3) {
                if (minute == 1) {
                    figures.firstMinute = resident;
                    figures.heapFirstMinute = heap;
                }
                if (minute == 10) figures.tenthMinute = resident;
                figures.heapMax = std::max(figures.heapMax, heap);
                // The kernel's peak lags the marks read from /proc a little.
                figures.peak = std::max(figures.peak, resident);
            }
            if (std::sscanf(line, "skerrin: resident %lf MB at the last frame, peak %lf MB", &resident,
                            &peak) == 2)
                figures.peak = std::max(figures.peak, peak);
            if (std::strncmp(line, "run: over", 9) == 0) ++figures.runs;
        });
    figures.ok = ok && figures.firstMinute > 0.0 && figures.peak > 0.0;
    return figures;
}

void BM_TenMinutesOfRunsMemory(benchmark::State& state) {
    MemoryFigures figures;
    for (auto _ : state) {
        figures = playMinutes(10);
        if (!figures.ok) {
            state.SkipWithError("the host failed");
            return;
        }
    }
    state.counters["first_minute_mb"] = figures.firstMinute;
    state.counters["tenth_minute_mb"] = figures.tenthMinute;
    state.counters["peak_mb"] = figures.peak;
    state.counters["peak_over_first_minute"] = figures.peak / figures.firstMinute;
    state.counters["heap_first_minute_mb"] = figures.heapFirstMinute;
    state.counters["heap_max_mb"] = figures.heapMax;
    state.counters["runs"] = figures.runs;
}
BENCHMARK(BM_TenMinutesOfRunsMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

// Memory over a long autoplayed run of the program, headless, seeded: ten minutes of game time
// in one process, runs back to back (--runs), the resident memory after the first run (its
// caches filled) against the most seen at any later mark and at the tenth minute. The figures
// are the host's own log lines ("resident R MB after run N (heap H MB)", "resident R MB at
// minute M (heap H MB)").
//
// Counters: after_first_run_mb, most_after_first_run_mb, tenth_minute_mb (resident),
// most_over_first_run (the growth that matters), heap_after_first_run_mb, heap_max_mb (heap in
// use at the marks after the first run), peak_mb (the process's peak), runs (runs over).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "BenchSupport.h"
#include "HostRun.h"

namespace {

struct MemoryFigures {
    double afterFirstRun = 0.0, mostAfterFirstRun = 0.0, tenthMinute = 0.0, peak = 0.0;
    double heapAfterFirstRun = 0.0, heapMax = 0.0;
    int runs = 0;
    bool ok = false;
};

MemoryFigures playMinutes(int minutes) {
    MemoryFigures figures;
    bool firstRunOver = false;
    const bool ok =
        bench::runHost("--runs 1000000 --frames " + std::to_string(minutes * 3600), [&](const char* line) {
            double resident = 0.0, heap = 0.0;
            int mark = 0;
            const bool afterRun = std::sscanf(line, "skerrin: resident %lf MB after run %d (heap %lf MB)",
                                              &resident, &mark, &heap) == 3;
            const bool atMinute =
                !afterRun && std::sscanf(line, "skerrin: resident %lf MB at minute %d (heap %lf MB)",
                                         &resident, &mark, &heap) == 3;
            if (afterRun && mark == 1) {
                firstRunOver = true;
                figures.afterFirstRun = resident;
                figures.heapAfterFirstRun = heap;
            } else if ((afterRun || atMinute) && firstRunOver) {
                figures.mostAfterFirstRun = std::max(figures.mostAfterFirstRun, resident);
                figures.heapMax = std::max(figures.heapMax, heap);
            }
            if (atMinute && mark == minutes) figures.tenthMinute = resident;
            bench::readPeakResident(line, figures.peak);
            if (std::strncmp(line, "run: over", 9) == 0) ++figures.runs;
        });
    figures.ok = ok && figures.afterFirstRun > 0.0 && figures.mostAfterFirstRun > 0.0;
    return figures;
}

void BM_TenMinutesOfRunsMemory(benchmark::State& state) {
    MemoryFigures figures;
    if (!bench::playEachIteration(state, "the host failed (or no run ended)", [&] {
            figures = playMinutes(10);
            return figures.ok;
        }))
        return;
    state.counters["after_first_run_mb"] = figures.afterFirstRun;
    state.counters["most_after_first_run_mb"] = figures.mostAfterFirstRun;
    state.counters["tenth_minute_mb"] = figures.tenthMinute;
    state.counters["most_over_first_run"] = figures.mostAfterFirstRun / figures.afterFirstRun;
    state.counters["heap_after_first_run_mb"] = figures.heapAfterFirstRun;
    state.counters["heap_max_mb"] = figures.heapMax;
    state.counters["peak_mb"] = figures.peak;
    state.counters["runs"] = figures.runs;
}
BENCHMARK(BM_TenMinutesOfRunsMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

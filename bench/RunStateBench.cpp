// The run state on the per-frame path: one frame's update, distance and spawn questions as the play
// layer asks them, over a run in a themed stage; and building a run state, as each play scene does.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/app/GameApplication.h"
#include "core/services/RandomSource.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "online/UserScore.h"
#include "play/GameState.h"

namespace {

void setup() {
    bench::GameFolder::get();
}

void BM_RunStateFrame(benchmark::State& state) {
    setup();
    seedRandom(1);
    GameState run(1);
    run.currentLevel = run.levels[20].get(); // the last stage never ends
    run.currentLevel->elapsed = 3.0f;
    UserScore beaten;
    constexpr float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        run.update(dt);
        run.runTime += dt;
        run.addDistance(run.getSpeed() * dt);
        benchmark::DoNotOptimize(run.getNextEnemy());
        benchmark::DoNotOptimize(run.getNextItemBox());
        benchmark::DoNotOptimize(run.getNextExtraEntity());
        benchmark::DoNotOptimize(run.getNextScoreBeaten(&beaten));
        benchmark::DoNotOptimize(run.getNextLevel());
        if (run.distance > 9e6f) run.distance = 0.0f; // stay off the cap
    }
}
BENCHMARK(BM_RunStateFrame);

void BM_RunStateBuild(benchmark::State& state) {
    setup();
    for (auto _ : state) {
        GameState run(1);
        benchmark::DoNotOptimize(run.levels.size());
    }
}
BENCHMARK(BM_RunStateBuild)->Unit(benchmark::kMicrosecond);

} // namespace

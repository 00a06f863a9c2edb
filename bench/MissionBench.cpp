// The run state's per-frame pass over four missions, as GameState::update runs it: the heaviest
// money and distance families (a running distance total, a stretch without a hit, coins with the
// magnet, a distance without sinking a boat) in a started run. "steady": the run's measures stay
// put, so no text changes; "counting": the distance grows by a frame's scroll at top speed, so the
// counts move and their texts are rebuilt. "allocs" is heap allocations per frame.
//
// Compare with PlayLayerBench's BM_BusiestFrameUpdate (the play layer's busiest frame).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"

#include <vector>

#include "career/Mission.h"
#include "core/services/RandomSource.h"
#include "kinds/GadgetType.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "play/GameState.h"
#include "play/Kill.h"

namespace {

void BM_MissionFramePass(benchmark::State& state) {
    bench::GameFolder::get();
    seedRandom(1);
    const bool counting = state.range(0) != 0;
    GameState run(1);
    run.missions = {Mission::getMission(10053, 1, 10), Mission::getMission(10072, 2, 10),
                    Mission::getMission(10790, 3, 10), Mission::getMission(10800, 4, 10)};
    run.gadgets[0] = GadgetType::Magnet;
    run.coins = 120;
    run.distance = 500.0f;
    for (Mission* mission : run.missions)
        mission->updateWithGameState(&run); // the scene-load pass
    run.runStarted = true;
    constexpr float kFrameMetres = GameState::kMaxSpeed / 60.0f;
    long allocations = 0;
    for (auto _ : state) {
        if (counting) run.distance += kFrameMetres;
        const long before = bench::allocationCount.load();
        for (Mission* mission : run.missions)
            mission->updateWithGameState(&run);
        allocations += bench::allocationCount.load() - before;
        if (run.distance > 4000.0f) run.distance = 500.0f; // stay short of every target
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MissionFramePass)->ArgName("counting")->Arg(0)->Arg(1);

// The combat families that count the run's kill records each frame (every weapon of the avatar,
// two projectile types, kills in one stage, kills while flying) late in a long run: "kills" kill
// records, none of them made by the avatar's last weapon, so nothing is accomplished.
void BM_CombatMissionFramePass(benchmark::State& state) {
    bench::GameFolder::get();
    seedRandom(1);
    GameState run(1);
    run.missions = {Mission::getMission(10750, 1, 10), Mission::getMission(10171, 2, 10),
                    Mission::getMission(10581, 3, 10), Mission::getMission(10620, 4, 10)};
    for (Mission* mission : run.missions)
        mission->updateWithGameState(&run); // the scene-load pass
    run.runStarted = true;
    Kill kill;
    kill.entityType = GameEntityType::EnemyBoat;
    kill.gunType = GunType::Pistol;
    run.kills.assign(static_cast<size_t>(state.range(0)), kill);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::allocationCount.load();
        for (Mission* mission : run.missions)
            mission->updateWithGameState(&run);
        allocations += bench::allocationCount.load() - before;
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CombatMissionFramePass)->ArgName("kills")->Arg(50)->Arg(500);

} // namespace

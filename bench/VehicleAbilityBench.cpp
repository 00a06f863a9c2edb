// The per-sub-step cost of the vehicles' searches over the play layer, on the real play layer
// with the run in play and the real soldier riding: the shark's bite over N bitable enemy boats
// (none in its mouth, so each step snaps the head and tests every boat's overlap), and the
// submarine's target search over N enemy submarines behind its rider (so no door cycle starts).
// Arg = N. Counters: allocations per step.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "StillRun.h"
#include "catalogue/VehicleConfig.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/sea/SeaLayer.h"
#include "player/Character.h"
#include "player/Vehicle.h"

namespace {

Vehicle* buildRun(VehicleType type, GameEntityType enemy, float fromX, int count) {
    bench::GameFolder::get();
    auto* director = bench::freshDirector();
    director->setContentScaleFactor(1.0f);
    VehicleConfig::getVehicle(type)->setIsEquipped(true);
    GameLayer* layer = bench::startStillRun(24)->getGameLayer();
    Character* soldier = layer->getFirstCharacter();
    // On the water, so the submarine searches.
    soldier->setPosition(600.0f, SeaLayer::getDefaultHeight());
    for (int i = 0; i < count; ++i) {
        GameEntity* e = GameEntity::create(enemy);
        if (!e) continue;
        e->setPosition(fromX + static_cast<float>((i * 37) % 400),
                       100.0f + static_cast<float>((i * 53) % 500));
        layer->addEntity(e);
    }
    if (!soldier->isTouchingWater()) engine::log("VehicleAbilityBench: the rider is not on the water");
    return soldier->getVehicle();
}

void run(benchmark::State& st, Vehicle* vehicle) {
    for (int i = 0; i < 10; ++i)
        vehicle->update(1.0f / 60.0f); // warm-up
    const long before = bench::allocationCount.load();
    long steps = 0;
    for (auto _ : st) {
        vehicle->update(1.0f / 60.0f);
        ++steps;
    }
    st.counters["allocs/step"] =
        static_cast<double>(bench::allocationCount.load() - before) / static_cast<double>(steps ? steps : 1);
    engine::Director::getInstance()->reset();
}

void BM_SharkBiteSearch(benchmark::State& st) {
    // Boats to the left of the rider, away from the mouth ahead of him.
    run(st, buildRun(VehicleType::Shark, GameEntityType::EnemyBoat, 50.0f, static_cast<int>(st.range(0))));
}

void BM_SubmarineTargetSearch(benchmark::State& st) {
    run(st, buildRun(VehicleType::Submarine, GameEntityType::EnemySubmarine, 50.0f,
                     static_cast<int>(st.range(0))));
}

} // namespace

BENCHMARK(BM_SharkBiteSearch)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmarineTargetSearch)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

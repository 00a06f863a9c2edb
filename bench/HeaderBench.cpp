// The shop's currency header on a frame where nothing changed: its update reads the two
// balances and the vehicles' multiplier and rebuilds no text. Timed as one scheduler tick with
// the header scheduled, against the floor of the same tick with an empty node's update
// scheduled; "allocs": heap allocations per tick.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "catalogue/VehicleConfig.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shop/HeaderLayer.h"

using namespace engine;
using bench::allocationCount;

namespace {

class EmptyUpdate : public Node {
public:
    static EmptyUpdate* create() { return createRef(new EmptyUpdate()); }
    void update(float) override {}
};

Scene* runScene() {
    bench::GameFolder::get();
    Director* director = bench::freshDirector();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->step(1.0f / 60.0f);
    return scene;
}

// Ticks the scheduler alone: the updates, no drawing.
void tick(benchmark::State& state) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->update(1.0f / 60.0f); // warm-up
    const long before = allocationCount.load();
    for (auto _ : state)
        scheduler->update(1.0f / 60.0f);
    state.counters["allocs"] =
        bench::perIteration(state, static_cast<double>(allocationCount.load() - before));
}

void BM_EmptyScheduledUpdate(benchmark::State& state) {
    Scene* scene = runScene();
    EmptyUpdate* node = EmptyUpdate::create();
    node->scheduleUpdate();
    scene->addChild(node);
    tick(state);
    Director::getInstance()->reset();
}
BENCHMARK(BM_EmptyScheduledUpdate);

void BM_HeaderUnchangedUpdate(benchmark::State& state) {
    Scene* scene = runScene();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("form.plist");
    GameManager::getInstance()->_money = 1234567;
    GameManager::getInstance()->_specialCoins = 890;
    VehicleConfig::getVehicle(VehicleType::Pirate)->setIsPurchased(true);
    HeaderLayer* header = HeaderLayer::create();
    if (!header) {
        state.SkipWithError("no header");
        return;
    }
    scene->addChild(header);
    tick(state);
    Director::getInstance()->reset();
}
BENCHMARK(BM_HeaderUnchangedUpdate);

} // namespace

// Twenty particle systems of 200 live particles each, advanced and drawn per frame. And the
// making of an emitter, as a run does for every blast and puff: from the dictionary (parsed
// each time), from the definition parsed once, and through the game's particle manager
// (the parsed definition it caches, then scaled to the screen); "allocs": heap allocations
// per emitter made.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "core/media/ParticleManager.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleDefinition.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace engine;
using bench::allocationCount;

namespace {

// The definition the first two benchmarks share. Its figures hold the population steady: 100
// particles a second, each living 2 seconds, make 200, which is also the pool's limit. Changing
// the rate, the life or the total alone breaks that balance and the load being timed.
ValueMap smoke() {
    auto colour = [](double r, double g, double b, double a) {
        return Value(ValueVector{Value(r), Value(g), Value(b), Value(a)});
    };
    ValueMap d;
    d["duration"] = Value(-1);
    d["totalParticles"] = Value(200);
    d["emissionRate"] = Value(100);
    d["life"] = Value(2.0f);
    // With no variance every particle lives exactly 2 seconds, so the live count does not drift
    // with random lifetimes.
    d["lifeVariance"] = Value(0.0f);
    d["angle"] = Value(90);
    d["angleVariance"] = Value(30);
    d["speed"] = Value(80);
    d["speedVariance"] = Value(20);
    d["gravity"] = Value("{0,-40}");
    d["radialAcceleration"] = Value(5);
    d["tangentialAcceleration"] = Value(10);
    d["startSize"] = Value(24);
    d["startSizeVariance"] = Value(8);
    d["endSize"] = Value(48);
    d["startSpin"] = Value(0);
    d["startSpinVariance"] = Value(90);
    d["endSpin"] = Value(180);
    d["startColor"] = colour(0.9, 0.9, 0.9, 1);
    d["endColor"] = colour(0.4, 0.4, 0.4, 0);
    return d;
}

// Appends to the vector, so callers pass an empty one. The pointers do not own the systems; the
// scene holds them as children, so they are used only before the director's reset.
Scene* sceneWithSystems(std::vector<ParticleSystem*>& systems) {
    setLogToStderr(false);
    Director* director = bench::freshDirector();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    const ValueMap definition = smoke();
    for (int i = 0; i < 20; ++i) {
        ParticleSystem* p = ParticleSystem::create(definition);
        // Spreads the systems in a row, with five heights repeating: the first stands at (50,
        // 200), the last, i = 19, at (905, 240).
        p->setPosition(50.0f + 45.0f * i, 200.0f + 10.0f * (i % 5));
        // At 100 particles a second a pool of 200 takes two simulated seconds to fill; the third
        // runs past one full lifetime, so timing starts with particles both dying and being born.
        for (int k = 0; k < 3; ++k)
            p->update(1.0f); // pre-warm to a full pool
        scene->addChild(p);
        systems.push_back(p);
    }
    return scene;
}

// Calls each system's update directly, without the scheduler or any drawing, so the difference
// from BM_ParticleFrame is the cost of the rest of the frame.
void BM_ParticleUpdate(benchmark::State& state) {
    std::vector<ParticleSystem*> systems;
    sceneWithSystems(systems);
    for (auto _ : state) {
        for (ParticleSystem* p : systems)
            p->update(1.0f / 60.0f);
    }
    // Counted after the loop, outside the timing. A full load reads 20 x 200 = 4000; a lower
    // figure means the times cover less work.
    int live = 0;
    for (ParticleSystem* p : systems)
        live += p->getParticleCount();
    state.counters["particles"] = live;
    Director::getInstance()->reset();
}
BENCHMARK(BM_ParticleUpdate);

// Whole frames: the scheduler's updates plus drawing every particle.
void BM_ParticleFrame(benchmark::State& state) {
    std::vector<ParticleSystem*> systems;
    sceneWithSystems(systems);
    for (auto _ : state)
        Director::getInstance()->step(1.0f / 60.0f);
    int live = 0;
    for (ParticleSystem* p : systems)
        live += p->getParticleCount();
    state.counters["particles"] = live;
    Director::getInstance()->reset();
}
BENCHMARK(BM_ParticleFrame);

// A blast of the game, as the busiest frames make many.
constexpr const char* kCreatedFile = "particlesBigExplosion.plist";
constexpr int kBatch = 64; // emitters made between two drains of the autorelease pool

// The argument picks the route: 0 builds from the dictionary, 1 from the shared parsed definition,
// 2 through the manager.
void BM_ParticleCreate(benchmark::State& state) {
    setLogToStderr(false);
    Director* director = bench::freshDirector(1920, 1080);
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(SKERRIN_ASSETS_DIR);
    files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    files->setSearchPaths({"particles", "sprites/SD"});
    const std::string path = files->fullPathFor(kCreatedFile);
    // The file is read once, before the loop, so route 0 times the parsing but not the reading.
    const ValueMap map = files->readValueMap(path);
    const std::shared_ptr<const ParticleDefinition> parsed = ParticleDefinition::parse(map, path);
    ParticleManager* manager = ParticleManager::getInstance();
    manager->preloadParticles(kCreatedFile);
    // Tries the manager's route once before timing, so a missing file ends the benchmark here
    // instead of timing failed creations.
    if (map.empty() || !parsed || !manager->createParticlesWithFile(kCreatedFile)) {
        state.SkipWithError("no particlesBigExplosion.plist");
        return;
    }
    // Clears what the setup left in the pool, including that trial emitter, so the first timed
    // drain handles only its own batch.
    director->drainAutoreleasePool();

    long allocations = 0;
    for (auto _ : state) {
        const long before = allocationCount.load();
        for (int i = 0; i < kBatch; ++i) {
            ParticleSystem* system = state.range(0) == 0   ? ParticleSystem::create(map, path)
                                     : state.range(0) == 1 ? ParticleSystem::create(parsed)
                                                           : manager->createParticlesWithFile(kCreatedFile);
            benchmark::DoNotOptimize(system);
        }
        // The count closes before the drain, so "allocs" covers only the making. The time does
        // include the drain, spread over 64 emitters.
        allocations += allocationCount.load() - before;
        director->drainAutoreleasePool();
    }
    // Ten iterations, for example, make 640 emitters. Items per second and "allocs" are per
    // emitter, while the reported time is for a whole batch of 64.
    const double made = static_cast<double>(state.iterations()) * kBatch;
    state.SetItemsProcessed(static_cast<int64_t>(made));
    state.counters["allocs"] = bench::per(static_cast<double>(allocations), made);
    state.SetLabel(state.range(0) == 0 ? "dictionary" : state.range(0) == 1 ? "parsed" : "manager");
    director->reset();
}
BENCHMARK(BM_ParticleCreate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

// The sea's share of a frame (its sub-step update, and its vertices and custom command built and
// recorded), and a default lightning bolt's path and strip. A 60 Hz frame is 16.7 ms; each of these
// should stay well under 1 % of it (167 us). The sea's frame also reports the allocations it makes
// once warm ("allocs_per_frame"), counted by the operator new below: it should be 0.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "play/effects/Lightning.h"
#include "play/sea/SeaLayer.h"

namespace {

engine::Scene* prepare() {
    bench::GameFolder::get();
    auto* director = bench::freshDirector(1920, 1080);
    engine::FileUtils::getInstance()->setSearchPaths({"sprites/SD", "shaders"});
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    return scene;
}

SeaLayer* addSea(engine::Scene* scene) {
    engine::RenderTexture* capture = engine::RenderTexture::create(1920, 1080);
    scene->addChild(capture); // held for the sea's picture; draws nothing itself
    capture->setVisible(false);
    SeaLayer* sea = SeaLayer::create(capture->getTexture());
    sea->waveSpeed = 8.0f * 40.0f;
    sea->amplitude = 6.0f;
    scene->addChild(sea, 8, 2);
    return sea;
}

// One sub-step of the wave.
void BM_SeaUpdate(benchmark::State& state) {
    SeaLayer* sea = addSea(prepare());
    for (auto _ : state) {
        sea->update(1.0f / 60.0f);
        benchmark::DoNotOptimize(sea->getPoints()[7].y);
    }
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_SeaUpdate);

// What a frame asks of the sea: its update, the vertex fill, its command queued and executed by
// the recording renderer (the water and the line copied into the recorded frame).
void BM_SeaFrame(benchmark::State& state) {
    engine::Scene* scene = prepare();
    SeaLayer* sea = addSea(scene);
    engine::Renderer& renderer = *engine::Director::getInstance()->getRenderer();
    const engine::Mat4 identity = engine::Mat4::IDENTITY;
    auto frame = [&] {
        sea->update(1.0f / 60.0f);
        renderer.beginFrame();
        sea->visit(renderer, identity, 0);
        renderer.endFrame();
    };
    for (int i = 0; i < 10; ++i)
        frame(); // warm: the recorded frame's storage reaches its size
    long frames = 0;
    const long before = bench::allocationCount.load();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        bench::per(static_cast<double>(bench::allocationCount.load() - before), static_cast<double>(frames));
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_SeaFrame);

// A bolt across the sea's scene (prepare), from the top left to the right; null, the bench
// skipped, when its texture is missing.
Lightning* addBolt(benchmark::State& state) {
    engine::Scene* scene = prepare();
    Lightning* bolt =
        Lightning::create(engine::Vec2(100, 900), engine::Vec2(1700, 300), 0.2f, 0.3f, "lightning.png");
    if (!bolt) {
        state.SkipWithError("lightning.png missing: build the effects_art target");
        return nullptr;
    }
    scene->addChild(bolt);
    return bolt;
}

// A default bolt (displacement 120, minimum 4: 33 points, 66 strip vertices) struck again and
// again: both passes over the path, the strip, and the show-and-fade actions it starts.
void BM_LightningStrike(benchmark::State& state) {
    Lightning* bolt = addBolt(state);
    if (!bolt) return;
    bolt->lineWidth = 12.0f;
    int seed = 1;
    for (auto _ : state) {
        bolt->strikeWithSeed(seed++);
        bolt->stopAllActions();
        benchmark::DoNotOptimize(bolt->getVertices()[20].x);
    }
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_LightningStrike);

// The strip alone: a struck default bolt's 33 points widened and untwisted.
void BM_LightningStrip(benchmark::State& state) {
    Lightning* bolt = addBolt(state);
    if (!bolt) return;
    bolt->strikeWithSeed(7);
    const std::vector<engine::Vec2> points(bolt->getPathPoints(),
                                           bolt->getPathPoints() + bolt->getNumPathPoints());
    std::vector<LightningVertex> strip(2 * points.size());
    for (auto _ : state) {
        Lightning::vertexTexLineToPolygon(points.data(), 12.0f, strip.data(), 0,
                                          static_cast<int>(points.size()));
        benchmark::DoNotOptimize(strip[33].y);
    }
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_LightningStrip);

} // namespace

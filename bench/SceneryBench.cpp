// The stage scenery's share of the game thread: building a theme's two layers (as a stage
// transition does in the middle of a frame), every frame of a cave transition (start, steps with
// the director's whole frame, finish), and a rain theme's per-frame step with its weather. The
// goal is no game-thread frame over 4 ms: "p99_frame_ms" and "max_frame_ms" report the frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchSupport.h"
#include "core/media/ParticleManager.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/scenery/LevelParallaxLayer.h"
#include "play/scenery/StageTransition.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The worst frame and the 99th percentile: on a shared machine a single frame can be pre-empted,
// so the percentile is the steadier figure.
void reportFrames(benchmark::State& state, std::vector<double>& frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    state.counters["max_frame_ms"] = frames.back();
    state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
}

void registerSheets(LevelType theme) {
    for (const std::string& name : LevelParallaxLayer::getTextureNames(theme))
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist");
}

engine::Scene* prepare() {
    engine::setLogToStderr(false);
    auto* director = bench::freshDirector();
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(SKERRIN_ASSETS_DIR);
    files->setSearchPaths({"sprites/SD", "particles", SKERRIN_GENERATED_ASSETS_DIR "/sprites/SD"});
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("clouds.plist");
    for (int t = 1; t <= 14; ++t)
        registerSheets(static_cast<LevelType>(t));
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->step(1.0f / 60);
    return scene;
}

// Background and foreground of one theme, made and dropped.
void BM_StageBuild(benchmark::State& state) {
    prepare();
    const auto theme = static_cast<LevelType>(state.range(0));
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = Clock::now();
        LevelParallaxLayer* back = LevelParallaxLayer::createBackground(theme);
        LevelParallaxLayer* front = LevelParallaxLayer::createForeground(theme);
        benchmark::DoNotOptimize(back);
        benchmark::DoNotOptimize(front);
        frames.push_back(msSince(start));
        state.PauseTiming();
        engine::Director::getInstance()->drainAutoreleasePool();
        state.ResumeTiming();
    }
    reportFrames(state, frames);
    engine::Director::getInstance()->reset();
}
// Entry, jungle, volcano (smoke and ashes warmed up), snow (snow warmed up), tempest, china, cave.
BENCHMARK(BM_StageBuild)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(12)
    ->Arg(14)
    ->Unit(benchmark::kMicrosecond);

// A whole cave entry from the volcano at 1 m a frame: each iteration is one frame (start, a
// step with the director's frame, or the finish), with the mean of the start and finish frames.
void BM_CaveTransitionFrame(benchmark::State& state) {
    engine::Scene* scene = prepare();
    auto* director = engine::Director::getInstance();
    engine::Layer* host = engine::Layer::create();
    host->setContentSize(engine::Size(1024, 768));
    scene->addChild(host);
    SeaThemeValues sea;
    auto reset = [&] {
        host->removeAllChildren();
        registerSheets(LevelType::Volcano);
        host->addChild(LevelParallaxLayer::createBackground(LevelType::Volcano), 1, 1);
        host->addChild(LevelParallaxLayer::createForeground(LevelType::Volcano), 10, 5);
        // The cave's sheets are loaded ahead, in the background, as the play layer asks at the
        // start of a stage.
        StageTransition::preloadTextures(LevelType::Cave);
        for (int i = 0; i < 30; ++i)
            director->step(1.0f / 60);
    };
    reset();
    // The particle definitions are read once per program (the play scene preloads them).
    ParticleManager::getInstance()->preloadParticles("particlesAura.plist");
    bool running = false;
    std::vector<double> frames, starts, finishes;
    for (auto _ : state) {
        const auto start = Clock::now();
        bool starting = false, finishing = false;
        if (!running) {
            StageTransition::startCaveEntry(host);
            running = starting = true;
        } else if (StageTransition::step(host, 1.0f, 1.0f / 60, sea)) {
            running = false;
            finishing = true;
        }
        director->step(1.0f / 60);
        const double took = msSince(start);
        frames.push_back(took);
        if (starting) starts.push_back(took);
        if (finishing) {
            finishes.push_back(took);
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
    }
    reportFrames(state, frames);
    auto mean = [](const std::vector<double>& v) {
        double sum = 0.0;
        for (double x : v)
            sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    state.counters["start_frame_mean_ms"] = mean(starts);
    state.counters["finish_frame_mean_ms"] = mean(finishes);
    state.counters["cave_sheet_preloaded"] =
        director->getTextureCache()->getTextureForKey("levelTransition.png") != nullptr;
    director->reset();
}
BENCHMARK(BM_CaveTransitionFrame)->Unit(benchmark::kMicrosecond);

// One frame of a rain theme's two layers at full speed (strips, rain impacts, lightning,
// flashes, the rain particles), without drawing.
void BM_RainWeatherFrame(benchmark::State& state) {
    engine::Scene* scene = prepare();
    const auto theme = static_cast<LevelType>(state.range(0));
    LevelParallaxLayer* back = LevelParallaxLayer::createBackground(theme);
    LevelParallaxLayer* front = LevelParallaxLayer::createForeground(theme);
    scene->addChild(back, 1, 1);
    scene->addChild(front, 10, 5);
    for (auto _ : state) {
        back->update(45.0f / 60, 1.0f / 60);
        front->update(45.0f / 60, 1.0f / 60);
    }
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_RainWeatherFrame)->Arg(5)->Arg(12)->Unit(benchmark::kMicrosecond);

} // namespace

// The stage scenery's share of the game thread: building a theme's two layers (as a stage
// transition does in the middle of a frame), every frame of a cave transition (start, steps with
// the director's whole frame, finish), and a rain theme's per-frame step with its weather. The
// goal is no game-thread frame over 4 ms; "max_frame_ms" reports the worst frame seen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/media/ParticleManager.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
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

void registerSheets(LevelType theme) {
    for (const std::string& name : LevelParallaxLayer::getTextureNames(theme))
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist");
}

engine::Scene* prepare() {
    engine::setLogToStderr(false);
    auto* director = engine::Director::getInstance();
    director->reset();
    auto* view = engine::GLView::create("bench");
    view->setFrameSize(1024, 768);
    director->setView(view);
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
    double worst = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        LevelParallaxLayer* back = LevelParallaxLayer::createBackground(theme);
        LevelParallaxLayer* front = LevelParallaxLayer::createForeground(theme);
        benchmark::DoNotOptimize(back);
        benchmark::DoNotOptimize(front);
        worst = std::max(worst, msSince(start));
        state.PauseTiming();
        engine::Director::getInstance()->drainAutoreleasePool();
        state.ResumeTiming();
    }
    state.counters["max_frame_ms"] = worst;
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
// step with the director's frame, or the finish); the worst frame is reported.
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
    double worst = 0.0;
    int frame = 0, worstFrame = 0;
    double startMs = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!running) {
            StageTransition::startCaveEntry(host);
            startMs = std::max(startMs, msSince(start));
            running = true;
        } else if (StageTransition::step(host, 1.0f, 1.0f / 60, sea)) {
            running = false;
        }
        director->step(1.0f / 60);
        const double took = msSince(start);
        if (took > worst) worst = took, worstFrame = frame;
        ++frame;
        if (!running) {
            frame = 0;
            state.PauseTiming();
            reset();
            state.ResumeTiming();
        }
    }
    state.counters["max_frame_ms"] = worst;
    state.counters["worst_frame_index"] = worstFrame;
    state.counters["start_ms"] = startMs;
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

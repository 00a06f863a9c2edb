// The cost of the short effects a run makes all the time: a particle system from the cached
// definition (no file read after the first), and a sound effect through its file profile.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleSystem.h"

namespace {

std::string prepare() {
    engine::setLogToStderr(false);
    bench::freshDirector(1920, 1080);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skerrin-effects-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "particlesBench.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>duration</key><real>0.3</real><key>totalParticles</key><integer>60</integer>"
           "<key>life</key><real>0.8</real><key>speed</key><real>220</real>"
           "<key>gravity</key><string>{0,-300}</string><key>startSize</key><real>28</real>"
           "<key>endSize</key><real>6</real></dict></plist>";
    std::ofstream(dir / "explosionBench.ogg") << "";
    engine::FileUtils::getInstance()->setSearchPaths({dir.string()});
    return dir.string();
}

void BM_ParticlesFromCachedDefinition(benchmark::State& state) {
    prepare();
    ParticleManager::getInstance()->preloadParticles("particlesBench.plist");
    for (auto _ : state) {
        engine::ParticleSystem* system =
            ParticleManager::getInstance()->createParticlesWithFile("particlesBench.plist");
        benchmark::DoNotOptimize(system);
        engine::Director::getInstance()->drainAutoreleasePool();
    }
}
BENCHMARK(BM_ParticlesFromCachedDefinition);

// Mostly refused by the file's profile (as a burst of explosions is), one accepted per frame.
void BM_EffectBurst(benchmark::State& state) {
    prepare();
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i)
            benchmark::DoNotOptimize(SoundManager::playEffect("explosionBench.ogg"));
        director->step(1.0f / 60.0f);
    }
    SoundManager::stopAll();
}
BENCHMARK(BM_EffectBurst);

} // namespace

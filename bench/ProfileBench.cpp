// Start-up services on the paths that screens and the end of a run hit: the profile saves (each a
// joined worker thread writing through the settings store), text lookups and checked formatting,
// and the parameter copies the catalogues take while building.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/app/GameApplication.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/text/LocalizedString.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"

namespace {

void setup() {
    bench::GameFolder::get();
}

void BM_ProfileFullSave(benchmark::State& state) {
    setup();
    auto* gm = GameManager::getInstance();
    for (auto _ : state) {
        ++gm->_gamesPlayed; // a changed value, so every row is really written
        gm->save();
    }
}
BENCHMARK(BM_ProfileFullSave)->Unit(benchmark::kMillisecond);

void BM_ProfileCurrencySave(benchmark::State& state) {
    setup();
    auto* gm = GameManager::getInstance();
    for (auto _ : state) {
        ++gm->_money;
        gm->saveJustCoinsAndSpecialCoins();
    }
}
BENCHMARK(BM_ProfileCurrencySave)->Unit(benchmark::kMillisecond);

void BM_LocalizedStringLookup(benchmark::State& state) {
    setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalizedString("WEAPON_HOMING_MISSILE_UPGRADE_3"));
}
BENCHMARK(BM_LocalizedStringLookup);

void BM_LocalizedFormat(benchmark::State& state) {
    setup();
    int stage = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalizedFormat("GAME_LEVEL_ENTRY", ++stage));
}
BENCHMARK(BM_LocalizedFormat);

void BM_ParameterCopy(benchmark::State& state) {
    setup();
    auto* params = ParamManager::getInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(params->getValueForKey("Avatars"));
}
BENCHMARK(BM_ParameterCopy);

} // namespace

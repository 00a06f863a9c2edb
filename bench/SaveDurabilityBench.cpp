// A whole profile save (one batch, one replacement of the settings file, data and folder
// synced by the store's writer thread) against the floor it cannot beat: one plain atomic,
// synced write of the same bytes. BM_WholeProfileSave is what the game thread pays (the save
// handed to the writer, which coalesces what queues behind it); BM_WholeProfileSaveDurable
// waits for the disk too (flush), which should cost within twice the floor.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/app/GameApplication.h"
#include "core/profile/GameManager.h"
#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"

namespace {

// A profile of a seasoned player: every counter and ten stage counts set.
void setup() {
    static const bool seeded = [] {
        bench::GameFolder::get();
        auto* gm = GameManager::getInstance();
        gm->_money = 123456;
        for (int level = 1; level <= 10; ++level)
            gm->setLevelPlayedTimes(1000 - level, level);
        gm->save();
        return true;
    }();
    (void)seeded;
}

void BM_WholeProfileSave(benchmark::State& state) {
    setup();
    auto* gm = GameManager::getInstance();
    for (auto _ : state) {
        ++gm->_gamesPlayed;
        gm->save();
    }
    engine::SettingsStore::getInstance()->flush(); // the writer idle before the next bench
}
BENCHMARK(BM_WholeProfileSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WholeProfileSaveDurable(benchmark::State& state) {
    setup();
    auto* gm = GameManager::getInstance();
    auto* store = engine::SettingsStore::getInstance();
    for (auto _ : state) {
        ++gm->_gamesPlayed;
        gm->save();
        store->flush();
    }
}
BENCHMARK(BM_WholeProfileSaveDurable)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainAtomicWriteOfTheSameBytes(benchmark::State& state) {
    setup();
    const std::string settings = engine::SettingsStore::getInstance()->getPath();
    const std::string bytes = engine::FileUtils::getInstance()->readText(settings);
    const std::string path = bench::GameFolder::get().path() + "/plain.plist";
    std::string error;
    for (auto _ : state) {
        engine::writeFileAtomically(path, bytes.data(), bytes.size(), error, true);
        engine::syncParentDirectory(path);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainAtomicWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

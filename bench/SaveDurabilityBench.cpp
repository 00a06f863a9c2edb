// A whole profile save (one batch, one replacement of the settings file, data and folder
// synced) against the floor it cannot beat: one plain atomic, synced write of the same bytes.
// The save should cost within twice the floor.
#include <benchmark/benchmark.h>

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

struct Setup {
    Setup() {
        engine::setLogToStderr(false);
        folder =
            (std::filesystem::temp_directory_path() / ("skerrin-save-bench-" + std::to_string(::getpid())))
                .string();
        std::filesystem::create_directories(folder);
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(folder);
        files->setResourceRoot(SKERRIN_ASSETS_DIR);
        files->setSearchPaths(GameApplication::getSearchPaths());
        engine::SettingsStore::open(files->getWritablePath() + "settings.plist");
        // A profile of a seasoned player: every counter and ten stage counts set.
        auto* gm = GameManager::getInstance();
        gm->_money = 123456;
        for (int level = 1; level <= 10; ++level)
            gm->setLevelPlayedTimes(1000 - level, level);
        gm->save();
    }
    ~Setup() {
        engine::SettingsStore::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

Setup& setup() {
    static Setup s;
    return s;
}

void BM_WholeProfileSave(benchmark::State& state) {
    setup();
    auto* gm = GameManager::getInstance();
    for (auto _ : state) {
        ++gm->_gamesPlayed;
        gm->save();
    }
}
BENCHMARK(BM_WholeProfileSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainAtomicWriteOfTheSameBytes(benchmark::State& state) {
    setup();
    const std::string settings = engine::SettingsStore::getInstance()->getPath();
    const std::string bytes = engine::FileUtils::getInstance()->readText(settings);
    const std::string path = setup().folder + "/plain.plist";
    std::string error;
    for (auto _ : state) {
        engine::writeFileAtomically(path, bytes.data(), bytes.size(), error, true);
        engine::syncParentDirectory(path);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlainAtomicWriteOfTheSameBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

#pragma once
// What the game benchmarks share: a writable folder of the process's own with a fresh settings
// store, and the repository's assets (and the build's generated ones) on the game's search paths,
// as the host sets them up (made once per process on first use, removed at exit); a fresh director
// with its view; the counters' arithmetic and the loop of the benchmarks that play whole runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/app/GameApplication.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"

namespace bench {

class GameFolder {
public:
    static GameFolder& get() {
        static GameFolder folder;
        return folder;
    }
    const std::string& path() const { return _path; }

private:
    GameFolder() {
        engine::setLogToStderr(false);
        _path = (std::filesystem::temp_directory_path() / ("skerrin-bench-" + std::to_string(::getpid())))
                    .string();
        std::filesystem::create_directories(_path);
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(_path);
        files->setResourceRoot(SKERRIN_ASSETS_DIR);
        files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
        files->setSearchPaths(GameApplication::getSearchPaths());
        engine::SettingsStore::open(files->getWritablePath() + engine::SettingsStore::kFileName);
    }
    ~GameFolder() {
        engine::SettingsStore::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    std::string _path;
};

// The director reset (the last bench's scene, caches and schedules gone) with a view of `width` x
// `height` window points.
inline engine::Director* freshDirector(float width = 1024.0f, float height = 768.0f) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(width, height);
    director->setView(view);
    return director;
}

// `total` over `count` (per frame, per step, per switch), 0 when the count is 0: a benchmark
// skipped before its first frame reports 0, not a division by zero.
inline double per(double total, double count) {
    return count > 0.0 ? total / count : 0.0;
}
inline double perIteration(const benchmark::State& state, double total) {
    return per(total, static_cast<double>(state.iterations()));
}

// Plays one run an iteration: `play` returns false when its run failed, and the benchmark is
// then skipped with `error`; false when that happened, the counters left unset.
template <typename Play> bool playEachIteration(benchmark::State& state, const char* error, Play&& play) {
    for (auto _ : state) {
        if (!play()) {
            state.SkipWithError(error);
            return false;
        }
    }
    return true;
}

} // namespace bench

#pragma once
// What the game benchmarks share: a writable folder of the process's own with a fresh settings
// store, and the repository's assets (and the build's generated ones) on the game's search paths,
// as the host sets them up (made once per process on first use, removed at exit); a fresh director
// with its view.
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

} // namespace bench

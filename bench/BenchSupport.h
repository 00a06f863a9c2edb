#pragma once
// What the game benchmarks share: a writable folder of the process's own with a fresh settings
// store, and the repository's assets (and the build's generated ones) on the game's search paths,
// as the host sets them up. Made once per process on first use, removed at exit.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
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

} // namespace bench

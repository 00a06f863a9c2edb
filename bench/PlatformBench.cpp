// Loading and saving costs of the platform services: reading a parameter-table sized
// property list, a cached file lookup, and one written-through settings change (which
// rewrites and syncs the whole store file; the game's full save is ~70 of them).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/SettingsStore.h"

namespace {

// Cycles through four value kinds by index, so 100 keys give 25 of each: key 4 holds the integer
// 4, key 5 the real 1.25, key 6 the string "text 6" and key 7 a two-element array of 7 and true.
engine::ValueMap sampleTable(int keys) {
    engine::ValueMap m;
    for (int i = 0; i < keys; ++i) {
        std::string k = "Param" + std::to_string(i);
        switch (i % 4) {
        case 0:
            m[k] = engine::Value(i);
            break;
        case 1:
            m[k] = engine::Value(i * 0.25);
            break;
        case 2:
            m[k] = engine::Value("text " + std::to_string(i));
            break;
        default:
            m[k] = engine::Value(engine::ValueVector{engine::Value(i), engine::Value(true)});
            break;
        }
    }
    return m;
}

std::string scratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skerrin-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern must be a writable string and holds the real
    // folder name afterwards; on failure the result is an empty string.
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_ParsePropertyList(benchmark::State& state) {
    // Serialized once before the loop, so writing the text is not part of the measured time.
    const std::string text = engine::PropertyList::writeMap(sampleTable(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // A fresh map for each pass keeps the keys of the last parse out of this one; building and
        // freeing it is timed too.
        engine::ValueMap m;
        engine::PropertyList::parseMap(text.data(), text.size(), m, "bench");
        benchmark::DoNotOptimize(m);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParsePropertyList)->Arg(100)->Arg(1000);

void BM_CachedLookup(benchmark::State& state) {
    std::string dir = scratchDir();
    std::filesystem::create_directories(dir + "/config/tarnwick");
    {
        // An empty file is enough, as the loop only asks for its path and never reads it.
        std::FILE* f = std::fopen((dir + "/config/tarnwick/parameters.plist").c_str(), "w");
        if (f) std::fclose(f);
    }
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(dir);
    // Of these four folders only the last exists under the scratch root and holds the file.
    files->setSearchPaths({"sprites/SD", "fonts/SD", "config/velmor", "config/tarnwick"});
    for (auto _ : state)
        benchmark::DoNotOptimize(files->fullPathFor("parameters.plist"));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CachedLookup);

void BM_SettingsSet(benchmark::State& state) {
    engine::setLogToStderr(false);
    std::string dir = scratchDir();
    auto* store = engine::SettingsStore::open(dir + "/settings.plist");
    // Fills the store before timing starts, so with argument 70 each timed write finds 70 other
    // keys beside its own.
    for (int i = 0; i < state.range(0); ++i)
        store->setInt("gameManagerKey" + std::to_string(i), i);
    int n = 0;
    // The counter gives every pass a new value, so no write repeats the one before it.
    for (auto _ : state)
        store->setInt("gameManagerCoins", ++n);
    // The store goes before the folder that its file lives in.
    engine::SettingsStore::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsSet)->Arg(70)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

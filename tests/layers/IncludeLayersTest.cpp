// Layers run one way. Every file of engine/ and game/ includes only what its layer may use:
//
//   top        game/core/app                       the application and the splash start everything
//   upper      play player world | hud career rewards | menus shop online poker
//              (the run, the screens and the front end call each other where the game needs it)
//   catalogue  game/catalogue
//   core       game/core/{profile,text,media,services,ui,scenes}
//   bridge     game/bridge                         the Java side's calls and callbacks
//   kinds      game/kinds                          the kind enumerations
//   engine     engine/                             knows nothing of the game
//
// A file may include its own layer and those below it. A lower file reaching a higher one is a
// crossing: allowed only when it is named below with its reason, and only to the narrow header
// named there. Anything else goes through an interface or virtual hook the lower layer declares
// (ResourceScene's hooks, NativeCallbacks) or a custom event. JNI headers belong to the bridge
// alone; SDL and curl to the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Layer { Engine, Kinds, Bridge, Core, Catalogue, Upper, App, Unknown };

const char* layerName(Layer layer) {
    switch (layer) {
    case Layer::Engine:
        return "engine";
    case Layer::Kinds:
        return "kinds";
    case Layer::Bridge:
        return "bridge";
    case Layer::Core:
        return "core";
    case Layer::Catalogue:
        return "catalogue";
    case Layer::Upper:
        return "run, screens and front end";
    case Layer::App:
        return "core/app";
    case Layer::Unknown:
        break;
    }
    return "no layer";
}

// Paths relative to the repository, "engine/..." or "game/...".
Layer layerOf(const std::string& path) {
    static const std::map<std::string, Layer> kFolders = {
        {"game/kinds", Layer::Kinds},         {"game/bridge", Layer::Bridge},
        {"game/core/profile", Layer::Core},   {"game/core/text", Layer::Core},
        {"game/core/media", Layer::Core},     {"game/core/services", Layer::Core},
        {"game/core/ui", Layer::Core},        {"game/core/scenes", Layer::Core},
        {"game/catalogue", Layer::Catalogue}, {"game/play", Layer::Upper},
        {"game/player", Layer::Upper},        {"game/world", Layer::Upper},
        {"game/hud", Layer::Upper},           {"game/career", Layer::Upper},
        {"game/rewards", Layer::Upper},       {"game/menus", Layer::Upper},
        {"game/shop", Layer::Upper},          {"game/online", Layer::Upper},
        {"game/poker", Layer::Upper},         {"game/core/app", Layer::App},
    };
    if (path.rfind("engine/", 0) == 0) return Layer::Engine;
    for (const auto& [folder, layer] : kFolders)
        if (path.rfind(folder + "/", 0) == 0) return layer;
    return Layer::Unknown;
}

struct Crossing {
    const char* from;   // the including file
    const char* header; // the higher header it may include
    const char* why;
};

// clang-format off
const Crossing kCrossings[] = {
    {"game/core/profile/GameManager.cpp", "game/play/GameState.h", "the profile folds a finished run state"},
    {"game/catalogue/AvatarConfig.cpp", "game/rewards/Achievement.h", "the catalogue's purchase hooks reach the achievements"},
    {"game/catalogue/VehicleConfig.cpp", "game/rewards/Achievement.h", "the catalogue's purchase hooks reach the achievements"},
    {"game/catalogue/GadgetConfig.cpp", "game/rewards/Achievement.h", "the catalogue's purchase and equip hooks reach the achievements"},
    {"game/catalogue/WeaponConfig.cpp", "game/rewards/Achievement.h", "the catalogue's upgrade hook reaches the achievements"},
    {"game/catalogue/ItemConfig.cpp", "game/career/MilitarRange.h", "an item's lock compares its unlock rank with the current rank"},
    {"game/core/scenes/DoorLayer.cpp", "game/menus/LoadingLayer.h", "the doors show the menus' loading overlay"},
};
// clang-format on

struct SourceFile {
    std::string path; // relative to the repository
    std::vector<std::string> quoted;
    std::vector<std::string> angled;
};

std::vector<SourceFile> readSources() {
    const fs::path root(SKERRIN_SOURCE_DIR);
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<SourceFile> files;
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            SourceFile file;
            file.path = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line))
                if (std::regex_search(line, match, include))
                    (match[1] == "\"" ? file.quoted : file.angled).push_back(match[2]);
            files.push_back(std::move(file));
        }
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

// A quoted include as a path relative to the repository: the engine's from the repository, the
// game's from game/; empty when no such file exists.
std::string resolve(const std::string& included) {
    const fs::path root(SKERRIN_SOURCE_DIR);
    if (included.rfind("engine/", 0) == 0) return fs::exists(root / included) ? included : std::string();
    return fs::exists(root / "game" / included) ? "game/" + included : std::string();
}

const Crossing* findCrossing(const std::string& from, const std::string& header) {
    for (const Crossing& crossing : kCrossings)
        if (from == crossing.from && header == crossing.header) return &crossing;
    return nullptr;
}

TEST(IncludeLayers, EveryIncludeRunsDownTheLayersOrIsANamedCrossing) {
    const std::vector<SourceFile> files = readSources();
    ASSERT_GT(files.size(), 100u) << "the sources were not found under " << SKERRIN_SOURCE_DIR;

    std::set<const Crossing*> used;
    for (const SourceFile& file : files) {
        const Layer from = layerOf(file.path);
        EXPECT_NE(from, Layer::Unknown) << file.path << " is in a folder the layer order does not name";
        for (const std::string& included : file.quoted) {
            const std::string header = resolve(included);
            if (header.empty()) {
                ADD_FAILURE()
                    << file.path << " includes \"" << included
                    << "\", which is no file of engine/ or game/ (game headers are named from game/)";
                continue;
            }
            const Layer to = layerOf(header);
            if (to <= from) continue;
            if (const Crossing* crossing = findCrossing(file.path, header)) {
                used.insert(crossing);
                continue;
            }
            ADD_FAILURE() << file.path << " (" << layerName(from) << ") includes " << header << " ("
                          << layerName(to)
                          << "): a lower layer may reach a higher one only through a named crossing; "
                             "use a hook or interface the lower layer declares, or an event";
        }
    }
    for (const Crossing& crossing : kCrossings)
        EXPECT_TRUE(used.count(&crossing))
            << "the crossing " << crossing.from << " -> " << crossing.header << " (" << crossing.why
            << ") is no longer used: take it off the list";
}

TEST(IncludeLayers, PlatformHeadersStayWithTheirLayer) {
    for (const SourceFile& file : readSources()) {
        const bool inGame = file.path.rfind("game/", 0) == 0;
        for (const std::string& included : file.angled) {
            if (included == "jni.h") {
                EXPECT_EQ(layerOf(file.path), Layer::Bridge)
                    << file.path << " includes <jni.h>: only the bridge talks to the Java side";
            }
            const bool sdlOrCurl = included.rfind("SDL", 0) == 0 || included.rfind("curl/", 0) == 0;
            if (sdlOrCurl) {
                EXPECT_FALSE(inGame) << file.path << " includes <" << included
                                     << ">: the game reaches the platform through the engine";
            }
        }
    }
}

} // namespace

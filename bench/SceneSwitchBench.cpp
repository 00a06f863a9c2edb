// The game thread during a scene switch to a scene with many big textures: every frame step
// from the request until the doors have opened is timed, and the longest one is reported
// (the goal: none over 4 ms of game-thread work). The loader thread decodes meanwhile; the
// benchmark sleeps between steps as a real frame loop would, and that time is not counted.
//
// Counters: max_frame_ms (every step of the switch); build_frame_ms (the step in which the
// scene builds its content, mostly the scene's own work); purge_frame_ms (the step at 0.85 s
// in which the engine drops what the old scene left, freeing the memory of its textures);
// max_other_frame_ms (every other step); mean_frame_ms; frames (steps per switch).
#include <benchmark/benchmark.h>

#include "ArtPixels.h"
#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/scenes/ResourceScene.h"
#include "core/scenes/SceneManager.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "play/GameScene.h"
#include "shop/ShopScene.h"

namespace {

constexpr int kSheets = 24;         // preloaded sheets, 1024 x 1024 each
constexpr int kLazySheets = 40;     // sheets registered for loading on first use
constexpr int kFramesPerSheet = 16; // 256 x 256 frames of each preloaded sheet
constexpr int kSide = 1024;
constexpr float kStep = 1.0f / 60.0f;

std::string sheetPlist(const std::string& name) {
    std::string frames;
    for (int i = 0; i < kFramesPerSheet; ++i) {
        const int x = (i % 4) * 256, y = (i / 4) * 256;
        frames += "<key>" + name + "Frame" + std::to_string(i) +
                  ".png</key><dict><key>frame</key><string>{{" + std::to_string(x) + "," + std::to_string(y) +
                  "},{256,256}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{256,256}</string></dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
}

// Sheets with structure (gradients and grain) so the pictures decode like art. Made once.
const std::string& benchFolder() {
    static const std::string folder = [] {
        const std::string dir = (std::filesystem::temp_directory_path() / "scene-switch-bench").string();
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> rgba = artLikePixels(kSide, 777u);
        engine::Image image;
        image.initWithRawData(rgba.data(), kSide, kSide);
        for (int i = 0; i < kSheets + kLazySheets; ++i) {
            const std::string name = "benchSheet" + std::to_string(i);
            if (!std::filesystem::exists(dir + "/" + name + ".png"))
                image.saveToFile(dir + "/" + name + ".png");
            std::ofstream(dir + "/" + name + ".plist") << sheetPlist(name);
        }
        return dir;
    }();
    return folder;
}

class BenchScene : public ResourceScene {
public:
    static BenchScene* create() { return engine::createRef(new BenchScene()); }
    std::vector<std::string> getNonPreloadTextureFilenames() override {
        std::vector<std::string> names;
        for (int i = kSheets; i < kSheets + kLazySheets; ++i)
            names.push_back("benchSheet" + std::to_string(i));
        return names;
    }
    std::vector<std::string> getPreloadTextureFilenames() override {
        std::vector<std::string> names;
        for (int i = 0; i < kSheets; ++i)
            names.push_back("benchSheet" + std::to_string(i));
        return names;
    }
    std::vector<std::string> getSoundFilenames() override { return {"benchA.ogg", "benchB.ogg"}; }
    // A screenful of sprites from the preloaded sheets.
    void loadScene() override {
        built = true;
        for (int s = 0; s < kSheets; ++s) {
            for (int f = 0; f < kFramesPerSheet; ++f) {
                const std::string frame =
                    "benchSheet" + std::to_string(s) + "Frame" + std::to_string(f) + ".png";
                if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame)) {
                    sprite->setPosition(static_cast<float>((s * 37 + f * 61) % 1024),
                                        static_cast<float>((s * 53 + f * 29) % 768));
                    addChild(sprite);
                }
            }
        }
    }
    void didFinishTransition() override {}

    bool built = false;

private:
    BenchScene() = default;
};

void prepareEngine() {
    engine::setLogToStderr(false);
    auto* director = bench::freshDirector();
    director->setContentScaleFactor(1.0f);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(SKERRIN_ASSETS_DIR);
    files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    files->setSearchPaths({benchFolder(), "sprites/SD", "sounds/android"});
    files->setWritablePath(benchFolder());
}

// One switch, from the request until the doors have opened: every step timed, the rest of a
// 60 Hz frame slept (it belongs to the loader thread and the system). `built` tells whether the
// scene has built its content.
struct TimedSwitch {
    std::vector<double> steps; // seconds of each step
    int buildStep = -1;        // the step that built the content
    double total = 0.0;        // the request and every step
    bool refused = false, ended = false;
};

template <typename Built> TimedSwitch timeSwitch(ResourceScene* next, Built&& built, int maxSteps) {
    TimedSwitch timed;
    auto* director = engine::Director::getInstance();
    const auto requestStart = std::chrono::steady_clock::now();
    if (!SceneManager::getInstance()->loadAndReplaceNextScene(next)) {
        timed.refused = true;
        return timed;
    }
    timed.total += std::chrono::duration<double>(std::chrono::steady_clock::now() - requestStart).count();
    for (int step = 0; step < maxSteps && SceneManager::getInstance()->isSwitching(); ++step) {
        const bool builtBefore = built();
        const auto start = std::chrono::steady_clock::now();
        director->step(kStep);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        timed.total += seconds;
        timed.steps.push_back(seconds);
        if (built() && !builtBefore) timed.buildStep = step;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::max(0, 16667 - static_cast<int>(seconds * 1e6))));
    }
    timed.ended = !SceneManager::getInstance()->isSwitching();
    return timed;
}

// What both switch benchmarks sum over their switches and report: the longest step, the one that
// built the content, the longest other one, the mean step and the steps per switch.
struct SwitchFrames {
    double maxFrame = 0, buildFrame = 0, maxOther = 0, total = 0;
    int64_t steps = 0;

    // A switch's steps once its own were classified; the benchmark is skipped when it did not end.
    void add(benchmark::State& state, const TimedSwitch& timed) {
        if (!timed.ended) state.SkipWithError("the switch did not end");
        steps += static_cast<int64_t>(timed.steps.size());
        total += timed.total;
        state.SetIterationTime(timed.total);
    }
    void report(benchmark::State& state) const {
        state.counters["max_frame_ms"] = maxFrame * 1e3;
        state.counters["build_frame_ms"] = buildFrame * 1e3;
        state.counters["max_other_frame_ms"] = maxOther * 1e3;
        state.counters["mean_frame_ms"] = bench::per(total, static_cast<double>(steps)) * 1e3;
        state.counters["frames"] = bench::perIteration(state, static_cast<double>(steps));
    }
};

void BM_SwitchToASceneWithManyTextures(benchmark::State& state) {
    prepareEngine();
    constexpr int kPurgeStep = 50; // 0-based: the 51st step after the request, at 0.85 s
    SwitchFrames frames;
    double purgeFrame = 0;
    for (auto _ : state) {
        auto* director = engine::Director::getInstance();
        director->runWithScene(engine::Scene::create());
        director->step(kStep);
        BenchScene* next = BenchScene::create();
        engine::RefPtr<BenchScene> hold(next);

        const TimedSwitch timed = timeSwitch(
            next, [next] { return next->built; }, 2000);
        if (timed.refused) {
            state.SkipWithError("the switch was refused");
            break;
        }
        for (int step = 0; step < static_cast<int>(timed.steps.size()); ++step) {
            const double seconds = timed.steps[step];
            frames.maxFrame = std::max(frames.maxFrame, seconds);
            if (step == timed.buildStep)
                frames.buildFrame = std::max(frames.buildFrame, seconds);
            else if (step == kPurgeStep)
                purgeFrame = std::max(purgeFrame, seconds);
            else
                frames.maxOther = std::max(frames.maxOther, seconds);
        }
        frames.add(state, timed);
    }
    frames.report(state);
    state.counters["purge_frame_ms"] = purgeFrame * 1e3;
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_SwitchToASceneWithManyTextures)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// One of the game's real switches, cold, from an empty scene, the frame loop as above; besides
// its counters: max_frame_at_s, the time from the request of the longest step; over_4ms, the
// steps longer than 4 ms per switch, each also named on stderr with its time.
template <typename Make, typename Built>
void timeRealSwitch(benchmark::State& state, const char* what, Make&& make, Built&& built) {
    SwitchFrames frames;
    double maxAt = 0;
    int64_t over = 0;
    for (auto _ : state) {
        // Every switch starts cold, as the first one after the splash does: no particle
        // definition, body shape, program, layout or texture cached yet.
        prepareEngine();
        engine::FileUtils::getInstance()->setSearchPaths(
            {"sprites/SD", "fonts/SD", "sprites/flags", "ccbi", "localization", "particles", "shaders",
             "physics", "config/velmor", "config/tarnwick", "sounds/android"});
        auto* director = engine::Director::getInstance();
        director->runWithScene(engine::Scene::create());
        director->step(kStep);
        auto* next = make();
        engine::RefPtr<ResourceScene> hold(next);

        const TimedSwitch timed = timeSwitch(
            next, [&] { return built(next); }, 4000);
        if (timed.refused) {
            state.SkipWithError("the switch was refused");
            break;
        }
        for (int step = 0; step < static_cast<int>(timed.steps.size()); ++step) {
            const double seconds = timed.steps[step];
            const bool building = step == timed.buildStep;
            if (seconds > 0.004) {
                ++over;
                std::fprintf(stderr, "%s switch: the step at %.3f s took %.2f ms%s\n", what,
                             (step + 1) * kStep, seconds * 1e3, building ? " (content built)" : "");
            }
            if (seconds > frames.maxFrame) {
                frames.maxFrame = seconds;
                maxAt = (step + 1) * kStep;
            }
            if (building)
                frames.buildFrame = std::max(frames.buildFrame, seconds);
            else
                frames.maxOther = std::max(frames.maxOther, seconds);
        }
        frames.add(state, timed);
    }
    frames.report(state);
    state.counters["max_frame_at_s"] = maxAt;
    state.counters["over_4ms"] = bench::perIteration(state, static_cast<double>(over));
    engine::Director::getInstance()->reset();
}

// The switch to the play scene in menu mode, with its real lists: 163 fixed registered sheets
// and the remaining stages' themes, the preloaded sheets, the sounds of the profile's equipment
// and the fixed ones; its content built from the real particles, body shapes, shaders and
// render targets.
void BM_SwitchToThePlayScene(benchmark::State& state) {
    timeRealSwitch(
        state, "play scene", [] { return GameScene::create(false, 1, false, nullptr); },
        [](GameScene* scene) { return scene->getGameLayer() != nullptr; });
}
BENCHMARK(BM_SwitchToThePlayScene)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The switch from the menu to the shop: its 113 registered sheets (those without art yet only
// logged) and 22 voices; its content built in one step: the header, the body with its 57 cards
// and the measuring card ("ShopItem.ccbi" parsed once, the layout cache holding it for the
// rest), the back button and the notification queue.
void BM_SwitchToTheShop(benchmark::State& state) {
    timeRealSwitch(
        state, "shop", [] { return ShopScene::create(false); },
        [](ShopScene* scene) { return scene->getShopLayer() != nullptr; });
}
BENCHMARK(BM_SwitchToTheShop)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

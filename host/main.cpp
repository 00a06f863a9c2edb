// skerrin: the desktop program. It loads the game library, hands it frames, touches and keys, and
// shows the frames in a window or renders them off-screen (headless), ending in a screenshot.
//
// main runs six steps, each a function below: the options and the folders they name; the engine
// with its renderer and view; the Java side; the game's start; the frame loop; then the summary.
// What the steps share lives in Host.
#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "DemoScene.h"
#include "FrameTimes.h"
#include "HostBackend.h"
#include "HostOptions.h"
#include "HostPlay.h"
#include "InputScript.h"
#include "ProcessMemory.h"
#include "RunSummary.h"
#include "ScreenPictures.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Scene.h"
#include "game/bridge/JavaCallHelpers.h"
#include "game/core/app/ApplicationEntry.h"
#include "game/core/services/RandomSource.h"
#include "game/online/LeaderboardSettings.h"
#include "jvm/JavaVMLauncher.h"

using namespace engine;
using host::inject;

namespace {

constexpr float kFixedDt = 1.0f / 60.0f;
constexpr const char* kAdsClass = "com.brastovelin.utils.AdMobHelper";
constexpr int kAdsWaitMillis = 10000;

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) return std::string(xdg) + "/skerrin";
    if (home && *home) return std::string(home) + "/.local/share/skerrin";
    return "skerrin-data";
}

// The files the game reads first: a folder without them is not the game's assets.
bool hasGameAssets(const std::string& dir, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        why = fs::exists(dir, ec) ? "not a folder" : "no such folder";
        return false;
    }
    for (const char* file : {"config/tarnwick/parameters.plist", "localization/Localized_en.strings"}) {
        if (!fs::is_regular_file(fs::path(dir) / file, ec)) {
            why = std::string("holds no game assets (no ") + file + ")";
            return false;
        }
    }
    return true;
}

// Created when missing; a file is made and removed there to prove that saves will land.
bool makeWritableFolder(const std::string& dir, std::string& why) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        why = "can not create it: " + ec.message();
        return false;
    }
    std::string probe = withSlash(dir) + ".skerrin-probe-XXXXXX";
    int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = std::string("can not write there: ") + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// With no display SDL falls back to drivers that draw nowhere: a window there would run unseen
// and never close. A driver named in SDL_VIDEODRIVER is taken as meant.
bool hasRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

unsigned clockSeed() {
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<unsigned>(ticks ^ (ticks >> 32));
}

LanguageType languageFromCode(const std::string& code) {
    std::string c = code.substr(0, 2);
    if (c == "en") return LanguageType::English;
    if (c == "fr") return LanguageType::French;
    if (c == "it") return LanguageType::Italian;
    if (c == "de") return LanguageType::German;
    if (c == "es") return LanguageType::Spanish;
    if (c == "pt") return LanguageType::Portuguese;
    return LanguageType::Other;
}

// The window's own events: the mouse is touch 0, Escape and Backspace are the back key.
bool pumpWindowEvents(GLView* view, bool& mouseDown) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) {
                mouseDown = true;
                view->injectTouchBegan(0, Vec2(float(ev.button.x), float(ev.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown) view->injectTouchMoved(0, Vec2(float(ev.motion.x), float(ev.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                mouseDown = false;
                view->injectTouchEnded(0, Vec2(float(ev.button.x), float(ev.button.y)));
            }
            break;
        case SDL_KEYUP:
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_BACKSPACE)
                view->injectKeyReleased(KeyCode::Back);
            break;
        default:
            break;
        }
    }
    return true;
}

// The runs the saved profile counts, read from the settings file the game wrote (0 while there
// is none or it does not parse).
int gamesPlayedIn(const std::string& settingsPath) {
    std::ifstream in(settingsPath, std::ios::binary);
    if (!in) return 0;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ValueMap settings;
    std::string error;
    if (!PropertyList::parseMap(text.data(), text.size(), settings, settingsPath, &error)) return 0;
    return valueForKey(settings, "gameManagerGamesPlayed").asInt();
}

// What the steps share, from the options on.
struct Host {
    host::HostOptions options;
    std::string assets;   // the game's assets, as given or the repository's
    std::string writable; // absolute, with a trailing slash
    std::unique_ptr<host::InputScript> script;
    std::unique_ptr<FILE, int (*)(FILE*)> hashes{nullptr, std::fclose};
    host::FrameTimes frameTimes;
    std::unique_ptr<DrawingBackend> backend; // as --renderer asks (HostBackend)
    bool windowed = false;
    bool javaRunning = false;
    Director* director = nullptr;
    // The game asks to quit from inside a frame: that frame ends, then the loop stops.
    bool quitRequested = false;
    int quitCode = 0;
    std::unique_ptr<host::ScreenPictures> pictures; // with --screens
};

// What the frame loop leaves for the summary.
struct LoopEnd {
    int frames = 0;
    double gameTime = 0.0; // seconds
    bool runOver = false;  // the autoplay saw its last run end
    int lastLineFrame = 0; // where the last summary line printed in the loop left off
    int runsPrinted = 0;
    int runsOver = 0;
    bool lastRunStarted = true; // false: the limit cut the last run off before its tap to play
};

// Step 1: the options, then the folders and files they name. A value returned is the exit status:
// nothing has started yet.
std::optional<int> readOptions(int argc, char** argv, Host& h) {
    switch (host::parseHostOptions(argc, argv, h.options)) {
    case host::ParseResult::Error:
        std::fputs("skerrin: --help lists the options\n", stderr);
        return 2;
    case host::ParseResult::Exit:
        if (h.options.showHelp)
            std::fputs(host::hostUsage(), stdout);
        else
            std::printf("skerrin %s\n", SKERRIN_VERSION);
        return 0;
    case host::ParseResult::Run:
        break;
    }
    const host::HostOptions& o = h.options;
    setLogLevel(o.logLevel);

    h.assets = o.assetsDir.empty() ? std::string(SKERRIN_ASSETS_DIR) : o.assetsDir;
    std::string why;
    if (!hasGameAssets(h.assets, why)) {
        std::fprintf(stderr, "skerrin: --assets %s: %s\n", h.assets.c_str(), why.c_str());
        return 2;
    }
    const std::string writable = o.writableDir.empty() ? defaultWritableDir() : o.writableDir;
    if (!makeWritableFolder(writable, why)) {
        std::fprintf(stderr, "skerrin: --writable %s: %s\n", writable.c_str(), why.c_str());
        return 2;
    }
    h.writable = withSlash(std::filesystem::absolute(writable).string());

    h.script = std::make_unique<host::InputScript>(o.frames > 0 ? o.frames : host::kMaxFrames);
    std::string scriptError;
    if (!o.scriptFile.empty() && !h.script->loadFile(o.scriptFile, scriptError)) {
        std::fprintf(stderr, "skerrin: --script %s: %s\n", o.scriptFile.c_str(),
                     scriptError.empty() ? "refused (the lines above say why)" : scriptError.c_str());
        return 2;
    }
    if (!o.screensDir.empty()) {
        if (!makeWritableFolder(o.screensDir, why)) {
            std::fprintf(stderr, "skerrin: --screens %s: %s\n", o.screensDir.c_str(), why.c_str());
            return 2;
        }
        h.pictures = std::make_unique<host::ScreenPictures>(o.screensDir);
    }
    if (!o.frameHashesFile.empty()) {
        h.hashes.reset(std::fopen(o.frameHashesFile.c_str(), "w"));
        if (!h.hashes) {
            std::fprintf(stderr, "skerrin: --frame-hashes %s: %s\n", o.frameHashesFile.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }
    if (!o.frameTimesFile.empty() && !h.frameTimes.open(o.frameTimesFile)) {
        std::fprintf(stderr, "skerrin: --frame-times %s: %s\n", o.frameTimesFile.c_str(),
                     std::strerror(errno));
        return 2;
    }
    return std::nullopt;
}

// Step 2: the random sources, the director with the file roots and the settings store, the
// renderer (a window or off-screen) and the view. A value returned is the exit status.
std::optional<int> startEngine(Host& h) {
    const host::HostOptions& o = h.options;
    // Before start-up: the game's first draws already come from these sources.
    const unsigned seed = o.hasSeed ? o.seed : clockSeed();
    seedRandom(seed);
    log("skerrin: random seed %u (replay with --seed %u)", seed, seed);

    h.director = Director::getInstance();
    h.director->reset(); // marks this thread as the game thread
    h.director->getTextureCache()->setDecodeAhead(o.decodeAhead);

    FileUtils::getInstance()->setResourceRoot(withSlash(h.assets));
    // Fonts and sheets made at build time lie in the build folder, under the same sub-folders.
    FileUtils::getInstance()->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    FileUtils::getInstance()->setWritablePath(h.writable);
    // Without saves there is no game to play: another process owns the folder, or its
    // settings file is in the way of every save.
    if (SettingsStore* store = SettingsStore::open(h.writable + "settings.plist"); !store->isWritable()) {
        std::fprintf(stderr, "skerrin: --writable %s: %s\n", h.writable.c_str(),
                     store->getOpenError().c_str());
        return 2;
    }

    if (o.headless) SdlBackend::preferHeadlessVideo();
    h.backend = host::openBackend(o);
    if (o.headless) {
        if (!h.backend) {
            std::fprintf(stderr, "skerrin: no renderer could be made\n");
            return 1;
        }
    } else {
        h.windowed = h.backend && hasRealDisplay();
        if (!h.windowed) {
            std::fprintf(stderr,
                         "skerrin: can not open a window (no display?); --headless renders off-screen\n");
            return 1;
        }
    }
    // Nobody looks at a headless frame until it is read (a screenshot, the game's capture).
    h.backend->setDrawScreenOnlyWhenRead(o.headless && !o.drawEveryFrame);
    h.director->getRenderer()->attachBackend(h.backend.get());

    GLView* view = GLView::create("skerrin");
    view->setFrameSize(float(o.width), float(o.height));
    h.director->setView(view);
    if (!o.language.empty()) Application::setCurrentLanguage(languageFromCode(o.language));

    log("skerrin: %dx%d %s, assets %s, writable %s", o.width, o.height, h.windowed ? "window" : "off-screen",
        h.assets.c_str(), h.writable.c_str());
    return std::nullopt;
}

// Step 3: as on a phone, the Java side runs in the same process and loads libgame itself.
// Headless, the ads' stand-in loads and plays its videos at once, and each frame waits for the
// ad events asked before it (waitForAds), so a rewarded video ends in the same frame on any machine;
// and the connection counts as there, so the offers that need one (the video revive, the doubled
// coins) come the same way whatever network the machine has.
void startJavaSide(Host& h) {
    if (h.options.noJava) return;
    std::vector<std::string> options;
    if (!h.windowed)
        options = {"-Dskerrin.ads.loadMillis=0", "-Dskerrin.ads.playMillis=0", "-Dskerrin.online=true"};
    h.javaRunning = JavaVMLauncher::start(SKERRIN_JAVA_CLASSES_DIR, SKERRIN_GAME_LIBRARY_DIR, options);
    if (h.javaRunning)
        log("skerrin: Java side running");
    else
        logWarning("skerrin: going on without the Java side");
}

// The ad events the Java side's ads thread still has to post reach the game before the frame.
void waitForAds(const Host& h) {
    if (!h.javaRunning) return;
    if (!JavaCallHelpers::jniCommonBoolCall("waitUntilIdle", kAdsClass, kAdsWaitMillis))
        logWarning("skerrin: the ads' thread is still busy after %d ms; going on", kAdsWaitMillis);
}

// Step 4: the game's clock, its entry point and launch, the demo when asked, the quit hook.
void startGame(Host& h) {
    Director* director = h.director;
    // Headless, the game's wall clock (touch stamps, dates) follows the frames.
    if (h.options.headless) {
        const double start =
            h.options.hasSeed
                ? host::kSeededEpoch
                : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        host::followFramesWithWallClock(director, start);
    }

    if (!h.options.leaderboardUrl.empty()) LeaderboardSettings::setBaseUrlForRun(h.options.leaderboardUrl);
    applicationInit(nullptr);
    Application::getInstance()->launch();
    host::warmUpBackend(*h.backend);
    if (h.options.demo) {
        if (Scene* demo = host::createDemoScene()) director->runWithScene(demo);
    }
    Application::setQuitHook([&h](int code) {
        h.quitRequested = true;
        h.quitCode = code;
    });
}

// Step 5: the frames, until the limit, the window's close, the game's quit or the autoplay's end.
// Each autoplayed run that ends with more to play prints its summary line here.
LoopEnd runFrameLoop(Host& h, host::RunSummary& summary) {
    const host::HostOptions& o = h.options;
    Director* director = h.director;
    const std::string settingsPath = h.writable + "settings.plist";
    host::Autoplay autoplay(Size(float(o.width), float(o.height)), h.writable + "screenshot.png", o.runs,
                            [settingsPath] {
                                // The file as the game left it: what it handed the store's writer.
                                SettingsStore::getInstance()->waitForWrites();
                                return gamesPlayedIn(settingsPath);
                            });
    if (h.pictures) {
        // Reading the pixels draws the frame the autoplay looked at; the frame hashes stay as they are.
        autoplay.setScreenHook([&h](const char* screen) {
            if (h.pictures->has(screen)) return;
            const std::vector<uint8_t> pixels = h.backend->readPixels();
            if (!h.pictures->take(screen, pixels.data(), h.backend->getWidth(), h.backend->getHeight()))
                logWarning("skerrin: could not write the picture of the %s screen", screen);
        });
    }
    std::vector<host::InputEvent> events;
    std::vector<host::InputEvent> autoEvents;
    LoopEnd end;
    int nextMinute = 1; // of game time: the next resident memory mark
    bool mouseDown = false;
    auto last = std::chrono::steady_clock::now();

    log("skerrin: resident %.1f MB at the first frame (heap %.1f MB)", host::residentMegabytes(),
        host::heapMegabytes());
    int frame = 0;
    while (!h.quitRequested && (o.frames < 0 || frame < o.frames)) {
        // The game's handling of the frame's touches and keys is part of its frame (a pause
        // screen opens there), timed apart from the director's step.
        TextureCache* textures = director->getTextureCache();
        const uint64_t decodesBefore = textures->getDecodesOnGameThread();
        const uint64_t lateBefore = textures->getLateDecodesAhead();
        double inputMs = 0.0;
        auto dispatch = [&](const std::vector<host::InputEvent>& batch) {
            const auto start = std::chrono::steady_clock::now();
            for (const auto& e : batch)
                inject(director->getView(), e);
            inputMs +=
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        h.script->eventsForFrame(frame, events);
        dispatch(events);
        if (o.autoplay) {
            if (autoplay.isFinished()) break;
            autoplay.eventsForFrame(frame, director->getRenderer()->getLastFrame(), autoEvents);
            dispatch(autoEvents);
            // A run over with more to play: its line now; the last one's after the loop.
            if (autoplay.getRunsOver() > end.runsPrinted && !autoplay.isFinished()) {
                std::printf(
                    "%s\n",
                    summary.takeLine(true, frame, director->getTotalTime(), std::chrono::steady_clock::now())
                        .c_str());
                std::fflush(stdout);
                log("skerrin: resident %.1f MB after run %d (heap %.1f MB)", host::residentMegabytes(),
                    autoplay.getRunsOver(), host::heapMegabytes());
                end.lastLineFrame = frame;
                end.runsPrinted = autoplay.getRunsOver();
            }
        }
        float dt = kFixedDt;
        double paceMs = 0.0;
        if (h.windowed) {
            if (!pumpWindowEvents(director->getView(), mouseDown)) break;
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (dt > 0.1f) dt = 0.1f; // a stall (debugger, window drag) is not a time jump
        } else {
            const auto waitStart = std::chrono::steady_clock::now();
            if (!host::waitForBackgroundLoads(director, true))
                logWarning("skerrin: background loads still pending after %lld ms; going on",
                           static_cast<long long>(host::kBackgroundLoadWait.count()));
            waitForAds(h);
            // The settings writer's work asked before the frame, so what it reports back to the
            // game (a save durable) arrives in the same frame in every run.
            SettingsStore::getInstance()->waitForWrites();
            paceMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - waitStart)
                         .count();
        }
        director->step(dt);
        if (h.frameTimes.isOpen())
            h.frameTimes.record(frame, inputMs, director->getLastStepTimes(),
                                textures->getDecodesOnGameThread() - decodesBefore,
                                textures->getLateDecodesAhead() - lateBefore, paceMs);
        summary.observe();
        if (h.hashes)
            std::fprintf(h.hashes.get(), "%d %016llx\n", frame,
                         static_cast<unsigned long long>(director->getRenderer()->getLastFrame().hash()));
        ++frame;
        if (director->getTotalTime() >= nextMinute * 60.0) {
            log("skerrin: resident %.1f MB at minute %d (heap %.1f MB)", host::residentMegabytes(),
                nextMinute, host::heapMegabytes());
            ++nextMinute;
        }
        if (h.windowed) {
            float spent = std::chrono::duration<float>(std::chrono::steady_clock::now() - last).count();
            float interval = director->getFrameInterval();
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0f));
        }
    }
    end.frames = frame;
    end.gameTime = director->getTotalTime();
    end.runOver = autoplay.isFinished();
    end.runsOver = autoplay.getRunsOver();
    end.lastRunStarted = end.runsPrinted == 0 || autoplay.getRunStartFrame() >= end.lastLineFrame;
    return end;
}

// Step 6: the screenshot, the memory and frame lines, the engine's end, and the last run's
// summary line. Returns the exit status.
int finish(Host& h, host::RunSummary& summary, const LoopEnd& end,
           std::chrono::steady_clock::time_point wallStart) {
    Application::setQuitHook(nullptr);
    int status = h.quitCode;
    const std::string& screenshot = h.options.screenshotFile;
    if (!screenshot.empty()) {
        if (h.backend->savePng(screenshot)) {
            log("skerrin: screenshot %s", screenshot.c_str());
        } else {
            logError("skerrin: could not write the screenshot %s", screenshot.c_str());
            status = 1;
        }
    }
    if (FILE* f = h.hashes.release()) {
        // A full disk or a size limit cuts the lines short: that is a failed run, not a passed one.
        const bool failed = std::ferror(f) != 0;
        if (std::fclose(f) != 0 || failed) {
            logError("skerrin: could not write the frame hashes %s", h.options.frameHashesFile.c_str());
            status = 1;
        }
    }
    if (!h.frameTimes.close()) {
        logError("skerrin: could not write the frame times %s", h.options.frameTimesFile.c_str());
        status = 1;
    }
    if (h.pictures) {
        const std::string sheet = withSlash(h.options.screensDir) + "screens.png";
        if (h.pictures->writeSheet(sheet)) {
            log("skerrin: %zu screens in %s", h.pictures->getScreens().size(), sheet.c_str());
        } else if (!h.pictures->getScreens().empty()) {
            logError("skerrin: could not write the contact sheet %s", sheet.c_str());
            status = 1;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    const double wall = std::chrono::duration<double>(now - wallStart).count();
    log("skerrin: resident %.1f MB at the last frame, peak %.1f MB (heap %.1f MB)", host::residentMegabytes(),
        host::peakResidentMegabytes(), host::heapMegabytes());
    log("skerrin: %d frames, %.2f s of game time, %.2f s of wall time (%.0f frames a second)", end.frames,
        end.gameTime, wall, wall > 0.0 ? end.frames / wall : 0.0);
    const host::CareerFigures career =
        h.options.autoplay ? host::readCareer(end.runsOver) : host::CareerFigures();
    h.director->getRenderer()->detachBackend(h.backend.get());
    h.director->reset();
    SettingsStore::destroyInstance();
    // No line for a run that the frame limit cut off before its tap to play.
    if (h.options.autoplay && end.lastRunStarted) {
        std::printf("%s\n", summary.takeLine(end.runOver, end.frames, end.gameTime, now).c_str());
        std::fflush(stdout);
    }
    if (h.options.autoplay) {
        std::printf("%s\n", host::formatCareerLine(career).c_str());
        std::fflush(stdout);
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // A file-size limit makes a write fail with an error the writers report, not a kill.
    std::signal(SIGXFSZ, SIG_IGN);
    // Pixel buffers (decoded sheets, render targets, captures) are a megabyte or more: mapped
    // each by itself, a freed one goes back to the system. Left to malloc, the mapping
    // threshold climbs to the largest block freed, later sheets land in the heap, and the holes
    // they leave keep resident memory growing run after run while the heap in use stays flat.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    Host h;
    if (const std::optional<int> exit = readOptions(argc, argv, h)) return *exit;
    if (const std::optional<int> exit = startEngine(h)) return *exit;
    startJavaSide(h);
    startGame(h);
    const auto wallStart = std::chrono::steady_clock::now();
    host::RunSummary summary(wallStart);
    const LoopEnd end = runFrameLoop(h, summary);
    return finish(h, summary, end, wallStart);
}

// skerrin: the desktop program. It loads the game library, hands it frames,
// touches and keys, and shows the frames in a window or renders them
// off-screen (headless), ending in a screenshot.
#include <SDL.h>

#include <malloc.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKERRIN_HOST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SKERRIN_HOST_ASAN)
// From the sanitizer's runtime (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#define SKERRIN_HOST_HEAP_FROM_SANITIZER 1
#endif
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "DemoScene.h"
#include "HostOptions.h"
#include "InputScript.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/Scene.h"
#include "game/core/app/ApplicationEntry.h"
#include "game/core/services/RandomSource.h"
#include "game/core/text/TimeUtil.h"
#include "jvm/JavaVMLauncher.h"

using namespace engine;

namespace {

constexpr float kFixedDt = 1.0f / 60.0f;
// Headless with a seed, the game's wall clock starts here (2027-01-15), so a replay stamps
// the same times.
constexpr double kSeededEpoch = 1800000000.0;
constexpr auto kLoadWait = std::chrono::seconds(10);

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

void inject(GLView* view, const host::InputEvent& e) {
    switch (e.kind) {
    case host::InputEvent::Kind::Began:
        view->injectTouchBegan(e.touchId, e.point);
        break;
    case host::InputEvent::Kind::Moved:
        view->injectTouchMoved(e.touchId, e.point);
        break;
    case host::InputEvent::Kind::Ended:
        view->injectTouchEnded(e.touchId, e.point);
        break;
    case host::InputEvent::Kind::Cancelled:
        view->injectTouchCancelled(e.touchId, e.point);
        break;
    case host::InputEvent::Kind::KeyBack:
        view->injectKeyReleased(KeyCode::Back);
        break;
    }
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

// Headless frames come faster than a phone's: each one waits for the background texture
// loads asked before it, as a phone's slower frames would, so a run does not depend on
// the machine's speed. A frame takes the results that were in when it began.
void waitForBackgroundLoads(Director* director) {
    TextureCache* cache = director->getTextureCache();
    if (!cache) return;
    const auto until = std::chrono::steady_clock::now() + kLoadWait;
    while (cache->getLoadsInProgress() > 0) {
        if (std::chrono::steady_clock::now() > until) {
            log("skerrin: background loads still pending after %lld s; going on",
                static_cast<long long>(kLoadWait.count()));
            return;
        }
        SDL_Delay(1);
    }
}

// Resident memory now, in MB (0 when /proc can not tell).
double residentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The heap in use now, in MB: unlike resident memory it falls when blocks are freed, so a
// leak shows in it even where freed pages stay resident.
double heapMegabytes() {
#ifdef SKERRIN_HOST_HEAP_FROM_SANITIZER
    // The sanitizer's allocator stands in for malloc's: malloc's figures are empty.
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
}

double peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The numbers of a settings file (integers and reals), by key.
std::map<std::string, double> readSettingsNumbers(const std::string& path) {
    std::map<std::string, double> numbers;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    size_t at = 0;
    while ((at = s.find("<key>", at)) != std::string::npos) {
        const size_t keyEnd = s.find("</key>", at);
        if (keyEnd == std::string::npos) break;
        const std::string key = s.substr(at + 5, keyEnd - at - 5);
        at = keyEnd + 6;
        const size_t open = s.find('<', at);
        if (open == std::string::npos) break;
        for (const char* tag : {"<integer>", "<real>"}) {
            if (s.compare(open, std::strlen(tag), tag) == 0)
                numbers[key] = std::strtod(s.c_str() + open + std::strlen(tag), nullptr);
        }
    }
    return numbers;
}

double kills(const std::map<std::string, double>& n) {
    double sum = 0.0;
    for (const auto& [key, value] : n) {
        const std::string suffix = "Kills";
        if (key.size() > suffix.size() &&
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            key != "gameManagerBestKills")
            sum += value;
    }
    return sum;
}

double valueOf(const std::map<std::string, double>& n, const char* key) {
    auto it = n.find(key);
    return it == n.end() ? 0.0 : it->second;
}

// One line from what the profile saved: the run's figures are the totals' growth.
void printSummary(const std::map<std::string, double>& before, const std::map<std::string, double>& after,
                  int frames, double wallSeconds, bool over) {
    auto grew = [&](const char* key) { return valueOf(after, key) - valueOf(before, key); };
    std::printf("run: %s, distance %.0f, kills %.0f, coins %.0f, stages %.0f, frames %d, wall %.2f s "
                "(%.0fx real time)\n",
                over ? "over" : "stopped at the frame limit", grew("gameManagerTotalDistance"),
                kills(after) - kills(before), grew("gameManagerTotalMoneyEarned"),
                valueOf(after, "gameManagerBestLevel"), frames, wallSeconds,
                wallSeconds > 0.0 ? frames / 60.0 / wallSeconds : 0.0);
    std::fflush(stdout);
}

// A hash of what a frame drew (every entry's geometry, texture and source), for comparing runs.
uint64_t frameHash(const RecordedFrame& frame) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const DrawEntry& e : frame.entries) {
        mix(&e.kind, sizeof e.kind);
        mix(&e.target, sizeof e.target);
        for (const Vertex& v : e.vertices) {
            mix(&v.position, sizeof v.position);
            mix(&v.texCoord, sizeof v.texCoord);
            mix(&v.color, sizeof v.color);
        }
        mix(e.textureKey.data(), e.textureKey.size());
        mix(e.sourceType.data(), e.sourceType.size());
        mix(e.sourceDetail.data(), e.sourceDetail.size());
    }
    return h;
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
    host::HostOptions options;
    switch (host::parseHostOptions(argc, argv, options)) {
    case host::ParseResult::Error:
        std::fputs("skerrin: --help lists the options\n", stderr);
        return 2;
    case host::ParseResult::Exit:
        if (options.showHelp)
            std::fputs(host::hostUsage(), stdout);
        else
            std::printf("skerrin %s\n", SKERRIN_VERSION);
        return 0;
    case host::ParseResult::Run:
        break;
    }

    std::string assets = options.assetsDir.empty() ? std::string(SKERRIN_ASSETS_DIR) : options.assetsDir;
    std::string why;
    if (!hasGameAssets(assets, why)) {
        std::fprintf(stderr, "skerrin: --assets %s: %s\n", assets.c_str(), why.c_str());
        return 2;
    }
    std::string writable = options.writableDir.empty() ? defaultWritableDir() : options.writableDir;
    if (!makeWritableFolder(writable, why)) {
        std::fprintf(stderr, "skerrin: --writable %s: %s\n", writable.c_str(), why.c_str());
        return 2;
    }
    writable = withSlash(std::filesystem::absolute(writable).string());

    host::InputScript script(options.frames > 0 ? options.frames : host::kMaxFrames);
    std::string scriptError;
    if (!options.scriptFile.empty() && !script.loadFile(options.scriptFile, scriptError)) {
        std::fprintf(stderr, "skerrin: --script %s: %s\n", options.scriptFile.c_str(),
                     scriptError.empty() ? "refused (the lines above say why)" : scriptError.c_str());
        return 2;
    }

    std::unique_ptr<FILE, int (*)(FILE*)> hashes(nullptr, std::fclose);
    if (!options.frameHashesFile.empty()) {
        hashes.reset(std::fopen(options.frameHashesFile.c_str(), "w"));
        if (!hashes) {
            std::fprintf(stderr, "skerrin: --frame-hashes %s: %s\n", options.frameHashesFile.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }

    // Before start-up: the game's first draws already come from these sources.
    const unsigned seed = options.hasSeed ? options.seed : clockSeed();
    seedRandom(seed);
    log("skerrin: random seed %u (replay with --seed %u)", seed, seed);

    Director* director = Director::getInstance();
    director->reset(); // marks this thread as the game thread

    FileUtils::getInstance()->setResourceRoot(withSlash(assets));
    // Fonts and sheets made at build time lie in the build folder, under the same sub-folders.
    FileUtils::getInstance()->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    FileUtils::getInstance()->setWritablePath(writable);
    // Without saves there is no game to play: another process owns the folder, or its
    // settings file is in the way of every save.
    if (SettingsStore* store = SettingsStore::open(writable + "settings.plist"); !store->isWritable()) {
        std::fprintf(stderr, "skerrin: --writable %s: %s\n", writable.c_str(), store->getOpenError().c_str());
        return 2;
    }

    if (options.headless) SdlBackend::preferHeadlessVideo();
    SdlBackend backend;
    bool windowed = false;
    if (!options.headless) {
        windowed = backend.createWindow("skerrin", options.width, options.height) && hasRealDisplay();
        if (!windowed) {
            std::fprintf(stderr,
                         "skerrin: can not open a window (no display?); --headless renders off-screen\n");
            return 1;
        }
    }
    if (options.headless && !backend.createOffscreen(options.width, options.height)) {
        std::fprintf(stderr, "skerrin: no renderer could be made\n");
        return 1;
    }
    // Nobody looks at a headless frame until it is read (a screenshot, the game's capture).
    backend.setDrawScreenOnlyWhenRead(options.headless && !options.drawEveryFrame);
    director->getRenderer()->attachBackend(&backend);

    GLView* view = GLView::create("skerrin");
    view->setFrameSize(float(options.width), float(options.height));
    director->setView(view);
    if (!options.language.empty()) Application::setCurrentLanguage(languageFromCode(options.language));

    log("skerrin: %dx%d %s, assets %s, writable %s", options.width, options.height,
        windowed ? "window" : "off-screen", assets.c_str(), writable.c_str());

    // As on a phone, the Java side runs in the same process and loads libgame itself.
    if (!options.noJava) {
        if (JavaVMLauncher::start(SKERRIN_JAVA_CLASSES_DIR, SKERRIN_GAME_LIBRARY_DIR))
            log("skerrin: Java side running");
        else
            log("skerrin: going on without the Java side");
    }

    // Headless, the game's wall clock (touch stamps, dates) follows the frames.
    if (options.headless) {
        const double start =
            options.hasSeed
                ? kSeededEpoch
                : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        TimeUtil::setClock([start, director] { return start + director->getTotalTime(); });
    }

    applicationInit(nullptr);
    Application::getInstance()->launch();
    if (options.demo) {
        if (Scene* demo = host::createDemoScene()) director->runWithScene(demo);
    }

    // The game asks to quit from inside a frame: finish that frame, then stop.
    bool quitRequested = false;
    int quitCode = 0;
    Application::setQuitHook([&](int code) {
        quitRequested = true;
        quitCode = code;
    });

    const std::string settingsPath = writable + "settings.plist";
    host::Autoplay autoplay(Size(float(options.width), float(options.height)), writable + "screenshot.png",
                            options.runs, [&settingsPath] {
                                return static_cast<int>(
                                    valueOf(readSettingsNumbers(settingsPath), "gameManagerGamesPlayed"));
                            });
    // Each run's figures are the growth of the saved totals since the run before it ended.
    auto settingsBefore = readSettingsNumbers(settingsPath);
    std::vector<host::InputEvent> autoEvents;
    const auto wallStart = std::chrono::steady_clock::now();
    auto runWallStart = wallStart;
    int runFrameStart = 0, runsPrinted = 0;
    int nextMinute = 1; // of game time: the next resident memory mark

    log("skerrin: resident %.1f MB at the first frame (heap %.1f MB)", residentMegabytes(), heapMegabytes());
    std::vector<host::InputEvent> events;
    bool mouseDown = false;
    int frame = 0;
    auto last = std::chrono::steady_clock::now();
    while (!quitRequested && (options.frames < 0 || frame < options.frames)) {
        script.eventsForFrame(frame, events);
        for (const auto& e : events)
            inject(director->getView(), e);
        if (options.autoplay) {
            if (autoplay.isFinished()) break;
            autoplay.eventsForFrame(frame, director->getRenderer()->getLastFrame(), autoEvents);
            for (const auto& e : autoEvents)
                inject(director->getView(), e);
            // A run over with more to play: its line now; the last one's after the loop.
            if (autoplay.getRunsOver() > runsPrinted && !autoplay.isFinished()) {
                auto settingsNow = readSettingsNumbers(settingsPath);
                const auto now = std::chrono::steady_clock::now();
                printSummary(settingsBefore, settingsNow, frame - runFrameStart,
                             std::chrono::duration<double>(now - runWallStart).count(), true);
                log("skerrin: resident %.1f MB after run %d (heap %.1f MB)", residentMegabytes(),
                    autoplay.getRunsOver(), heapMegabytes());
                settingsBefore = std::move(settingsNow);
                runWallStart = now;
                runFrameStart = frame;
                runsPrinted = autoplay.getRunsOver();
            }
        }
        float dt = kFixedDt;
        if (windowed) {
            if (!pumpWindowEvents(director->getView(), mouseDown)) break;
            auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (dt > 0.1f) dt = 0.1f; // a stall (debugger, window drag) is not a time jump
        }
        if (!windowed) waitForBackgroundLoads(director);
        director->step(dt);
        if (hashes)
            std::fprintf(hashes.get(), "%d %016llx\n", frame,
                         static_cast<unsigned long long>(frameHash(director->getRenderer()->getLastFrame())));
        ++frame;
        if (director->getTotalTime() >= nextMinute * 60.0) {
            log("skerrin: resident %.1f MB at minute %d (heap %.1f MB)", residentMegabytes(), nextMinute,
                heapMegabytes());
            ++nextMinute;
        }
        if (windowed) {
            float spent = std::chrono::duration<float>(std::chrono::steady_clock::now() - last).count();
            float interval = director->getFrameInterval();
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0f));
        }
    }

    Application::setQuitHook(nullptr);
    int status = quitCode;
    if (!options.screenshotFile.empty()) {
        if (backend.savePng(options.screenshotFile)) {
            log("skerrin: screenshot %s", options.screenshotFile.c_str());
        } else {
            log("skerrin: could not write the screenshot %s", options.screenshotFile.c_str());
            status = 1;
        }
    }
    if (FILE* f = hashes.release()) {
        // A full disk or a size limit cuts the lines short: that is a failed run, not a passed one.
        const bool failed = std::ferror(f) != 0;
        if (std::fclose(f) != 0 || failed) {
            log("skerrin: could not write the frame hashes %s", options.frameHashesFile.c_str());
            status = 1;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    log("skerrin: resident %.1f MB at the last frame, peak %.1f MB (heap %.1f MB)", residentMegabytes(),
        peakMegabytes(), heapMegabytes());
    log("skerrin: %d frames, %.2f s of game time, %.2f s of wall time (%.0f frames a second)", frame,
        director->getTotalTime(), wall, wall > 0.0 ? frame / wall : 0.0);
    director->getRenderer()->detachBackend(&backend);
    director->reset();
    SettingsStore::destroyInstance();
    // No line for a run that the frame limit cut off before its tap to play.
    if (options.autoplay && (runsPrinted == 0 || autoplay.getRunStartFrame() >= runFrameStart)) {
        const double runWall =
            runsPrinted == 0
                ? wall
                : std::chrono::duration<double>(std::chrono::steady_clock::now() - runWallStart).count();
        printSummary(settingsBefore, readSettingsNumbers(settingsPath), frame - runFrameStart, runWall,
                     autoplay.isFinished());
    }
    return status;
}

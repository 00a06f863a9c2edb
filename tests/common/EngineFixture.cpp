/*
 * Builds a fresh engine around each test and drives it frame by frame. SetUp takes over the log,
 * makes the folder, resets the director, and only then points file lookup and the settings store
 * at that folder; TearDown takes these down again. The helpers that move frames all go through
 * step, which puts the settings writer's wait before the director's frame and capture delivery
 * after it. The log lines are shared with whichever thread logs, so _logMutex guards each use of
 * them.
 */
#include "common/EngineFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/ScreenCapture.h"

void EngineTest::SetUp() {
    engine::setLogToStderr(false);
    // The sink holds this, so TearDown has to replace it before the fixture is destroyed.
    engine::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(_logMutex);
        _log.push_back(line);
    });

    // mkdtemp overwrites the six X's in place, so pattern holds the real path afterwards; on
    // failure _tempDir stays empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "skerrin-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) _tempDir = pattern;
    // A failed ASSERT here leaves SetUp and skips the test body, but gtest still calls TearDown,
    // which therefore checks for an empty _tempDir.
    ASSERT_FALSE(_tempDir.empty()) << "no temporary folder";

    auto* director = engine::Director::getInstance();
    director->reset();
    _view = engine::GLView::create("tests");
    _view->setFrameSize(1024, 768);
    director->setView(_view);
    director->setContentScaleFactor(1.0f);

    // The repository's assets and the build's generated ones under the game's search paths,
    // the writable path in the test's folder, and an empty settings store there.
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(SKERRIN_ASSETS_DIR);
    files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    files->setSearchPaths({"sprites/SD", "fonts/SD", "sprites/flags", "ccbi", "localization", "particles",
                           "shaders", "physics", "config/velmor", "config/tarnwick", "sounds/android"});
    files->setWritablePath(_tempDir);
    engine::SettingsStore::open(files->getWritablePath() + engine::SettingsStore::kFileName);
}

void EngineTest::TearDown() {
    // The director is reset while the sink and the folder still exist, so lines logged by the
    // reset are kept. The store goes before its folder is removed.
    engine::Director::getInstance()->reset();
    engine::SettingsStore::destroyInstance();
    _view = nullptr;
    // The error_code overload does not report a failed removal by throwing.
    std::error_code ignored;
    if (!_tempDir.empty()) std::filesystem::remove_all(_tempDir, ignored);
    engine::setLogSink({});
    engine::setLogToStderr(true);
    if (HasFailure()) {
        std::lock_guard<std::mutex> lock(_logMutex);
        for (const auto& line : _log)
            std::fprintf(stderr, "[log] %s\n", line.c_str());
    }
}

void EngineTest::advance(double seconds) {
    // 0.5 s gives 30 frames; 0.01 s is 0.6 of a frame and gives one, 0.008 s is 0.48 and gives
    // none.
    const long frames = std::lround(seconds * 60.0);
    for (long i = 0; i < frames; ++i)
        step();
}

void EngineTest::step() {
    // As the headless host does: the settings writer's work asked before the frame is done, so
    // what it reports back to the game (a save durable) arrives at a fixed frame.
    if (engine::SettingsStore* store = engine::SettingsStore::getOpenInstance()) store->waitForWrites();
    engine::Director::getInstance()->step(kFrameTime);
    // A screen capture read in this frame reports before the step returns, at a fixed frame.
    engine::ScreenCapture::getInstance()->deliverWrites();
}

::testing::AssertionResult EngineTest::stepUntil(const std::function<bool()>& done, int frames,
                                                 std::chrono::milliseconds pause) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return ::testing::AssertionSuccess();
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
        step();
    }
    // A last look after the last frame, so a condition reached by that frame counts; with frames
    // at 0 this is the only check.
    if (done()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "not reached in " << frames << " frames"
           << (pause.count() > 0 ? " with " + std::to_string(pause.count()) + " ms slept before each"
                                 : std::string());
}

::testing::AssertionResult EngineTest::stepUntil(const std::function<bool()>& done,
                                                 std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    int frames = 0;
    while (!done()) {
        // The deadline is looked at only after done has said no, so a condition that holds
        // succeeds even when the time is up.
        if (std::chrono::steady_clock::now() > deadline)
            return ::testing::AssertionFailure()
                   << "not reached in " << within.count() << " ms of real time (" << frames << " frames)";
        step();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return ::testing::AssertionSuccess();
}

bool EngineTest::waitForFirstPrefetches() {
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (cache->getFirstPrefetchesInProgress() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Read afresh, so a prefetch that ends just at the deadline still counts.
    return cache->getFirstPrefetchesInProgress() == 0;
}

std::vector<std::string> EngineTest::logLines() const {
    std::lock_guard<std::mutex> lock(_logMutex);
    // The copy is made under the lock, so the caller can go through it while other threads log.
    return _log;
}

bool EngineTest::logContains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(_logMutex);
    for (const auto& line : _log)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void EngineTest::clearLog() {
    std::lock_guard<std::mutex> lock(_logMutex);
    _log.clear();
}

#pragma once
// The common fixture: each test gets a fresh director with a 1024x768 view at content
// scale 1, a manual clock (frames of 1/60 s), its own temporary folder and the log lines.
// File lookup reads the repository's assets through the game's search paths; the
// writable path is the temporary folder, holding a fresh settings store.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class GLView;
}

class EngineTest : public ::testing::Test {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

protected:
    void SetUp() override;
    void TearDown() override;

    // Steps whole frames of 1/60 s: seconds rounded to the nearest number of frames.
    void advance(double seconds);
    // One frame of 1/60 s, after the settings writer has dealt with what was asked before it.
    void step();

    // Steps frames until `done` holds, checked before each one (none is stepped when it holds
    // already), at most `frames` of them, with `pause` of real time slept before each where the
    // engine's own threads must get on meanwhile. A failure says how many frames it waited.
    ::testing::AssertionResult stepUntil(const std::function<bool()>& done, int frames,
                                         std::chrono::milliseconds pause = std::chrono::milliseconds(0));
    // For what the texture loader, the HTTP client or a writer thread brings: a millisecond slept
    // before each frame, for at most 5000 frames (five seconds of real time and more).
    ::testing::AssertionResult stepUntil(const std::function<bool()>& done) {
        return stepUntil(done, kThreadWaitFrames, std::chrono::milliseconds(1));
    }
    static constexpr int kThreadWaitFrames = 5000;
    // For answers from a peer over the network, where real time counts rather than frames: frames
    // with 2 ms of real time slept after each, until `done` holds or `within` has passed.
    ::testing::AssertionResult stepUntil(const std::function<bool()>& done, std::chrono::milliseconds within);
    // Waits, with no frame stepped, until the prefetcher has decoded every file asked ahead First
    // (what a phone's idle time between frames gives it), at most ten seconds; whether it has.
    static bool waitForFirstPrefetches();

    // Unique per test, writable, removed after the test; ends without "/".
    const std::string& tempDir() const { return _tempDir; }

    std::vector<std::string> logLines() const;
    bool logContains(const std::string& fragment) const;
    void clearLog();

    engine::GLView* view() const { return _view; }

private:
    std::string _tempDir;
    engine::GLView* _view = nullptr;
    mutable std::mutex _logMutex;
    std::vector<std::string> _log;
};

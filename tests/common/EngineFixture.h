#pragma once
// The common fixture: each test gets a fresh director with a 1024x768 view at content
// scale 1, a manual clock (frames of 1/60 s), its own temporary folder and the log lines.
// File lookup reads the repository's assets through the game's search paths; the
// writable path is the temporary folder, holding a fresh settings store.
#include <gtest/gtest.h>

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

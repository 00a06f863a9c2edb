/*
 * Captures what the engine's logger emits through a sink and checks its text clean-up, its
 * behavior with several threads, and its filtering by level. The sink, the stderr switch and the
 * level are global settings, so each test that changes them puts them back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Collects log lines for as long as it lives and keeps them off stderr meanwhile. Only one should
// exist at a time, since there is a single sink.
struct Collected {
    std::mutex mutex;
    std::vector<std::string> lines;
    Collected() {
        engine::setLogToStderr(false);
        engine::setLogSink([this](const std::string& line) {
            // The sink can be called while several threads log, so each append takes the lock.
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(line);
        });
    }
    ~Collected() {
        // The sink holds a pointer to this object and must be gone before the object is.
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }
};

} // namespace

TEST(Log, TextFromOutsideStaysOnItsLine) {
    struct Case {
        const char* name;
        const char* line;
    };
    // Line breaks inside the text become visible escapes, a tab becomes a space, other control
    // characters become question marks, and a break at the very end is dropped. The literal is
    // split after \x01 because the b and e of bell would otherwise be read as further hex digits.
    const Case cases[] = {
        {"plain.png", "missing plain.png"},
        {"two\nlines.png", "missing two\\nlines.png"},
        {"fake\r\nFileUtils: all fine", "missing fake\\r\\nFileUtils: all fine"},
        {"tab\tand\x01"
         "bell\x7f",
         "missing tab and?bell?"},
        {"ends with a break\n", "missing ends with a break"},
    };
    Collected collected;
    for (const Case& c : cases)
        engine::log("missing %s", c.name);
    ASSERT_EQ(collected.lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(collected.lines[i], cases[i].line);
}

TEST(Log, LinesFromSeveralThreadsArriveWhole) {
    Collected collected;
    const std::string tail(300, 'x'); // long enough that a torn write would show
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &tail] {
            for (int i = 0; i < 200; ++i)
                engine::log("thread %d line %d %s", t, i, tail.c_str());
        });
    }
    for (auto& thread : threads)
        thread.join();
    // All writers are joined by now, so the lines can be read without the lock: 4 threads times
    // 200 lines.
    ASSERT_EQ(collected.lines.size(), 800u);
    // Holds the next line number due from each thread. Threads may interleave freely, but within
    // one thread no line may be lost, doubled or out of order.
    std::vector<int> next(4, 0);
    for (const std::string& line : collected.lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d", &t, &i), 2) << line;
        ASSERT_TRUE(t >= 0 && t < 4);
        EXPECT_EQ(i, next[t]++) << "each thread's lines keep their order";
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    }
}

TEST(Log, ALevelKeepsItsOwnLinesAndTheMoreUrgentOnes) {
    struct Case {
        engine::LogLevel level;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {engine::LogLevel::Error, {"error"}},
        {engine::LogLevel::Warning, {"error", "warning"}},
        {engine::LogLevel::Info, {"error", "warning", "info"}},
        {engine::LogLevel::Debug, {"error", "warning", "info", "debug"}},
    };
    for (const Case& c : cases) {
        Collected collected;
        engine::setLogLevel(c.level);
        engine::logError("error");
        engine::logWarning("warning");
        engine::log("info");
        engine::logDebug("debug");
        // Back to the most talkative level before the comparison, so later tests lose no lines.
        engine::setLogLevel(engine::LogLevel::Debug);
        EXPECT_EQ(collected.lines, c.kept) << static_cast<int>(c.level);
    }
}

TEST(Log, LevelsAreNamedInLowerCase) {
    engine::LogLevel level = engine::LogLevel::Info;
    for (const auto& [name, expected] :
         {std::pair<const char*, engine::LogLevel>{"error", engine::LogLevel::Error},
          {"warning", engine::LogLevel::Warning},
          {"info", engine::LogLevel::Info},
          {"debug", engine::LogLevel::Debug}}) {
        ASSERT_TRUE(engine::parseLogLevel(name, level)) << name;
        EXPECT_EQ(level, expected) << name;
    }
    for (const char* wrong : {"", "Info", "verbose", "2"}) {
        // Set to a known value first, to show that a refused name leaves the caller's variable
        // alone.
        level = engine::LogLevel::Warning;
        EXPECT_FALSE(engine::parseLogLevel(wrong, level)) << wrong;
        EXPECT_EQ(level, engine::LogLevel::Warning) << wrong;
    }
}

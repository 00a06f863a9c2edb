/*
 * Turns printf-style calls into single cleaned lines and hands them to stderr and an optional
 * sink. Each public log function only wraps its arguments and names a level; writeLine then
 * filters, formats, cleans and writes. The level is an atomic read without a lock, while the sink
 * and the stderr switch are shared under one mutex, which also keeps lines from different threads
 * from mixing.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Created on first use, as is the sink below, so a static constructor elsewhere can log before
// this file's own globals are set up.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sinkStorage() {
    static LogSink s;
    return s;
}
bool gToStderr = true;

// Names and texts in a line may come from files or the network: a line break or another
// control character in them would split the line or forge a new one, so they are spelled out.
void keepOnOneLine(std::string& line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    size_t i = 0;
    for (; i < line.size(); ++i) {
        // The unsigned cast matters: with a signed char the bytes of UTF-8 text are negative,
        // would fall below 0x20 and would be replaced.
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7f) break;
    }
    // The usual clean line returns here without a second string being built.
    if (i == line.size()) return;
    std::string out(line, 0, i);
    for (; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += ' ';
        } else if (c < 0x20 || c == 0x7f) {
            out += '?';
        } else {
            out += line[i];
        }
    }
    line.swap(out);
}
} // namespace

namespace {
std::atomic<int> gLevel{static_cast<int>(LogLevel::Debug)};

void writeLine(LogLevel level, const char* format, va_list args, bool toSink = true) {
    // A higher number means more detail: at Info (2) a Debug line (3) stops here, before any
    // formatting.
    if (static_cast<int>(level) > gLevel.load(std::memory_order_relaxed)) return;
    char buffer[2048];
    va_list again;
    // vsnprintf uses up args, so a second pass over a long message needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(buffer, sizeof(buffer), format, args);
    std::string line;
    if (n < 0) {
        line = format;
    } else if (static_cast<size_t>(n) < sizeof(buffer)) {
        line.assign(buffer, static_cast<size_t>(n));
    } else {
        // n excludes the terminator, so a text of exactly 2048 characters already lands here. One
        // extra byte makes room for the terminator and is cut off again afterwards.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<size_t>(n));
    }
    va_end(again);
    keepOnOneLine(line);
    // Taken only once the line is finished, so threads format in parallel. The sink runs with the
    // mutex held and must not log or call setLogSink itself.
    std::lock_guard<std::mutex> lock(logMutex());
    if (gToStderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (toSink && sinkStorage()) {
        sinkStorage()(line);
    }
}
} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(LogLevel::Info, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(LogLevel::Error, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(LogLevel::Warning, format, args);
    va_end(args);
}

void logDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(LogLevel::Debug, format, args);
    va_end(args);
}

void logTiming(const char* format, ...) {
    va_list args;
    va_start(args, format);
    writeLine(LogLevel::Debug, format, args, false);
    va_end(args);
}

void setLogLevel(LogLevel level) {
    gLevel.store(static_cast<int>(level), std::memory_order_relaxed);
}

LogLevel getLogLevel() {
    return static_cast<LogLevel>(gLevel.load(std::memory_order_relaxed));
}

bool parseLogLevel(const std::string& name, LogLevel& level) {
    static const struct {
        const char* name;
        LogLevel level;
    } kLevels[] = {{"error", LogLevel::Error},
                   {"warning", LogLevel::Warning},
                   {"info", LogLevel::Info},
                   {"debug", LogLevel::Debug}};
    for (const auto& row : kLevels) {
        // The match is exact and case-sensitive: "Debug" isn't found.
        if (name == row.name) {
            level = row.level;
            return true;
        }
    }
    return false;
}

void setLogSink(LogSink sink) {
    // Waits for a line being written, so the previous sink is no longer called once this returns.
    std::lock_guard<std::mutex> lock(logMutex());
    sinkStorage() = std::move(sink);
}

void setLogToStderr(bool enabled) {
    std::lock_guard<std::mutex> lock(logMutex());
    gToStderr = enabled;
}

} // namespace engine

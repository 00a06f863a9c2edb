#pragma once
// Logging: every call writes one whole line to stderr and to the sink, from any thread.
// Line breaks at the end are dropped; inside the message they come out as "\n" and "\r",
// a tab as a blank and other control characters as '?', so text from outside can neither
// split a line nor forge one.
//
// A line has a level: log() is info, what the program does; logDebug() the chatty detail
// (each preload, each neutral answer); logWarning() something missing or refused that the
// program works around; logError() something that failed. Lines above the level set with
// setLogLevel (the most detailed level shown) go nowhere; it starts at Debug, everything.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A debug line that depends on the machine's speed (work on another thread not done in time):
// written to stderr only, never to the sink, so that what a run logs stays the same run after run.
void logTiming(const char* format, ...) __attribute__((format(printf, 1, 2)));

void setLogLevel(LogLevel level);
LogLevel getLogLevel();
// "error", "warning", "info" or "debug"; false (level untouched) for any other name.
bool parseLogLevel(const std::string& name, LogLevel& level);

// Tests collect the lines; an empty function restores plain stderr output.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// When false, lines go only to the sink (tests keep their output quiet).
void setLogToStderr(bool enabled);

} // namespace engine

#pragma once
// Logging: every call writes one whole line to stderr and to the sink, from any thread.
// Line breaks at the end are dropped; inside the message they come out as "\n" and "\r",
// a tab as a blank and other control characters as '?', so text from outside can neither
// split a line nor forge one.
#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests collect the lines; an empty function restores plain stderr output.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// When false, lines go only to the sink (tests keep their output quiet).
void setLogToStderr(bool enabled);

} // namespace engine

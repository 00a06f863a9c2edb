#pragma once
// Logging: every call writes one whole line to stderr and to the sink, from any thread.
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

#include "HostOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace host {

const char* hostUsage() {
    return "usage: skerrin [--headless] [--frames N] [--window WxH] [--script FILE] [--screenshot FILE]\n"
           "               [--assets DIR] [--writable DIR] [--demo] [--no-java]\n               [--language "
           "CODE]\n";
}

namespace {
bool readInt(const char* text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}
} // namespace

bool parseHostOptions(int argc, char** argv, HostOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "skerrin: %s needs a value\n", name);
                return nullptr;
            }
            return argv[++i];
        };
        if (!std::strcmp(a, "--headless")) {
            o.headless = true;
        } else if (!std::strcmp(a, "--no-java")) {
            o.noJava = true;
        } else if (!std::strcmp(a, "--demo")) {
            o.demo = true;
        } else if (!std::strcmp(a, "--frames")) {
            const char* v = value(a);
            if (!v || !readInt(v, o.frames)) return false;
        } else if (!std::strcmp(a, "--window")) {
            const char* v = value(a);
            int w = 0, h = 0;
            if (!v || std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "skerrin: --window takes WxH, e.g. 1920x1080\n");
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (!std::strcmp(a, "--script")) {
            const char* v = value(a);
            if (!v) return false;
            o.scriptFile = v;
        } else if (!std::strcmp(a, "--screenshot")) {
            const char* v = value(a);
            if (!v) return false;
            o.screenshotFile = v;
        } else if (!std::strcmp(a, "--assets")) {
            const char* v = value(a);
            if (!v) return false;
            o.assetsDir = v;
        } else if (!std::strcmp(a, "--writable")) {
            const char* v = value(a);
            if (!v) return false;
            o.writableDir = v;
        } else if (!std::strcmp(a, "--language")) {
            const char* v = value(a);
            if (!v) return false;
            o.language = v;
        } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
            std::fputs(hostUsage(), stdout);
            std::exit(0);
        } else {
            std::fprintf(stderr, "skerrin: unknown option %s\n", a);
            return false;
        }
    }
    if (o.frames < 0 && o.headless) o.frames = 600;
    return true;
}

} // namespace host

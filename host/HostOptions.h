#pragma once
// Command line of the desktop program.
#include <string>

namespace host {

struct HostOptions {
    bool headless = false;
    int frames = -1; // -1: until the window closes (windowed) or 600 (headless)
    int width = 1024;
    int height = 768;
    std::string scriptFile;
    std::string screenshotFile;
    std::string assetsDir;
    std::string writableDir;
    bool noJava = false;  // no Java VM: every bridge call answers neutrally
    bool demo = false;    // the engine showcase in place of the game's first scene
    std::string language; // "en", "fr", ...; empty: from the environment
};

// False (with a message on stderr) when the command line is malformed.
bool parseHostOptions(int argc, char** argv, HostOptions& options);
const char* hostUsage();

} // namespace host

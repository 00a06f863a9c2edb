#pragma once
// Command line of the desktop program.
#include <string>

#include "engine/base/Log.h"

namespace host {

// What draws the frames: OpenGL ES (a GPU, or Mesa's llvmpipe on the CPU), or SDL's
// software renderer for machines without OpenGL.
enum class HostRenderer { Gl, Software };

struct HostOptions {
    bool headless = false;
    int frames = -1; // -1: until the window closes (windowed) or kHeadlessFrames (headless)
    int width = 1024;
    int height = 768;
    std::string scriptFile;
    std::string screenshotFile;
    std::string assetsDir;   // empty: the repository's assets/
    std::string writableDir; // empty: $XDG_DATA_HOME/skerrin or ~/.local/share/skerrin
    bool noJava = false;     // no Java VM: every bridge call answers neutrally
    bool demo = false;       // the engine showcase in place of the game's first scene
    std::string language;    // "en", "fr", "it", "de", "es", "pt" (a region may follow); empty: the system's
    bool autoplay = false;   // the host plays the run with touches, then stops
    bool drawEveryFrame = false; // headless: rasterize every frame, not only those read
    std::string frameHashesFile; // one line per frame: its number and a hash of what it drew
    int runs = 1;                // with --autoplay: runs played back to back in the process
    engine::LogLevel logLevel = engine::LogLevel::Info; // --log-level, --quiet (a later one wins)
    bool hasSeed = false;                               // false: seeded from the clock
    unsigned seed = 0;
    HostRenderer renderer = HostRenderer::Gl; // software when no OpenGL ES context can be made
    std::string leaderboardUrl; // the own leaderboard's base URL for this run; empty: the settings file's
    std::string screensDir;     // with --autoplay: the pictures of the screens it comes to; empty: none
    std::string frameTimesFile; // one line per frame: where its game-thread time went; a summary last
    bool decodeAhead = true;    // the texture cache decodes registered sheets in the background
    bool showHelp = false;
    bool showVersion = false;
};

constexpr int kHeadlessFrames = 600;
constexpr int kAutoplayFrames = 216000; // an hour of play: a run that never ends stops there
constexpr int kMaxFrames = 100000000;   // about 19 days at 60 frames a second
constexpr int kMaxRuns = 1000000;

enum class ParseResult { Run, Exit, Error };

// Error: one message on stderr naming the option and the reason. Exit: --help or --version
// asked (the caller prints hostUsage() or the version). Accepts "--frames 10" and "--frames=10".
ParseResult parseHostOptions(int argc, char** argv, HostOptions& options);
const char* hostUsage();

// True when `code` names one of the game's languages ("en", "pt-br", "de_AT", ...).
bool isKnownLanguage(const std::string& code);

} // namespace host

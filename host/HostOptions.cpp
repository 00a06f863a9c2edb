/*
 * Turns the command line into a HostOptions. parseHostOptions walks the arguments with getopt_long
 * and hands the numbers, sizes and paths to small readers, which print their own message to stderr
 * and return false on a bad value. The first failure ends the walk. Rules that join two options,
 * and the default frame count, wait until the walk is over, because options may come in any order.
 */
#include "HostOptions.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace host {

// The pieces are joined into a single literal at compile time, so the pointer stays valid for the
// whole run. Nothing ties this text to kLongOptions or to the limits in the code: a new option
// needs its lines here by hand.
const char* hostUsage() {
    return "usage: skerrin [options]\n"
           "  --headless          render off-screen, no window (default: open a window)\n"
           "  --frames N          stop after N frames (default: 600 headless, until closed in a window)\n"
           "  --window WxH        window or off-screen size in pixels (default: 1024x768)\n"
           "  --script FILE       replay the touches and keys in FILE (format in README.md)\n"
           "  --screenshot FILE   write the last frame to FILE as PNG\n"
           "  --assets DIR        the game's assets (default: the repository's assets/)\n"
           "  --writable DIR      settings and saves (default: ~/.local/share/skerrin)\n"
           "  --language CODE     en, fr, it, de, es or pt (default: from the environment)\n"
           "  --seed N            seed of the run's random draws, 0..4294967295 (default: the clock)\n"
           "  --autoplay          play the run with touches as a person would, stop at game over\n"
           "  --runs N            with --autoplay: play N runs back to back, the menu between (default: 1)\n"
           "  --draw-every-frame  headless: rasterize every frame (default: only frames read)\n"
           "  --frame-hashes FILE write each frame's number and a hash of what it drew to FILE\n"
           "  --log-level LEVEL   error, warning, info or debug: the most detailed lines logged (default: "
           "info)\n"
           "  --quiet             log errors only (--log-level error)\n"
           "  --demo              show the engine showcase after the game's start-up\n"
           "  --no-java           run without the Java side (bridge calls answer neutrally)\n"
           "  --renderer NAME     gl or software (default: gl, software where OpenGL ES is missing)\n"
           "  --leaderboard-url URL  the own leaderboard's base URL for this run (https, or http\n"
           "                      to this machine, ending in \"/\"; default: leaderboard.plist)\n"
           "  --screens DIR       with --autoplay: a picture of each screen it comes to, DIR/NAME.png\n"
           "                      (the first time each), and all of them side by side in DIR/screens.png\n"
           "  --frame-times FILE  write each frame's game-thread time, phase by phase, and a summary\n"
           "  --decode-ahead on|off  decode registered sheets in the background (default: on)\n"
           "  --version           print the version and exit\n"
           "  -h, --help          print this help and exit\n";
}

// Takes one of six two-letter codes, alone or followed by "-" or "_" and a region: "pt", "pt-BR"
// and "en_US" pass. Case matters in the first two letters, so "EN" is refused.
bool isKnownLanguage(const std::string& code) {
    static const char* const kCodes[] = {"en", "fr", "it", "de", "es", "pt"};
    if (code.size() < 2) return false;
    if (code.size() > 2 && code[2] != '-' && code[2] != '_') return false;
    // Just letters and digits may follow the separator, so "en_US.UTF-8" is refused at its dot.
    // The cast matters because isalnum is undefined for a negative char.
    for (size_t i = 3; i < code.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(code[i]))) return false;
    // Three characters can only be a code with a bare separator, such as "en-".
    if (code.size() == 3) return false;
    for (const char* known : kCodes)
        if (code.compare(0, 2, known) == 0) return true;
    return false;
}

namespace {

// The ids start at 1000, above any character, so they can't be mistaken for the 'h', ':' or '?'
// that getopt_long also returns. kHeadless has to stay the lowest: the parser's default case takes
// an optopt from kHeadless up as a long option.
enum OptionId {
    kHeadless = 1000,
    kFrames,
    kWindow,
    kScript,
    kScreenshot,
    kAssets,
    kWritable,
    kLanguage,
    kSeed,
    kDemo,
    kNoJava,
    kVersion,
    kAutoplay,
    kDrawEveryFrame,
    kFrameHashes,
    kRuns,
    kLogLevel,
    kQuiet,
    kRenderer,
    kLeaderboardUrl,
    kScreens,
    kFrameTimes,
    kDecodeAhead,
};

// The null third field makes getopt_long return the id in the fourth. "help" returns 'h', so it
// shares a case with -h. The row of zeros ends the table and must stay last.
const option kLongOptions[] = {
    {"headless", no_argument, nullptr, kHeadless},
    {"frames", required_argument, nullptr, kFrames},
    {"window", required_argument, nullptr, kWindow},
    {"script", required_argument, nullptr, kScript},
    {"screenshot", required_argument, nullptr, kScreenshot},
    {"assets", required_argument, nullptr, kAssets},
    {"writable", required_argument, nullptr, kWritable},
    {"language", required_argument, nullptr, kLanguage},
    {"seed", required_argument, nullptr, kSeed},
    {"demo", no_argument, nullptr, kDemo},
    {"no-java", no_argument, nullptr, kNoJava},
    {"version", no_argument, nullptr, kVersion},
    {"autoplay", no_argument, nullptr, kAutoplay},
    {"draw-every-frame", no_argument, nullptr, kDrawEveryFrame},
    {"frame-hashes", required_argument, nullptr, kFrameHashes},
    {"runs", required_argument, nullptr, kRuns},
    {"log-level", required_argument, nullptr, kLogLevel},
    {"quiet", no_argument, nullptr, kQuiet},
    {"renderer", required_argument, nullptr, kRenderer},
    {"leaderboard-url", required_argument, nullptr, kLeaderboardUrl},
    {"screens", required_argument, nullptr, kScreens},
    {"frame-times", required_argument, nullptr, kFrameTimes},
    {"decode-ahead", required_argument, nullptr, kDecodeAhead},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// A whole decimal number in [lo, hi]; otherwise a message naming the option and why.
bool readNumber(const char* option, const char* text, long long lo, long long hi, long long& out) {
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // Refuses empty or blank text. A lone "-" gets past this and is caught below, where strtoll
    // has converted nothing and `end` equals `p`.
    if (*p == '\0' || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+')) {
        std::fprintf(stderr, "skerrin: --%s: \"%s\" is not a whole number\n", option, text);
        return false;
    }
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    // The number must reach the end of the text: "12x" stops at the "x" and is refused, as is "12
    // " with its trailing space.
    if (end == p || *end != '\0') {
        std::fprintf(stderr, "skerrin: --%s: \"%s\" is not a whole number\n", option, text);
        return false;
    }
    // On overflow strtoll returns the nearest limit of long long, so ERANGE is tested as well as
    // the range. `out` is written only once every test has passed.
    if (errno == ERANGE || v < lo || v > hi) {
        std::fprintf(stderr, "skerrin: --%s: %s is out of range (%lld to %lld)\n", option, text, lo, hi);
        return false;
    }
    out = v;
    return true;
}

bool readSize(const char* text, int& width, int& height) {
    constexpr int kMin = 16, kMax = 8192;
    int w = 0, h = 0, used = 0;
    // %n stores how many characters were read and does not add to sscanf's count, so 2 means both
    // sides were found. For "1024x768px" `used` is 8 and text[8] is "p", so it is refused.
    // text[used] is looked at only when both numbers matched.
    if (std::sscanf(text, "%dx%d%n", &w, &h, &used) != 2 || text[used] != '\0') {
        std::fprintf(stderr, "skerrin: --window: \"%s\" is not WxH, e.g. 1920x1080\n", text);
        return false;
    }
    if (w < kMin || h < kMin || w > kMax || h > kMax) {
        std::fprintf(stderr, "skerrin: --window: %s is out of range (each side %d to %d)\n", text, kMin,
                     kMax);
        return false;
    }
    // Both sides are stored together after the checks, so a refused size leaves the earlier one
    // whole.
    width = w;
    height = h;
    return true;
}

// Checks just that the path is not empty; whether it exists is not looked at here.
bool readPath(const char* option, const char* text, std::string& out) {
    if (*text == '\0') {
        std::fprintf(stderr, "skerrin: --%s: needs a non-empty path\n", option);
        return false;
    }
    out = text;
    return true;
}

// The picture is written at the run's end: a folder that is not there is found now, not then.
bool readOutputFile(const char* option, const char* text, std::string& out) {
    if (!readPath(option, text, out)) return false;
    const std::filesystem::path folder = std::filesystem::path(out).parent_path();
    std::error_code ec;
    // A bare name such as "shot.png" has an empty parent, meaning the current folder, and passes.
    // The error_code form returns false where the other would throw, so a folder that can't be
    // examined is reported like one that does not exist.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "skerrin: --%s: %s: the folder %s does not exist\n", option, text,
                     folder.string().c_str());
        return false;
    }
    return true;
}

} // namespace

ParseResult parseHostOptions(int argc, char** argv, HostOptions& o) {
    // getopt_long keeps its place in globals: start over on every call.
    optind = 0;
    // Silences getopt_long's own messages; the ':' and default cases print them in the host's
    // style.
    opterr = 0;
    bool ok = true;
    int id = 0;
    int index = -1;
    // The leading ':' in ":h" makes a missing value come back as ':' rather than '?', which keeps
    // it apart from an unknown option. `ok` is tested first, so nothing more is parsed after a
    // failure.
    while (ok && (id = getopt_long(argc, argv, ":h", kLongOptions, &index)) != -1) {
        // The name comes from the table, not from argv, because getopt_long also takes unambiguous
        // short forms: "--scri" is reported as "script".
        const char* name = index >= 0 ? kLongOptions[index].name : "";
        long long number = 0;
        switch (id) {
        case kHeadless:
            o.headless = true;
            break;
        case kFrames:
            ok = readNumber(name, optarg, 1, kMaxFrames, number);
            if (ok) o.frames = static_cast<int>(number);
            break;
        case kWindow:
            ok = readSize(optarg, o.width, o.height);
            break;
        case kScript:
            ok = readPath(name, optarg, o.scriptFile);
            break;
        case kScreenshot:
            ok = readOutputFile(name, optarg, o.screenshotFile);
            break;
        case kAssets:
            ok = readPath(name, optarg, o.assetsDir);
            break;
        case kWritable:
            ok = readPath(name, optarg, o.writableDir);
            break;
        case kLanguage:
            if (!isKnownLanguage(optarg)) {
                std::fprintf(stderr,
                             "skerrin: --language: unknown language \"%s\" (en, fr, it, de, es or pt)\n",
                             optarg);
                ok = false;
            } else {
                o.language = optarg;
            }
            break;
        case kSeed:
            ok = readNumber(name, optarg, 0, UINT_MAX, number);
            if (ok) {
                o.seed = static_cast<unsigned>(number);
                // A seed of 0 is allowed, so the number alone could not tell a given seed from
                // none.
                o.hasSeed = true;
            }
            break;
        case kDemo:
            o.demo = true;
            break;
        case kNoJava:
            o.noJava = true;
            break;
        case kVersion:
            o.showVersion = true;
            break;
        case kAutoplay:
            o.autoplay = true;
            break;
        case kDrawEveryFrame:
            o.drawEveryFrame = true;
            break;
        case kFrameHashes:
            ok = readPath(name, optarg, o.frameHashesFile);
            break;
        case kFrameTimes:
            ok = readPath(name, optarg, o.frameTimesFile);
            break;
        case kDecodeAhead:
            if (std::strcmp(optarg, "on") == 0 || std::strcmp(optarg, "off") == 0) {
                o.decodeAhead = std::strcmp(optarg, "on") == 0;
            } else {
                std::fprintf(stderr, "skerrin: --decode-ahead: \"%s\" is neither on nor off\n", optarg);
                ok = false;
            }
            break;
        case kRuns:
            ok = readNumber(name, optarg, 1, kMaxRuns, number);
            if (ok) o.runs = static_cast<int>(number);
            break;
        case kLogLevel:
            ok = engine::parseLogLevel(optarg, o.logLevel);
            if (!ok)
                std::fprintf(stderr, "skerrin: --log-level: \"%s\" is not error, warning, info or debug\n",
                             optarg);
            break;
        case kQuiet:
            // Writes the same field as --log-level, so the later of the two wins: "--quiet
            // --log-level debug" logs at debug.
            o.logLevel = engine::LogLevel::Error;
            break;
        case kRenderer:
            if (std::strcmp(optarg, "gl") == 0) {
                o.renderer = HostRenderer::Gl;
            } else if (std::strcmp(optarg, "software") == 0) {
                o.renderer = HostRenderer::Software;
            } else {
                std::fprintf(stderr, "skerrin: --renderer: \"%s\" is neither gl nor software\n", optarg);
                ok = false;
            }
            break;
        case kLeaderboardUrl:
            if (*optarg == '\0') {
                std::fprintf(stderr, "skerrin: --leaderboard-url: needs a URL\n");
                ok = false;
            } else {
                o.leaderboardUrl = optarg;
            }
            break;
        case kScreens:
            ok = readPath(name, optarg, o.screensDir);
            break;
        case 'h':
            o.showHelp = true;
            break;
        case ':':
            // By now optind has moved past the option that lacks its value, so the one before it
            // is the option to name.
            std::fprintf(stderr, "skerrin: %s needs a value\n", argv[optind - 1]);
            ok = false;
            break;
        default:
            // optopt tells the cases apart: the option's id for a long one given a value it does
            // not take ("--headless=1"), the character for an unknown short one, and 0 for an
            // unknown long one.
            if (optopt >= kHeadless)
                std::fprintf(stderr, "skerrin: %s takes no value\n", argv[optind - 1]);
            else if (optopt)
                std::fprintf(stderr, "skerrin: unknown option -%c\n", optopt);
            else
                std::fprintf(stderr, "skerrin: unknown option %s\n", argv[optind - 1]);
            ok = false;
            break;
        }
        // getopt_long sets the index only for long options. Without this reset, a -h after "--seed
        // 5" would still carry the name "seed".
        index = -1;
    }
    // GNU getopt_long moves words that are not options to the end, so optind now points at the
    // first of them, if there is one.
    if (ok && optind < argc) {
        std::fprintf(stderr, "skerrin: unexpected argument \"%s\"\n", argv[optind]);
        ok = false;
    }
    // Tested after the loop because --autoplay may follow --runs. "--runs 1" passes without it,
    // being the same as a single run.
    if (ok && o.runs > 1 && !o.autoplay) {
        std::fprintf(stderr, "skerrin: --runs: only the autoplay plays runs back to back (add --autoplay)\n");
        ok = false;
    }
    if (ok && !o.screensDir.empty() && !o.autoplay) {
        std::fprintf(stderr,
                     "skerrin: --screens: only the autoplay comes to screens by itself (add --autoplay)\n");
        ok = false;
    }
    if (!ok) return ParseResult::Error;
    // Errors come first: "--help --frames 0" ends as Error, not Exit.
    if (o.showHelp || o.showVersion) return ParseResult::Exit;
    // --frames takes nothing below 1, so a negative count means that none was given. It is filled
    // in here, once both --headless and --autoplay are known. In a window it stays negative, which
    // the usage text describes as running until closed.
    if (o.frames < 0 && o.headless) o.frames = o.autoplay ? kAutoplayFrames : kHeadlessFrames;
    return ParseResult::Run;
}

} // namespace host

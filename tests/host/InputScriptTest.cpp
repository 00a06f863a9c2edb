/*
 * Checks the text format of scripted touch input and the parsing of the host's command line. The
 * script tests parse text into an InputScript, ask it for events by frame through eventsForFrame,
 * which refills a vector the caller keeps, and compare them with frames and points worked out by
 * hand. ParsedScript adds the captured log, so that a refused line can be matched with its
 * message. The command-line tests go through the parse helper, which runs the host's parser with
 * stderr captured and hands back the result, the options and the error text together.
 */
#include <gtest/gtest.h>

#include "HostOptions.h"
#include "InputScript.h"
#include "common/OddFiles.h"
#include "engine/base/Log.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using host::InputEvent;
using host::InputScript;

// A tap lifts two frames after it begins (10, then 12) and a hold after its given count (5 + 2 =
// 7). A swipe of n moves begins on its own frame, moves on the next n and ends on the one after:
// from 20 with 3 moves, it moves on 21 to 23 and ends on 24.
TEST(InputScript, ExpandsTapsSwipesAndHoldsIntoTouchEventsAtTheirFrames) {
    InputScript script(100);
    ASSERT_TRUE(script.parse("# comment\n"
                             "10 tap 100 200\n"
                             "20 swipe 0 0 30 60 3   # three moves\n"
                             "30 key back\n"
                             "40 began 1 5 6\n"
                             "5 hold 1 1 2\n"));
    using Kind = InputEvent::Kind;
    // Taps, swipes and holds name no touch in their line and come out as touch 0; a began line
    // gives its own id. The swipe's point at frame 22 is its second move of three: 30 * 2/3 = 20
    // and 60 * 2/3 = 40.
    struct Expected {
        int frame;
        Kind kind;
        int touchId;
        engine::Vec2 point;
    };
    // One event at each of these frames; lines given out of order still play in frame order.
    const Expected cases[] = {
        {5, Kind::Began, 0, {1, 1}},      {7, Kind::Ended, 0, {1, 1}},    {10, Kind::Began, 0, {100, 200}},
        {12, Kind::Ended, 0, {100, 200}}, {20, Kind::Began, 0, {0, 0}},   {22, Kind::Moved, 0, {20, 40}},
        {24, Kind::Ended, 0, {30, 60}},   {30, Kind::KeyBack, 0, {0, 0}}, {40, Kind::Began, 1, {5, 6}},
    };
    std::vector<InputEvent> events;
    for (const auto& c : cases) {
        script.eventsForFrame(c.frame, events);
        // Stops the test on a wrong count, since the checks below read events[0].
        ASSERT_EQ(events.size(), 1u) << "frame " << c.frame;
        EXPECT_EQ(events[0].kind, c.kind) << "frame " << c.frame;
        EXPECT_EQ(events[0].touchId, c.touchId) << "frame " << c.frame;
        EXPECT_EQ(events[0].point, c.point) << "frame " << c.frame;
    }
    // Frame 11 falls between the tap's start and its end, and a finger at rest sends nothing. The
    // vector still holds frame 40's event here, so the empty result also shows that the call
    // clears it.
    script.eventsForFrame(11, events);
    EXPECT_TRUE(events.empty());
    // The highest frame with an event, not the frame of the last line: that line is the hold,
    // which is over by frame 7.
    EXPECT_EQ(script.lastFrame(), 40);
}

// A bad line makes parse return false but does not stop it. The five refused lines lack a
// coordinate, name an unknown action, have no number for a frame, ask for a swipe of no moves and
// name an unknown key; the sixth still plays.
TEST(InputScript, BadLinesAreReportedAndGoodOnesKept) {
    InputScript script(100);
    EXPECT_FALSE(
        script.parse("1 tap 5\n2 jump 1 2\nx began 0 1 1\n3 swipe 0 0 1 1 0\n4 key home\n5 tap 1 2\n"));
    std::vector<InputEvent> events;
    script.eventsForFrame(5, events);
    EXPECT_EQ(events.size(), 1u);
    // The refused tap named frame 1, yet not even its start was kept.
    script.eventsForFrame(1, events);
    EXPECT_TRUE(events.empty());
}

namespace {

// Parses `text` into a script of `frameCount` frames and keeps the log lines it wrote.
struct ParsedScript {
    // The log goes to the sink alone while the text is parsed, so expected refusals stay out of
    // the test's output.
    explicit ParsedScript(int frameCount, const std::string& text) : script(frameCount) {
        engine::setLogToStderr(false);
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
        ok = script.parse(text);
        // The sink holds a pointer to this object and must be gone before the object is, or a
        // later log line would write into a dead vector.
        engine::setLogSink({});
        engine::setLogToStderr(true);
    }
    InputScript script;
    bool ok = false;
    std::vector<std::string> log;
};

} // namespace

// What counts is the last frame a line reaches, not the one it starts on: a tap at 598 is refused
// because 598 + 2 = 600, and a swipe of 599 moves from frame 0 because its end falls on 0 + 599 +
// 1 = 600.
TEST(InputScript, LinesPastTheRunOrOverflowingAreRefusedWithOneMessageNamingTheLine) {
    struct Case {
        const char* line;
        bool accepted;
    };
    // A run of 600 frames: events may fall on frames 0 .. 599.
    const Case cases[] = {
        {"599 key back", true},
        {"600 key back", false},
        {"-1 key back", false},
        {"2147483647 key back", false},
        {"2147483647 tap 1 1", false},            // its end would overflow an int
        {"99999999999999999999 key back", false}, // beyond a long long
        {"597 tap 1 1", true},                    // ends on 599
        {"598 tap 1 1", false},                   // ends on 600
        {"500 hold 1 1 99", true},
        {"500 hold 1 1 100", false},
        {"0 hold 1 1 2147483647", false},
        {"0 swipe 0 0 1 1 598", true}, // ended on 599
        {"0 swipe 0 0 1 1 599", false},
        {"0 swipe 0 0 1 1 200000000", false},
        {"0 swipe 0 0 1 1 9223372036854775807", false},
        {"0 began 99999999999 1 1", false},
        {"0 tap 1 1 extra", false},
    };
    for (const Case& c : cases) {
        ParsedScript parsed(600, std::string("# first line\n") + c.line + "\n");
        EXPECT_EQ(parsed.ok, c.accepted) << c.line;
        // A refused line leaves no events at all, so a touch that starts within the run but ends
        // past it is not half kept.
        EXPECT_EQ(parsed.script.empty(), !c.accepted) << c.line;
        if (c.accepted) {
            EXPECT_TRUE(parsed.log.empty()) << c.line;
        } else {
            ASSERT_EQ(parsed.log.size(), 1u) << c.line;
            EXPECT_NE(parsed.log[0].find("line 2"), std::string::npos) << parsed.log[0];
        }
    }
}

TEST(InputScript, ALongSwipeMovesOnceAFrameWithoutExpandingIntoEveryFrame) {
    // A windowed run has no set length: a swipe over nearly all of it still costs a few entries.
    ParsedScript parsed(host::kMaxFrames, "0 swipe 0 0 1000 0 99999998\n");
    ASSERT_TRUE(parsed.ok);
    std::vector<InputEvent> events;
    // Move 49999999 of 99999998 is exactly half way, so x is 1000 / 2 = 500; the check leaves a
    // little room for float rounding.
    parsed.script.eventsForFrame(49999999, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Moved);
    EXPECT_NEAR(events[0].point.x, 500.0f, 0.01f);
    parsed.script.eventsForFrame(99999999, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Ended);
    EXPECT_EQ(parsed.script.lastFrame(), 99999999);
}

TEST(InputScript, EventsOfOneFrameKeepTheirLineOrderAcrossManyUnsortedLines) {
    // Lines in falling frame order, each frame shared by a swipe's move and a plain event.
    std::string text = "0 swipe 0 0 10 10 10\n";
    // The swipe moves on frames 1 to 10, so those frames have two events, and later ones up to
    // 20000 just the plain move, whose x is its frame number.
    for (int f = 20000; f >= 1; --f)
        text += std::to_string(f) + " moved 3 " + std::to_string(f) + " 0\n";
    ParsedScript parsed(30000, text);
    ASSERT_TRUE(parsed.ok);
    std::vector<InputEvent> events;
    parsed.script.eventsForFrame(5, events);
    ASSERT_EQ(events.size(), 2u);
    // Both events of frame 5 have x = 5, the swipe being half way to 10, so the touch id is what
    // tells them apart.
    EXPECT_EQ(events[0].touchId, 0); // the swipe, line 1
    EXPECT_EQ(events[1].touchId, 3);
    for (int f : {1, 777, 20000}) {
        parsed.script.eventsForFrame(f, events);
        ASSERT_FALSE(events.empty());
        // The plain move's line comes after the swipe's, so it is last whether or not the swipe
        // shares the frame.
        EXPECT_EQ(events.back().point.x, float(f));
    }
}

// Many swipes crossing each other, asked frame after frame, with frames skipped, and back in
// time: each frame has exactly the moves of the swipes under way in it, in line order.
TEST(InputScript, SwipesUnderWayAreTheSameHoweverTheFramesAreAsked) {
    std::string text;
    struct Line {
        int first, frames;
    };
    std::vector<Line> lines;
    // Starts are spread over frames 0 to 499 and lengths over 1 to 40 moves, so the latest
    // possible end, 499 + 40 + 1 = 540, fits the 600 frames. Line i = 1 starts at 37 with 12
    // moves: it moves on 38 to 49 and ends on 50.
    for (int i = 0; i < 300; ++i) {
        const int at = (i * 37) % 500, n = 1 + (i * 11) % 40;
        lines.push_back({at + 1, n});
        text += std::to_string(at) + " swipe 0 " + std::to_string(i) + " 100 " + std::to_string(i) + " " +
                std::to_string(n) + "\n";
    }
    ParsedScript parsed(600, text);
    ASSERT_TRUE(parsed.ok);
    // The plain answer to compare with: it scans all the lines for each frame and keeps nothing
    // between calls. Going through them by index gives the line order that the script must also
    // keep.
    auto expectedMoves = [&](int frame) {
        std::vector<float> ys; // each swipe's y is its line number
        for (size_t i = 0; i < lines.size(); ++i) {
            if (frame >= lines[i].first && frame < lines[i].first + lines[i].frames) ys.push_back(float(i));
        }
        return ys;
    };
    // One script answers the whole sequence: each frame in turn, a jump back to 0 and steps of 7,
    // then steps of 13 backwards from 599. An answer that depended on the frame asked before would
    // differ here.
    std::vector<int> order;
    for (int f = 0; f < 600; ++f)
        order.push_back(f);
    for (int f = 0; f < 600; f += 7)
        order.push_back(f);
    for (int f = 599; f >= 0; f -= 13)
        order.push_back(f);
    std::vector<InputEvent> events;
    for (int frame : order) {
        parsed.script.eventsForFrame(frame, events);
        std::vector<float> ys;
        // Starts and ends are left out, as the expected list has moves only. A swipe starts and
        // ends at the same y, so its moves carry the line number unchanged.
        for (const InputEvent& e : events) {
            if (e.kind == InputEvent::Kind::Moved) ys.push_back(e.point.y);
        }
        ASSERT_EQ(ys, expectedMoves(frame)) << "frame " << frame;
    }
}

// A script is a regular file under the size limit: anything else is refused before it is read
// (a pipe would block, an endless device would fill the memory, a folder is no script).
TEST(InputScript, FileThatIsNotARegularFileOrTooLargeIsRefused) {
    // The process id keeps test processes running side by side out of each other's folder.
    const std::string dir = testing::TempDir() + "skerrin-script-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The odd files get the size limit and a valid script line, so a refusal has to come from the
    // kind or size of the file and not from its text.
    for (const auto& c : testsupport::oddFiles(InputScript::kMaxFileSize, "0 tap 1 1\n")) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(dir + "/" + c.name));
        InputScript script(100);
        std::string error;
        EXPECT_FALSE(script.loadFile(dir + "/" + c.name, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(script.empty());
    }
    InputScript script(100);
    std::string error;
    EXPECT_FALSE(script.loadFile(dir + "/missing", error));
    EXPECT_EQ(error, "no such file");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before loadFile opens it.
    std::ofstream(dir + "/good") << "0 tap 1 1\n";
    EXPECT_TRUE(script.loadFile(dir + "/good", error));
    EXPECT_FALSE(script.empty());
    std::filesystem::remove_all(dir);
}

namespace {

struct Parsed {
    host::ParseResult result;
    host::HostOptions options;
    std::string errors;
};

// Takes the arguments without the program name and puts one in front, as in a real argv. The
// vector is a copy, so the caller's list stays as it was. Capture starts just before the parser
// and ends right after it, so errors holds only what that call wrote.
Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "skerrin");
    Parsed p;
    testing::internal::CaptureStderr();
    p.result = host::parseHostOptions(int(args.size()), const_cast<char**>(args.data()), p.options);
    p.errors = testing::internal::GetCapturedStderr();
    return p;
}

} // namespace

// Values are given both as the next argument and after an equals sign, mixed in one command line,
// so an option that took one argument too many or too few would upset those after it.
TEST(HostOptions, ParsesEveryOptionInBothLongForms) {
    Parsed p = parse({"--headless", "--frames", "12", "--window=1920x1080", "--script", "s.txt",
                      "--screenshot=a.png", "--assets", "A", "--writable=W", "--demo", "--no-java",
                      "--language", "pt-br", "--seed=42", "--leaderboard-url=http://127.0.0.1:8080/lb/"});
    ASSERT_EQ(p.result, host::ParseResult::Run) << p.errors;
    const host::HostOptions& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.screenshotFile, "a.png");
    EXPECT_EQ(o.assetsDir, "A");
    EXPECT_EQ(o.writableDir, "W");
    EXPECT_TRUE(o.noJava);
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.language, "pt-br");
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.leaderboardUrl, "http://127.0.0.1:8080/lb/");

    EXPECT_EQ(parse({"--frames=10"}).options.frames, 10);
    EXPECT_EQ(parse({}).options.logLevel, engine::LogLevel::Info);
    EXPECT_EQ(parse({"--log-level", "debug"}).options.logLevel, engine::LogLevel::Debug);
    EXPECT_EQ(parse({"--log-level=warning"}).options.logLevel, engine::LogLevel::Warning);
    EXPECT_EQ(parse({"--quiet"}).options.logLevel, engine::LogLevel::Error);
    EXPECT_EQ(parse({"--quiet", "--log-level", "info"}).options.logLevel,
              engine::LogLevel::Info); // a later one wins
    // The largest 32-bit unsigned value; one more is refused as out of range in the next test.
    EXPECT_EQ(parse({"--seed", "4294967295"}).options.seed, 4294967295u);

    // The default number of frames depends on the mode: a headless run gets a fixed length, while
    // a windowed one gets -1, a value that --frames itself refuses.
    Parsed defaults = parse({"--headless"});
    EXPECT_EQ(defaults.options.frames, host::kHeadlessFrames);
    EXPECT_FALSE(defaults.options.hasSeed);
    EXPECT_EQ(parse({}).options.frames, -1);

    EXPECT_EQ(parse({"--help"}).result, host::ParseResult::Exit);
    EXPECT_TRUE(parse({"-h"}).options.showHelp);
    EXPECT_TRUE(parse({"--version"}).options.showVersion);

    EXPECT_EQ(defaults.options.renderer, host::HostRenderer::Gl);
    EXPECT_EQ(parse({"--renderer", "software"}).options.renderer, host::HostRenderer::Software);
    EXPECT_EQ(parse({"--renderer=gl"}).options.renderer, host::HostRenderer::Gl);
    // The folder for screens is given along with --autoplay because it is refused without it.
    EXPECT_EQ(parse({"--autoplay", "--screens=out/screens"}).options.screensDir, "out/screens");
}

// A number too long to hold is out of range, but one with letters after it, such as 12x, is not a
// number at all. Likewise 4x4 is a well-formed window of a bad size, while 800x600x2 is badly
// formed.
TEST(HostOptions, RefusesBadValuesSayingWhy) {
    struct Case {
        std::vector<const char*> args;
        const char* reason;
    };
    const Case cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "-3"}, "out of range"},
        {{"--frames=0"}, "out of range"},
        {{"--frames", "ten"}, "not a whole number"},
        {{"--frames", "12x"}, "not a whole number"},
        {{"--frames", "99999999999999999999"}, "out of range"},
        {{"--window", "big"}, "not WxH"},
        {{"--window", "4x4"}, "out of range"},
        {{"--window", "800x600x2"}, "not WxH"},
        {{"--seed", "-1"}, "out of range"},
        {{"--seed", "4294967296"}, "out of range"},
        {{"--language", "xx"}, "unknown language"},
        {{"--language", "english"}, "unknown language"},
        {{"--assets="}, "non-empty"},
        {{"--log-level", "loud"}, "not error, warning, info or debug"},
        {{"--quiet=yes"}, "--quiet=yes takes no value"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"-q"}, "unknown option -q"},
        {{"--headless=yes"}, "--headless=yes takes no value"},
        {{"stray"}, "unexpected argument"},
        {{"--screenshot", "/nonexistent-skerrin-folder/shot.png"}, "does not exist"},
        {{"--renderer", "vulkan"}, "neither gl nor software"},
        {{"--leaderboard-url="}, "needs a URL"},
        {{"--screens", "out"}, "only the autoplay comes to screens"},
        {{"--autoplay", "--screens="}, "non-empty"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        EXPECT_EQ(p.result, host::ParseResult::Error) << c.args[0];
        EXPECT_NE(p.errors.find(c.reason), std::string::npos) << c.args[0] << ": " << p.errors;
        // Exactly one line break: the reason is a single line, with no second complaint or help
        // text after it.
        EXPECT_EQ(std::count(p.errors.begin(), p.errors.end(), '\n'), 1) << p.errors;
    }
}

// A region may follow a hyphen or an underscore, in either case of letters, and need not be one
// the game has a translation for: de_AT passes on the strength of de.
TEST(HostOptions, KnowsTheGamesLanguagesWithOrWithoutARegion) {
    for (const char* code : {"en", "fr", "it", "de", "es", "pt", "pt-br", "de_AT", "en-US"})
        EXPECT_TRUE(host::isKnownLanguage(code)) << code;
    // A well-formed code still fails when its language is not the game's (nl, zh-CN), and a known
    // language fails with an empty or malformed region (en-, en-u!). The match is on the whole
    // language part, so eng does not pass as en.
    for (const char* code : {"", "e", "nl", "eng", "en-", "en-u!", "zh-CN"})
        EXPECT_FALSE(host::isKnownLanguage(code)) << code;
}

#include <gtest/gtest.h>

#include "HostOptions.h"
#include "InputScript.h"

using host::InputEvent;
using host::InputScript;

TEST(InputScript, ExpandsTapsSwipesAndHoldsIntoTouchEventsAtTheirFrames) {
    InputScript script;
    ASSERT_TRUE(script.parse("# comment\n"
                             "10 tap 100 200\n"
                             "20 swipe 0 0 30 60 3   # three moves\n"
                             "30 key back\n"
                             "40 began 1 5 6\n"
                             "5 hold 1 1 2\n"));
    using Kind = InputEvent::Kind;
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
        ASSERT_EQ(events.size(), 1u) << "frame " << c.frame;
        EXPECT_EQ(events[0].kind, c.kind) << "frame " << c.frame;
        EXPECT_EQ(events[0].touchId, c.touchId) << "frame " << c.frame;
        EXPECT_EQ(events[0].point, c.point) << "frame " << c.frame;
    }
    script.eventsForFrame(11, events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(script.lastFrame(), 40);
}

TEST(InputScript, BadLinesAreReportedAndGoodOnesKept) {
    InputScript script;
    EXPECT_FALSE(
        script.parse("1 tap 5\n2 jump 1 2\nx began 0 1 1\n3 swipe 0 0 1 1 0\n4 key home\n5 tap 1 2\n"));
    std::vector<InputEvent> events;
    script.eventsForFrame(5, events);
    EXPECT_EQ(events.size(), 1u);
    script.eventsForFrame(1, events);
    EXPECT_TRUE(events.empty());
}

TEST(HostOptions, ParsesEveryOptionAndRefusesMalformedOnes) {
    const char* good[] = {"skerrin",    "--headless", "--frames",     "12",       "--window", "1920x1080",
                          "--script",   "s.txt",      "--screenshot", "a.png",    "--assets", "A",
                          "--writable", "W",          "--demo",       "--no-java"};
    host::HostOptions o;
    ASSERT_TRUE(host::parseHostOptions(int(std::size(good)), const_cast<char**>(good), o));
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

    host::HostOptions defaults;
    const char* headless[] = {"skerrin", "--headless"};
    ASSERT_TRUE(host::parseHostOptions(2, const_cast<char**>(headless), defaults));
    EXPECT_EQ(defaults.frames, 600);

    const std::vector<std::vector<const char*>> bad = {
        {"skerrin", "--frames"},        {"skerrin", "--frames", "-3"}, {"skerrin", "--window", "big"},
        {"skerrin", "--window", "4x4"}, {"skerrin", "--bogus"},
    };
    for (const auto& args : bad) {
        host::HostOptions b;
        EXPECT_FALSE(host::parseHostOptions(int(args.size()), const_cast<char**>(args.data()), b)) << args[1];
    }
}

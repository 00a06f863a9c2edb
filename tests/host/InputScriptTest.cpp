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
    std::vector<InputEvent> events;
    script.eventsForFrame(10, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Began);
    EXPECT_EQ(events[0].point, engine::Vec2(100, 200));
    script.eventsForFrame(12, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Ended);

    script.eventsForFrame(22, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Moved);
    EXPECT_EQ(events[0].point, engine::Vec2(20, 40));
    script.eventsForFrame(24, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Ended);
    EXPECT_EQ(events[0].point, engine::Vec2(30, 60));

    script.eventsForFrame(30, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::KeyBack);
    script.eventsForFrame(40, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].touchId, 1);
    // Lines given out of order still play in frame order.
    script.eventsForFrame(7, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Ended);
    EXPECT_EQ(script.lastFrame(), 40);
}

TEST(InputScript, BadLinesAreReportedAndGoodOnesKept) {
    InputScript script;
    EXPECT_FALSE(script.parse("1 tap 5\n2 jump 1 2\nx began 0 1 1\n3 swipe 0 0 1 1 0\n4 key home\n5 tap 1 2\n"));
    std::vector<InputEvent> events;
    script.eventsForFrame(5, events);
    EXPECT_EQ(events.size(), 1u);
    script.eventsForFrame(1, events);
    EXPECT_TRUE(events.empty());
}

TEST(HostOptions, ParsesEveryOptionAndRefusesMalformedOnes) {
    const char* good[] = {"skerrin", "--headless", "--frames", "12", "--window", "1920x1080", "--script", "s.txt",
                          "--screenshot", "a.png", "--assets", "A", "--writable", "W", "--demo", "--no-java"};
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
        {"skerrin", "--frames"}, {"skerrin", "--frames", "-3"}, {"skerrin", "--window", "big"},
        {"skerrin", "--window", "4x4"}, {"skerrin", "--bogus"},
    };
    for (const auto& args : bad) {
        host::HostOptions b;
        EXPECT_FALSE(host::parseHostOptions(int(args.size()), const_cast<char**>(args.data()), b)) << args[1];
    }
}

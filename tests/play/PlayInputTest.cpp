// Swipe thresholds and the columns of a two-player screen.
#include <gtest/gtest.h>

#include "play/PlayInput.h"

namespace {

using PlayInput::Swipe;

TEST(PlayInput, SwipeThresholdsAsATable) {
    struct Case {
        const char* what;
        float height;
        float dy; // view units, positive downwards
        double dt;
        Swipe expected;
    };
    const Case cases[] = {
        {"8 up in 10 ms on 640 (800/s > 768/s)", 640.0f, -8.0f, 0.010, Swipe::Jump},
        {"7 up in 10 ms (700/s)", 640.0f, -7.0f, 0.010, Swipe::None},
        {"8 down in 10 ms", 640.0f, 8.0f, 0.010, Swipe::Dive},
        {"7 down in 10 ms", 640.0f, 7.0f, 0.010, Swipe::None},
        {"far up but 4 ms apart", 640.0f, -400.0f, 0.004, Swipe::None},
        {"far down exactly 5 ms apart", 640.0f, 400.0f, 0.005, Swipe::None},
        {"far up 6 ms apart", 640.0f, -400.0f, 0.006, Swipe::Jump},
        {"no time at all", 640.0f, -400.0f, 0.0, Swipe::None},
        {"time running back", 640.0f, -400.0f, -0.1, Swipe::None},
        {"on 768 high, 10 up in 10 ms (1000/s > 921.6/s)", 768.0f, -10.0f, 0.010, Swipe::Jump},
        {"on 768 high, 9 up in 10 ms", 768.0f, -9.0f, 0.010, Swipe::None},
    };
    for (const Case& c : cases) {
        TouchState last, now;
        last.location = engine::Vec2(100.0f, 300.0f);
        last.time = 1000.0;
        now.location = engine::Vec2(100.0f, 300.0f + c.dy);
        now.time = 1000.0 + c.dt;
        EXPECT_EQ(PlayInput::classifySwipe(last, now, c.height), c.expected) << c.what;
    }
}

TEST(PlayInput, ColumnsSplitTheWidthPerPlayer) {
    EXPECT_EQ(PlayInput::columnOf(0.0f, 1024.0f, 1), 0);
    EXPECT_EQ(PlayInput::columnOf(1023.0f, 1024.0f, 1), 0);
    EXPECT_EQ(PlayInput::columnOf(511.0f, 1024.0f, 2), 0);
    EXPECT_EQ(PlayInput::columnOf(512.0f, 1024.0f, 2), 1);
    EXPECT_EQ(PlayInput::columnOf(1024.0f, 1024.0f, 2), -1);
    EXPECT_EQ(PlayInput::columnOf(-1.0f, 1024.0f, 2), -1);
    EXPECT_EQ(PlayInput::columnOf(100.0f, 1024.0f, 0), -1);
}

} // namespace

/*
 * Feeds hand-made frame timings to FrameTimes, closes it, then reads the text file back and
 * compares whole lines. Each test writes under the fixture's temporary folder, and the expected
 * text fixes the column order, the three decimals, and the cause given to a frame over 4 ms.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "common/EngineFixture.h"

using host::FrameTimes;
using StepTimes = engine::Director::StepTimes;

namespace {

// Fields not set here keep the defaults of StepTimes; the expected lines rely on the other time
// columns reading 0.000.
StepTimes stepOf(double update, double visit, double draw) {
    StepTimes t;
    t.update = update;
    t.visit = visit;
    t.draw = draw;
    return t;
}

// A file that cannot be opened gives no lines, so the size checks fail before a line is indexed.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class FrameTimesTest : public EngineTest {};

} // namespace

TEST_F(FrameTimesTest, OneLinePerFrameAndASummaryOfTheFramesOverTheBudgetByCause) {
    const std::string path = tempDir() + "/times.txt";
    FrameTimes times;
    ASSERT_TRUE(times.open(path));
    times.record(0, 0.0, stepOf(1.0, 0.5, 0.5), 0, 0, 0.0);  // 2 ms
    times.record(1, 0.0, stepOf(6.0, 0.5, 0.5), 0, 0, 9.0);  // over: the updates; the pace is apart
    times.record(2, 0.0, stepOf(0.5, 1.0, 12.0), 0, 0, 0.0); // over: the drawing, the longest
    // The visit is the longest part at 4 ms, yet the one decode decides the cause.
    times.record(3, 0.0, stepOf(0.5, 4.0, 0.5), 1, 0, 0.0);  // over: a texture decoded on the game thread
    times.record(4, 0.0, stepOf(0.5, 0.5, 0.5), 0, 1, 0.0);  // under, though a decode ahead came late
    times.record(5, 5.0, stepOf(0.5, 0.5, 0.5), 0, 0, 0.0);  // over: a touch's handler (a screen opened)
    ASSERT_TRUE(times.close());

    const std::vector<std::string> lines = linesOf(path);
    // The header, six frames and the summary.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0],
              "# frame total input swap update queue visit draw after release decodes late pace cause");
    EXPECT_EQ(lines[1], "0 2.000 0.000 0.000 1.000 0.000 0.500 0.500 0.000 0.000 0 0 0.000 -");
    // The total is 6 + 0.5 + 0.5 = 7 ms: the 9 ms of pace have their own column and are not added.
    EXPECT_EQ(lines[2], "1 7.000 0.000 0.000 6.000 0.000 0.500 0.500 0.000 0.000 0 0 9.000 update");
    EXPECT_EQ(lines[4], "3 5.000 0.000 0.000 0.500 0.000 4.000 0.500 0.000 0.000 1 0 0.000 decode");
    EXPECT_EQ(lines[5], "4 1.500 0.000 0.000 0.500 0.000 0.500 0.500 0.000 0.000 0 1 0.000 -");
    EXPECT_EQ(lines[6], "5 6.500 5.000 0.000 0.500 0.000 0.500 0.500 0.000 0.000 0 0 0.000 input");
    // Frame 2 has no line check of its own; its 0.5 + 1 + 12 = 13.5 ms show here as the longest.
    EXPECT_EQ(lines[7],
              "# frames 6, over 4 ms: 4 (decode 1, draw 1, input 1, update 1), longest 13.500 ms at "
              "frame 2 (draw)");
}

TEST_F(FrameTimesTest, ARunWithNoFramesStillEndsWithItsSummaryAndAFolderThatIsNotThereFails) {
    const std::string path = tempDir() + "/empty.txt";
    FrameTimes times;
    ASSERT_TRUE(times.open(path));
    ASSERT_TRUE(times.close());
    const std::vector<std::string> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 2u);
    // With no frame recorded, the longest keeps the placeholders -1 and "-".
    EXPECT_EQ(lines[1], "# frames 0, over 4 ms: 0, longest 0.000 ms at frame -1 (-)");

    FrameTimes nowhere;
    EXPECT_FALSE(nowhere.open(tempDir() + "/no/such/folder/times.txt"));
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_TRUE(nowhere.close()); // nothing was open: nothing failed
}

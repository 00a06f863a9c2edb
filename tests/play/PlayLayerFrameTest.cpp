// The frame arithmetic of the play layer: sub-steps, scroll speed and the advance boost.
#include <gtest/gtest.h>

#include <vector>

#include "play/PlayFrame.h"

namespace {

// Gathers the length of each sub-step in call order, so a test can check both how many there are
// and how long each one is.
std::vector<float> subSteps(float dt) {
    std::vector<float> steps;
    PlayFrame::forEachSubStep(dt, [&](float step) { steps.push_back(step); });
    return steps;
}

// A frame is cut into steps of 1/60 s and a last shorter one, which is dropped when it is under
// 0.001 s. So 0.02 s gives 1/60 s and then 0.0033 s, while zero and negative times give no step at
// all.
TEST(PlayLayerFrame, SubStepsCoverTheFrameInSixtiethsAndDropATinyRemainder) {
    struct Case {
        float dt;
        int count;
    };
    const Case cases[] = {
        {0.0505f, 3}, // three of 1/60 s, 0.0005 s dropped
        {0.0f, 0},         {-1.0f, 0}, {0.0009f, 0}, {0.001f, 1},
        {1.0f / 60.0f, 1}, {0.02f, 2}, {0.1f, 6},    {0.25f, 15},
    };
    for (const Case& c : cases) {
        const std::vector<float> steps = subSteps(c.dt);
        EXPECT_EQ(static_cast<int>(steps.size()), c.count) << "dt " << c.dt;
        for (float step : steps) {
            EXPECT_LE(step, PlayFrame::kMaxSubStep) << "dt " << c.dt;
            EXPECT_GE(step, PlayFrame::kMinSubStep) << "dt " << c.dt;
        }
    }
    const std::vector<float> split = subSteps(0.02f);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_FLOAT_EQ(split[0], 1.0f / 60.0f);
    EXPECT_NEAR(split[1], 0.02f - 1.0f / 60.0f, 1e-6f);
}

TEST(PlayLayerFrame, EntryPreWarmRunsAboutThreeHundredSubSteps) {
    int total = 0;
    // 0.1 s makes six sub-steps, and 50 such frames make 300.
    for (int i = 0; i < 50; ++i)
        total += PlayFrame::forEachSubStep(0.1f, [](float) {});
    EXPECT_EQ(total, 300);
}

// The band runs from 0.15 to 0.85 of the width, and across it the factor rises from 1 to 2. The
// middle gives 1.5 * 30 = 45. The boost multiplies the result, but 60 * 15 = 900 is held at 200.
TEST(PlayLayerFrame, ScrollSpeedFollowsThePlayersPlaceInTheirBand) {
    const float width = 1000.0f;
    EXPECT_FLOAT_EQ(PlayFrame::runScrollSpeed(30.0f, 0.15f * width, width), 30.0f);
    EXPECT_FLOAT_EQ(PlayFrame::runScrollSpeed(30.0f, 0.0f, width), 30.0f); // left of the band
    EXPECT_FLOAT_EQ(PlayFrame::runScrollSpeed(30.0f, 0.5f * width, width), 45.0f);
    EXPECT_FLOAT_EQ(PlayFrame::runScrollSpeed(30.0f, 0.85f * width, width), 60.0f);
    EXPECT_FLOAT_EQ(PlayFrame::boostedScrollSpeed(60.0f, 1.0f), 60.0f);
    EXPECT_FLOAT_EQ(PlayFrame::boostedScrollSpeed(60.0f, 15.0f), 200.0f);
}

TEST(PlayLayerFrame, AdvanceBoostRampsUpAndDownInFourteenFifteenthsOfASecond) {
    const float dt = 1.0f / 60.0f;
    float boost = 1.0f;
    int frames = 0;
    // The boost climbs 15 per second, or 0.25 a frame, so the 14 from 1 to 15 take 56 frames. The
    // limit of 1000 only keeps a broken ramp from looping for ever.
    while (boost < 15.0f && frames < 1000) {
        boost = PlayFrame::nextAdvanceBoost(boost, true, dt);
        ++frames;
    }
    EXPECT_EQ(frames, 56); // 14/15 s of 1/60 s frames
    EXPECT_FLOAT_EQ(PlayFrame::nextAdvanceBoost(15.0f, true, dt), 15.0f);
    frames = 0;
    while (boost > 1.0f && frames < 1000) {
        boost = PlayFrame::nextAdvanceBoost(boost, false, dt);
        ++frames;
    }
    EXPECT_EQ(frames, 56);
    EXPECT_FLOAT_EQ(boost, 1.0f);
    EXPECT_FLOAT_EQ(PlayFrame::nextAdvanceBoost(1.0f, false, dt), 1.0f);
}

} // namespace

/*
 * Rides a yacht through the vehicle fixture and checks the bills it drops: how often they fall,
 * where they appear, and that a dead rider halts the count. Time is measured in fixed frames
 * rather than read from a clock.
 */
#include <gtest/gtest.h>

#include "player/vehicles/VehicleYacht.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleYachtTest = VehicleAbilityTest;

TEST_F(VehicleYachtTest, ABanknoteEveryTwoAndAHalfSecondsInPlayFromAboveTheScreen) {
    VehicleYacht* yacht = ride<VehicleYacht>(VT::Yacht);
    ASSERT_NE(yacht, nullptr);
    const engine::Size size = layer->getContentSize();
    std::vector<int> dropFrames;
    // Eleven seconds hold four drops 150 or 151 frames apart, the last by frame 604, and end well
    // before a fifth at 750.
    for (int frame = 1; frame <= 60 * 11; ++frame) {
        yacht->update(kFrameTime);
        for (GameEntity* e : layer->getEntities()) {
            // Tag 77 marks a bill already seen, so it is recorded once, in the frame it appears
            // and before step() can move it.
            if (e->getType() != GameEntityType::Bill || e->getTag() == 77) continue;
            e->setTag(77);
            dropFrames.push_back(frame);
            EXPECT_GE(e->getPositionX(), 0.1f * size.width);
            EXPECT_LE(e->getPositionX(), 0.9f * size.width);
            EXPECT_FLOAT_EQ(e->getPositionY(), 1.05f * size.height);
        }
        step();
    }
    // The first step in which more than 2.5 s have run up, then as many again (the excess is
    // dropped), however the sub-steps add up.
    int interval = 0;
    for (float t = 0.0f; t <= VehicleYacht::kBillInterval; t += kFrameTime)
        ++interval;
    ASSERT_GE(interval, 150);
    ASSERT_LE(interval, 151);
    ASSERT_EQ(dropFrames.size(), 4u);
    EXPECT_EQ(dropFrames[0], interval);
    for (size_t i = 1; i < dropFrames.size(); ++i)
        EXPECT_EQ(dropFrames[i] - dropFrames[i - 1], interval);
}

TEST_F(VehicleYachtTest, TheTimerStopsWhileTheRiderIsDeadAndGoesOnAfter) {
    VehicleYacht* yacht = ride<VehicleYacht>(VT::Yacht);
    ASSERT_NE(yacht, nullptr);
    tick(yacht, 120);
    const float before = yacht->getBillTimer();
    state()->setPlayerDead(true, 1);
    tick(yacht, 300);
    EXPECT_EQ(count(GameEntityType::Bill), 0);
    EXPECT_FLOAT_EQ(yacht->getBillTimer(), before);
    state()->setPlayerDead(false, 1);
    // The 120 live frames plus these 31 make 151, just past 2.5 s. Had the 300 dead frames
    // counted, two bills would have fallen already.
    tick(yacht, 31);
    EXPECT_EQ(count(GameEntityType::Bill), 1);
}
} // namespace

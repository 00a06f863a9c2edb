#pragma once
// The content of the daily-reward pop-up, read from "DailyReward.ccbi": the title, today's
// letters (those not collected yet dimmed), a caption, the countdown to local midnight and the
// five day cells. The cells are drawn once, when the pop-up opens; the countdown is written
// again about once a second. Game thread only.
//
// Tags of the layout: 2 the title, 3 to 7 the letters, 8 the caption, 9 the countdown, then the
// day cells (DailyRewardDayCell).
#include "engine/scene/Node.h"

class DailyRewardNode : public engine::Node {
public:
    static constexpr int kTitleTag = 2;
    static constexpr int kFirstLetterTag = 3;
    static constexpr int kCaptionTag = 8;
    static constexpr int kCountdownTag = 9;
    static constexpr uint8_t kPendingLetterOpacity = 150;
    static constexpr const char* kLayoutFile = "DailyReward.ccbi";

    static DailyRewardNode* create(); // autoreleased; null when the layout is missing

    void configure();
    // One day cell, pop-up rules.
    void updatePrize(int day);
    // Rewrites the countdown once the seconds gathered pass 1 (the rest is dropped).
    void update(float dt) override;

    // The seconds gathered towards the next countdown, shared by every pop-up; a director
    // reset sets it back to 0.
    static float getAccumulator();
    static void setAccumulator(float seconds);

protected:
    DailyRewardNode() = default;

private:
    void writeCountdown();
};

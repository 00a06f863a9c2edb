#pragma once
// The five day cells that both daily-reward screens draw, by the same rules: for day d, its
// prize image (tag d + 9, a sprite), day label (tag d + 14) and prize label (tag d + 19), all
// direct children of the screen's node. The image and the label tell the prize by its type;
// the days already won show the accomplished image, the days out of reach are dimmed, and the
// day that matters now pulses (the prize to claim on the daily-prize screen, today's target on
// the pop-up). Game thread only.
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "rewards/DailyReward.h"

namespace engine {
class Node;
}

class DailyRewardDayCell {
public:
    enum class Screen { Prize, PopUp };

    static constexpr int kDays = 5;
    static constexpr int kImageTag = 9;       // + day
    static constexpr int kDayLabelTag = 14;   // + day
    static constexpr int kPrizeLabelTag = 19; // + day
    static constexpr uint8_t kDimmedOpacity = 150;
    static constexpr float kPulseHalfTime = 0.75f;
    static constexpr float kLabelWidthOfImage = 0.6f;

    // The prize label's text and colour and the two images of a prize type.
    struct Look {
        engine::Color3B color;
        const char* image;
        const char* accomplishedImage;
    };
    static const Look& getLook(DailyRewardPrizeType type);
    // The prize label of a day: the item's name, or the day's amount in the strings' format.
    static std::string getPrizeText(int day, DailyRewardPrizeType type);

    // Draws the cell of day 1 to 5 from the stored state; any other day draws nothing. The
    // prize screen draws a cell again after the claim, so it first stops the image's pulse.
    static void draw(engine::Node* node, int day, Screen screen);

    DailyRewardDayCell() = delete;
};

#pragma once
// The content of the daily-prize screen, read from "Bonus.ccbi": the letters of BONUS, popping
// one after the other from 1.2 s on, the five day cells and the get-prize button. The claim
// pays the prize (DailyReward::reward), shows it over its day's cell (a burst for an avatar or
// a vehicle, the coin or special-coin prize otherwise) and asks the screen to slide out 2 s
// later. Game thread only.
//
// Tags of the layout: 1 the menu, 2 the button in it, 3 the button's label, 4 to 8 the letters,
// then the day cells (DailyRewardDayCell). The reward node goes on at z 10.
#include "engine/scene/Node.h"

class DailyRewardAccomplishedNode : public engine::Node {
public:
    static constexpr int kMenuTag = 1;
    static constexpr int kButtonTag = 2;
    static constexpr int kButtonLabelTag = 3;
    static constexpr int kFirstLetterTag = 4;
    static constexpr int kRewardZ = 10;
    static constexpr float kFirstLetterDelay = 1.2f;
    static constexpr float kLetterStep = 0.2f;
    static constexpr float kExitDelay = 2.0f;
    static constexpr const char* kLayoutFile = "Bonus.ccbi";

    static DailyRewardAccomplishedNode* create(); // autoreleased; null when the layout is missing

    // Wires the button, starts the letters, draws the day cells and the button's label.
    void configure();
    // One day cell, prize-screen rules; nothing for a day outside 1..5.
    void updatePrizeWithDay(int day);
    // Claims the prize once: the button goes, the prize is paid and shown, and the screen
    // (the parent, a DailyRewardAccomplishedLayer) slides out 2 s later.
    void didTapGetPrize();
    // The picture of the prize just paid; autoreleased.
    engine::Node* createRewardNode();
    // The button's label shows while the prize is still to be claimed.
    bool isWaitingForClaim() const;

protected:
    DailyRewardAccomplishedNode() = default;
};

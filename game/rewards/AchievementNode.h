#pragma once
// The card of one achievement ("Achievement.ccbi"): the header "ACHIEVEMENTS" (tag 9), the
// medal (3), the text wrapped to the label's width (4) and the title in double quotes (10).
// Without its layout the card is empty. Game thread only.
#include "engine/scene/Node.h"

class Achievement;

class AchievementNode : public engine::Node {
public:
    static constexpr int kIconTag = 3;
    static constexpr int kTextTag = 4;
    static constexpr int kHeaderTag = 9;
    static constexpr int kTitleTag = 10;

    // Autoreleased; null when the achievement is null.
    static AchievementNode* create(Achievement* achievement);
    void configure(Achievement* achievement);

protected:
    AchievementNode() = default;
    bool init(Achievement* achievement);
};

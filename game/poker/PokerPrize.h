#pragma once
// The prize table: the nine winning kinds from royal flush down to one pair in a vertical scroll,
// read from "PokerPrizes.ccbi" (1 the list's area, 3 the title, 4 and 5 decorations). Rows mark
// the kinds that revive only when the screen asks (a one-player run). Game thread only.
#include "engine/scene/Node.h"

class PokerPrize : public engine::Node {
public:
    static constexpr int kListTag = 1;
    static constexpr int kScrollTag = 2;
    static constexpr int kTitleTag = 3;
    static constexpr const char* kLayoutFile = "PokerPrizes.ccbi";

    static PokerPrize* create(bool showRevival); // autoreleased; null without its layout
    void configure(bool showRevival);

protected:
    PokerPrize() = default;
};

#pragma once
// One row of the prize table, read from "PokerPrizeRow.ccbi": 1 the hand's picture, 2 its name,
// 3 the prize icon, 4 the amount, 5 the revival mark. Game thread only.
#include "engine/scene/Node.h"
#include "kinds/PokerCardHandType.h"

class PokerPrizeRow : public engine::Node {
public:
    static constexpr int kHandSpriteTag = 1;
    static constexpr int kHandLabelTag = 2;
    static constexpr int kPrizeSpriteTag = 3;
    static constexpr int kPrizeLabelTag = 4;
    static constexpr int kRevivalTag = 5;
    static constexpr const char* kLayoutFile = "PokerPrizeRow.ccbi";

    static PokerPrizeRow* create(PokerCardHandType hand, bool showRevival); // null without its layout
    void configure(PokerCardHandType hand, bool showRevival);

protected:
    PokerPrizeRow() = default;
};

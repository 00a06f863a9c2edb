#pragma once
// The evaluation of a hand of cards: the best combination found, jokers wild. A plain copyable
// record; the poker game evaluates the cards and hands the result on.
#include "kinds/PokerCardHandType.h"

class PokerCardHand {
public:
    PokerCardHand() = default;
    explicit PokerCardHand(PokerCardHandType hand) : _hand(hand) {}

    PokerCardHandType getHand() const { return _hand; }
    bool isWinning() const { return _hand != PokerCardHandType::Nothing; }

private:
    PokerCardHandType _hand = PokerCardHandType::Nothing;
};

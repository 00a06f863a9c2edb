#pragma once
// The result of one poker hand, from no winning hand up to the royal flush.
enum class PokerCardHandType : int {
    Nothing = 0,
    OnePair = 1,
    TwoPairs = 2,
    ThreeOfAKind = 3,
    Straight = 4,
    Flush = 5,
    FullHouse = 6,
    FourOfAKind = 7,
    StraightFlush = 8,
    RoyalFlush = 9,
};

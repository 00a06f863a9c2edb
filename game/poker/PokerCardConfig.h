#pragma once
// One playing card of the poker game, a plain value copied everywhere. A joker is always suit 4
// with number 0.
#include <cstdint>
#include <string>

using PokerCardSuitType = int32_t; // 0 clubs, 1 diamonds, 2 hearts, 3 spades, 4 joker

struct PokerCardConfig {
    static constexpr PokerCardSuitType kClubs = 0;
    static constexpr PokerCardSuitType kDiamonds = 1;
    static constexpr PokerCardSuitType kHearts = 2;
    static constexpr PokerCardSuitType kSpades = 3;
    static constexpr PokerCardSuitType kJoker = 4;

    PokerCardSuitType suit = kClubs;
    int32_t number = 1; // 1 ace, 2..10, 11 jack, 12 queen, 13 king; 0 for a joker

    static PokerCardConfig joker() { return PokerCardConfig{kJoker, 0}; }

    bool isJoker() const { return suit == kJoker; }
    bool isRed() const { return suit == kDiamonds || suit == kHearts; }
    bool isBlack() const { return suit == kClubs || suit == kSpades; } // a joker is neither
    // The ace ranks above the king.
    int getValue() const { return number == 1 ? 14 : number; }

    // "10♥", "A♠", "JOKER": the number text, then the suit's symbol.
    std::string getDescription() const;
};

inline bool operator==(const PokerCardConfig& a, const PokerCardConfig& b) {
    return a.suit == b.suit && a.number == b.number;
}
inline bool operator!=(const PokerCardConfig& a, const PokerCardConfig& b) {
    return !(a == b);
}

#pragma once
// One playing card of the poker game.
#include <cstdint>

struct PokerCardConfig {
    static constexpr int32_t kClubs = 0;
    static constexpr int32_t kDiamonds = 1;
    static constexpr int32_t kHearts = 2;
    static constexpr int32_t kSpades = 3;
    static constexpr int32_t kJoker = 4;

    int32_t suit = kClubs; // 0 clubs, 1 diamonds, 2 hearts, 3 spades, 4 joker
    int32_t number = 1;    // 1 ace, 2..10, 11 jack, 12 queen, 13 king; 0 for a joker

    bool isRed() const { return suit == kDiamonds || suit == kHearts; }
    bool isBlack() const { return suit == kClubs || suit == kSpades; } // a joker is neither
};

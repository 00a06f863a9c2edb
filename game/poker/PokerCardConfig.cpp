/*
 * Builds a card's display text from its number and suit.
 */
#include "poker/PokerCardConfig.h"

std::string PokerCardConfig::getDescription() const {
    std::string text;
    switch (number) {
    case 0:
        break;
    case 1:
        text = "A";
        break;
    case 11:
        text = "J";
        break;
    case 12:
        text = "Q";
        break;
    case 13:
        text = "K";
        break;
    default:
        text = std::to_string(number);
        break;
    }
    static const char* const kSuits[] = {"\u2663", "\u2666", "\u2665", "\u2660", "JOKER"};
    // The range test protects the table index; an unknown suit leaves only the number. A joker's
    // number 0 adds no text, so it reads "JOKER".
    if (suit >= kClubs && suit <= kJoker) text += kSuits[suit];
    return text;
}

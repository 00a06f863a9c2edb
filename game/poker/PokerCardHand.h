#pragma once
// The evaluation of a list of cards into the best hand kind, jokers wild, with the cards that
// make the combination. A plain copyable value that never changes after construction. Also the
// lookups of each kind's name, identifier, image and prize ("Poker" in the parameter table).
#include <string>
#include <vector>

#include "kinds/PokerCardHandType.h"
#include "poker/PokerCardConfig.h"

class PokerCardHand {
public:
    PokerCardHand() = default;
    // A hand of that kind without cards (what a caller that knows only the kind passes on).
    explicit PokerCardHand(PokerCardHandType hand) : _hand(hand) {}
    // Any list: the five cards on the table or the held ones.
    explicit PokerCardHand(std::vector<PokerCardConfig> cards);

    PokerCardHandType getHand() const { return _hand; }
    bool isWinning() const { return _hand != PokerCardHandType::Nothing; }
    std::vector<PokerCardConfig> getHandCards() const { return _handCards; }
    std::vector<PokerCardConfig> getCards() const { return _cards; }
    std::string getHandName() const { return getHandName(_hand); }
    std::string getIdent() const { return getIdent(_hand); }

    static std::string getHandName(PokerCardHandType hand); // the localised name
    static std::string getIdent(PokerCardHandType hand);    // "none", "one pair", ...
    static std::string getHandFile(PokerCardHandType hand); // a frame of the poker sheets
    // From "Poker" -> identifier; 0 or false for kinds 0 and 1 and for anything missing.
    static int getPrizeCoins(PokerCardHandType hand);
    static int getPrizeSpecialCoins(PokerCardHandType hand);
    static bool isPrizeReborn(PokerCardHandType hand);
    // One pair pays a prize the screen picks instead of table values.
    static bool isPrizeSurprise(PokerCardHandType hand) { return hand == PokerCardHandType::OnePair; }

    std::vector<PokerCardConfig> getCardsByNumber(int number) const;
    std::vector<PokerCardConfig> getCardsBySuit(PokerCardSuitType suit) const;
    bool isCardInHand(const PokerCardConfig& card) const;
    // Stable orderings: ascending numbers, the ace first, jokers first when kept; descending
    // values, the ace above the king, jokers last when kept.
    std::vector<PokerCardConfig> getCardsOrderedByNumber(bool withJokers) const;
    std::vector<PokerCardConfig> getCardsOrderedByValue(bool withJokers) const;
    // For logs: the cards, the hand's name and the combination.
    std::string getDescription() const;

private:
    using Cards = std::vector<PokerCardConfig>;

    void evaluate();
    bool solveRoyalFlush();
    bool solveStraightFlush();
    bool solveFourOfAKind();
    bool solveFullHouse();
    bool solveFlush();
    bool solveStraight();
    bool solveThreeOfAKind();
    bool solveTwoPair();
    bool solveOnePair();

    // The first number group whose size plus the jokers reaches at least (or exactly) count.
    bool solveGroupOf(int count, bool atLeast, PokerCardHandType kind);
    void take(PokerCardHandType kind, Cards cards);
    bool naturalsShareSuit() const;
    bool naturalsDistinctWithin(int span) const;

    PokerCardHandType _hand = PokerCardHandType::Nothing;
    Cards _handCards;
    Cards _cards;
    // Derived once by the constructor.
    Cards _naturals;
    Cards _jokers;
    std::vector<Cards> _groups; // natural cards by number, highest value first
};

/*
 * Finds the best poker hand in a set of cards, with jokers standing in for missing ones, and looks
 * up each kind's texts and prizes. The constructor splits the cards into jokers and naturals,
 * groups the naturals by number and then runs the solvers from the strongest kind down. The first
 * solver that matches stores the kind and the cards that form it. The solvers lean on this order,
 * since some would also accept a stronger hand.
 */
#include "poker/PokerCardHand.h"

#include <algorithm>
#include <array>

#include "core/profile/ParamManager.h"
#include "core/text/LocalizedString.h"
#include "engine/base/Value.h"

namespace {

struct KindTexts {
    const char* key;
    const char* ident;
    const char* file;
};

// Indexed by the kind's value; kind 0 shows the one-pair picture where one is needed.
const std::array<KindTexts, 10> kKinds = {{
    {"POKER_CARD_HAND_TYPE_NONE", "none", "cardLayoutOnePair.png"},
    {"POKER_CARD_HAND_TYPE_ONE_PAIR", "one pair", "cardLayoutOnePair.png"},
    {"POKER_CARD_HAND_TYPE_TWO_PAIR", "two pair", "cardLayoutTwoPair.png"},
    {"POKER_CARD_HAND_TYPE_THREE_OF_A_KIND", "three of a kind", "cardLayoutThreeOfAKind.png"},
    {"POKER_CARD_HAND_TYPE_STRAIGHT", "straight", "cardLayoutStraight.png"},
    {"POKER_CARD_HAND_TYPE_FLUSH", "flush", "cardLayoutFlush.png"},
    {"POKER_CARD_HAND_TYPE_FULL_HOUSE", "full house", "cardLayoutFullHouse.png"},
    {"POKER_CARD_HAND_TYPE_FOUR_OF_A_KIND", "four of a kind", "cardLayoutFourOfAKind.png"},
    {"POKER_CARD_HAND_TYPE_STRAIGHT_FLUSH", "straight flush", "cardLayoutStraightFlush.png"},
    {"POKER_CARD_HAND_TYPE_ROYAL_FLUSH", "royal flush", "cardLayoutRoyalFlush.png"},
}};

// A value outside the table falls back to entry 0, so the reference is valid for any input.
const KindTexts& textsOf(PokerCardHandType hand) {
    const int value = static_cast<int>(hand);
    return kKinds[value >= 0 && value < static_cast<int>(kKinds.size()) ? value : 0];
}

// "Poker" -> identifier -> field, for the kinds with table prizes (two pair and up).
const engine::Value& prizeEntry(PokerCardHandType hand, const char* field) {
    // Static because the function returns a reference, which must outlive the call.
    static const engine::Value kNone;
    const int value = static_cast<int>(hand);
    // Also keeps the fallback entry of textsOf() out of the lookup below.
    if (value < 2 || value > 9) return kNone;
    const engine::Value& table = ParamManager::getInstance()->getValueForKey("Poker");
    if (table.getType() != engine::Value::Type::Map) return kNone;
    const engine::Value& entry = engine::valueForKey(table.asValueMap(), textsOf(hand).ident);
    if (entry.getType() != engine::Value::Type::Map) return kNone;
    return engine::valueForKey(entry.asValueMap(), field);
}

// The ace is stored as 1, so it needs its own test beside 10 to 13.
bool isRoyalNumber(int number) {
    return number == 1 || number >= 10;
}

} // namespace

PokerCardHand::PokerCardHand(std::vector<PokerCardConfig> cards) : _cards(std::move(cards)) {
    for (const PokerCardConfig& card : _cards)
        (card.isJoker() ? _jokers : _naturals).push_back(card);
    // Walking the cards from high to low leaves the groups in that order too, so the solvers meet
    // the highest number first. K, 9, K, A and a joker give the groups {A}, {K, K}, {9}.
    for (const PokerCardConfig& card : getCardsOrderedByValue(false)) {
        // Reading front() is valid because a group is created with its first card and is never
        // empty.
        auto group = std::find_if(_groups.begin(), _groups.end(),
                                  [&](const Cards& g) { return g.front().number == card.number; });
        if (group == _groups.end())
            _groups.push_back(Cards{card});
        else
            group->push_back(card);
    }
    evaluate();
}

// The chain stops at the first solver that returns true. If none does, the hand kind and its cards
// keep their initial values.
void PokerCardHand::evaluate() {
    solveRoyalFlush() || solveStraightFlush() || solveFourOfAKind() || solveFullHouse() || solveFlush() ||
        solveStraight() || solveThreeOfAKind() || solveTwoPair() || solveOnePair();
}

// Takes the cards by value, so a solver can pass _cards itself and the member stays as it was.
void PokerCardHand::take(PokerCardHandType kind, Cards cards) {
    _hand = kind;
    _handCards = std::move(cards);
}

// True without natural cards: all_of() then never calls the test, so front() is not read on an
// empty list.
bool PokerCardHand::naturalsShareSuit() const {
    return std::all_of(_naturals.begin(), _naturals.end(),
                       [&](const PokerCardConfig& c) { return c.suit == _naturals.front().suit; });
}

// In a five-card hand, different numbers at most 4 apart leave gaps that the jokers exactly fill:
// 5, 6, 8, 9 and a joker span 4 and make a straight. The ace counts as 1 here, so A, 2, 3, 5 and a
// joker fit, but 10 to ace does not.
bool PokerCardHand::naturalsDistinctWithin(int span) const {
    if (_groups.size() != _naturals.size()) return false; // a number held twice
    if (_naturals.empty()) return true;
    const auto [low, high] = std::minmax_element(
        _naturals.begin(), _naturals.end(),
        [](const PokerCardConfig& a, const PokerCardConfig& b) { return a.number < b.number; });
    return high->number - low->number <= span;
}

bool PokerCardHand::solveRoyalFlush() {
    // Equal counts of groups and naturals mean that no number is held twice. 10, Q and A of one
    // suit with two jokers pass, the jokers standing for J and K.
    if (_cards.size() != 5 || !naturalsShareSuit() || _groups.size() != _naturals.size()) return false;
    if (!std::all_of(_naturals.begin(), _naturals.end(),
                     [](const PokerCardConfig& c) { return isRoyalNumber(c.number); }))
        return false;
    take(PokerCardHandType::RoyalFlush, _cards);
    return true;
}

bool PokerCardHand::solveStraightFlush() {
    // A run from ten to ace in one suit has already been taken as a royal flush, so the ace as 1
    // is enough here.
    if (_cards.size() != 5 || !naturalsShareSuit() || !naturalsDistinctWithin(4)) return false;
    take(PokerCardHandType::StraightFlush, _cards);
    return true;
}

// Adds all jokers to each group in turn and takes the first that fits, which is the highest. For a
// pair, K, 9, 5, 3 and a joker match at once with K plus the joker. Without natural cards there is
// no group and no match.
bool PokerCardHand::solveGroupOf(int count, bool atLeast, PokerCardHandType kind) {
    if (static_cast<int>(_cards.size()) < count) return false;
    const int jokers = static_cast<int>(_jokers.size());
    for (const Cards& group : _groups) {
        const int size = static_cast<int>(group.size()) + jokers;
        if (atLeast ? size < count : size != count) continue;
        Cards cards = group;
        cards.insert(cards.end(), _jokers.begin(), _jokers.end());
        take(kind, std::move(cards));
        return true;
    }
    return false;
}

bool PokerCardHand::solveFourOfAKind() {
    // Four natural cards of one number with a joker are still four of a kind.
    return solveGroupOf(4, true, PokerCardHandType::FourOfAKind);
}

bool PokerCardHand::solveFullHouse() {
    // Two numbers in five cards could also be four and one, but four of a kind was tried before.
    // What remains is three and two, or two pairs and a joker.
    if (_cards.size() < 5 || _groups.size() != 2) return false;
    // The group of the higher number comes first, whether it is the pair or the three.
    Cards cards = _groups[0];
    cards.insert(cards.end(), _groups[1].begin(), _groups[1].end());
    cards.insert(cards.end(), _jokers.begin(), _jokers.end());
    take(PokerCardHandType::FullHouse, std::move(cards));
    return true;
}

bool PokerCardHand::solveFlush() {
    if (_cards.size() != 5 || !naturalsShareSuit()) return false;
    // Differs from the original order only in moving the jokers to the end.
    Cards cards = _naturals;
    cards.insert(cards.end(), _jokers.begin(), _jokers.end());
    take(PokerCardHandType::Flush, std::move(cards));
    return true;
}

bool PokerCardHand::solveStraight() {
    if (_cards.size() != 5) return false;
    // Ten to ace: no high number held twice, and the high cards with the jokers make five.
    bool high = true;
    int highCards = 0;
    for (int number : {10, 11, 12, 13, 1}) {
        const int held = static_cast<int>(getCardsByNumber(number).size());
        if (held > 1) high = false;
        highCards += held;
    }
    // The first test covers the ace above the king: 10, Q, K, A and a joker count 4 + 1 = 5, which
    // also rules out any low card. The second covers every other run, including the one that
    // starts with the ace.
    if ((high && highCards + static_cast<int>(_jokers.size()) == 5) || naturalsDistinctWithin(4)) {
        take(PokerCardHandType::Straight, _cards);
        return true;
    }
    return false;
}

bool PokerCardHand::solveThreeOfAKind() {
    return solveGroupOf(3, false, PokerCardHandType::ThreeOfAKind);
}

// Natural pairs count two and come first; single cards count one and only fill up to two groups.
// K, K, 9, 9, 4 reach 4 and leave out the 4, while K, K, 9, 4, 3 reach only 3 and fail.
bool PokerCardHand::solveTwoPair() {
    if (_cards.size() < 4 || _groups.size() < 2) return false;
    Cards cards;
    int worth = 0, taken = 0;
    for (const Cards& group : _groups)
        if (group.size() == 2) {
            cards.insert(cards.end(), group.begin(), group.end());
            worth += 2;
            ++taken;
        }
    for (const Cards& group : _groups)
        if (group.size() == 1 && taken < 2) {
            cards.push_back(group.front());
            worth += 1;
            ++taken;
        }
    if (worth + static_cast<int>(_jokers.size()) != 4) return false;
    cards.insert(cards.end(), _jokers.begin(), _jokers.end());
    take(PokerCardHandType::TwoPairs, std::move(cards));
    return true;
}

bool PokerCardHand::solveOnePair() {
    return solveGroupOf(2, false, PokerCardHandType::OnePair);
}

std::string PokerCardHand::getHandName(PokerCardHandType hand) {
    return LocalizedString(textsOf(hand).key);
}

std::string PokerCardHand::getIdent(PokerCardHandType hand) {
    return textsOf(hand).ident;
}

std::string PokerCardHand::getHandFile(PokerCardHandType hand) {
    return textsOf(hand).file;
}

int PokerCardHand::getPrizeCoins(PokerCardHandType hand) {
    return prizeEntry(hand, "coins").asInt();
}

int PokerCardHand::getPrizeSpecialCoins(PokerCardHandType hand) {
    return prizeEntry(hand, "gems").asInt();
}

bool PokerCardHand::isPrizeReborn(PokerCardHandType hand) {
    return prizeEntry(hand, "reborn").asBool();
}

// Number 0 finds the jokers, since the search covers all the cards.
std::vector<PokerCardConfig> PokerCardHand::getCardsByNumber(int number) const {
    Cards out;
    for (const PokerCardConfig& card : _cards)
        if (card.number == number) out.push_back(card);
    return out;
}

std::vector<PokerCardConfig> PokerCardHand::getCardsBySuit(PokerCardSuitType suit) const {
    Cards out;
    for (const PokerCardConfig& card : _cards)
        if (card.suit == suit) out.push_back(card);
    return out;
}

// Compares suit and number, not identity, so an equal card from elsewhere matches, and so does any
// joker if the hand contains one.
bool PokerCardHand::isCardInHand(const PokerCardConfig& card) const {
    return std::find(_handCards.begin(), _handCards.end(), card) != _handCards.end();
}

// The ace sorts first as 1, and jokers, if included, come before it as 0. Equal numbers keep their
// original order.
std::vector<PokerCardConfig> PokerCardHand::getCardsOrderedByNumber(bool withJokers) const {
    Cards out = withJokers ? _cards : _naturals;
    std::stable_sort(out.begin(), out.end(),
                     [](const PokerCardConfig& a, const PokerCardConfig& b) { return a.number < b.number; });
    return out;
}

// The ace sorts first as 14. Jokers are appended after the sort, so they come last; the
// constructor leaves them out to build its groups.
std::vector<PokerCardConfig> PokerCardHand::getCardsOrderedByValue(bool withJokers) const {
    Cards out = _naturals;
    std::stable_sort(out.begin(), out.end(), [](const PokerCardConfig& a, const PokerCardConfig& b) {
        return a.getValue() > b.getValue();
    });
    if (withJokers) out.insert(out.end(), _jokers.begin(), _jokers.end());
    return out;
}

// Lists all cards in their original order, then the hand's name, and the cards forming the hand
// only when it wins.
std::string PokerCardHand::getDescription() const {
    std::string text;
    for (const PokerCardConfig& card : _cards)
        text += card.getDescription() + " ";
    text += "- " + getHandName() + ": ";
    if (isWinning())
        for (const PokerCardConfig& card : _handCards)
            text += card.getDescription() + " ";
    return text;
}

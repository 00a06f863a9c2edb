// Putting cards on the table: random cards without a deck, the first hand ever played from a run,
// the replacement of the cards let go and the assisted deal of a run.
#include <algorithm>
#include <array>

#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "engine/base/Log.h"
#include "kinds/GadgetType.h"
#include "play/GameState.h"
#include "poker/PokerCardHand.h"
#include "poker/PokerLayer.h"

namespace {

using Card = PokerCardConfig;

// The two suits a pair lacks, lower first.
std::array<PokerCardSuitType, 2> missingSuits(PokerCardSuitType a, PokerCardSuitType b) {
    // For clubs and hearts this gives diamonds and spades. The limit on n keeps the writes inside
    // the array should both suits be the same.
    std::array<PokerCardSuitType, 2> out{};
    size_t n = 0;
    for (PokerCardSuitType s = PokerCardConfig::kClubs; s <= PokerCardConfig::kSpades && n < 2; ++s)
        if (s != a && s != b) out[n++] = s;
    return out;
}

} // namespace

// Draws until a card turns up that is not on the table. During a deal the cards let go still lie
// in tableCards until their position is refilled, so a position cannot get back the card it just
// lost.
PokerCardConfig PokerLayer::getRandomCard() {
    const bool jokerGadget = GameManager::getInstance()->isGadgetEnabled(GadgetType::Joker);
    for (;;) {
        const bool jokerOnTable =
            std::any_of(tableCards.begin(), tableCards.end(), [](const Card& c) { return c.isJoker(); });
        // Drawn before the suit and even when a joker comes out, so each try takes exactly two
        // numbers from the source.
        const int numberDraw = random();
        // Six values for each of the four suits, plus a 25th for the joker when the gadget is on
        // and no joker lies on the table.
        const int suitDraw = random() % (jokerGadget && !jokerOnTable ? 25 : 24);
        if (suitDraw == 24) return PokerCardConfig::joker();
        // Draws of 20 and 15 give suit 15 / 6 = 2 and number 20 % 13 + 1 = 8.
        const Card card{suitDraw / 6, numberDraw % 13 + 1};
        if (std::find(tableCards.begin(), tableCards.end(), card) == tableCards.end()) return card;
    }
}

// Emptied first so that the last hand rules out no card of the new one.
void PokerLayer::drawCards() {
    tableCards.clear();
    for (int i = 0; i < kCards; ++i)
        tableCards.push_back(getRandomCard());
}

// A fixed hand with a pair of aces; it takes nothing from the random source.
void PokerLayer::dealFirstHand() {
    tableCards = {Card{0, 7}, Card{1, 5}, Card{1, 1}, Card{0, 1}, Card{3, 11}};
}

// Must run before any card is replaced, since it reads the held cards from the table. An empty
// result means an ordinary random deal.
std::vector<PokerCardConfig> PokerLayer::planAssistedDeal() {
    if (!isRunMode() || GameManager::getInstance()->isGadgetEnabled(GadgetType::Joker)) return {};
    const GameState* state = getGameState();
    if (state && state->reborns > 0) return {};
    // One deal in four is assisted. The draw is made only once the checks above have passed, which
    // matters to scripted sequences.
    if (random() % 4 != 0) return {};

    std::vector<Card> held;
    for (int i = 0; i < kCards && i < static_cast<int>(tableCards.size()); ++i)
        if (holdCard[i]) held.push_back(tableCards[i]);
    const PokerCardHand hand(held);
    const std::vector<Card> combination = hand.getHandCards();
    // Three times in ten the plan aims at four of a kind, otherwise at a full house. Two pairs
    // ignore it, but the number is drawn all the same.
    const bool fourCase = random() % 10 <= 2;
    const size_t n = held.size();
    auto otherNumber = [this](int avoid) {
        int m;
        do
            m = random() % 13 + 1;
        while (m == avoid);
        return m;
    };

    std::vector<Card> planned;
    switch (hand.getHand()) {
    case PokerCardHandType::ThreeOfAKind: {
        if (n > 4) break;
        const int number = combination.front().number;
        if (fourCase) {
            // Adds the one suit the three cards lack. If only those three are held, a card of
            // another number fills the fifth place.
            for (PokerCardSuitType s = PokerCardConfig::kClubs; s <= PokerCardConfig::kSpades; ++s)
                if (std::find(combination.begin(), combination.end(), Card{s, number}) == combination.end()) {
                    planned.push_back(Card{s, number});
                    break;
                }
            if (n == 3) {
                const int m = otherNumber(number);
                planned.push_back(Card{random() % 4, m});
            }
        } else if (n == 3) {
            // A pair of another number makes the full house; the loop keeps its two cards from
            // being the same. With a fourth card held nothing is planned here, and the deal stays
            // random.
            const int m = otherNumber(held.front().number);
            int a, b;
            do {
                a = random() % 4;
                b = random() % 4;
            } while (a == b);
            planned = {Card{a, m}, Card{b, m}};
        }
        break;
    }
    case PokerCardHandType::OnePair: {
        if (n > 3) break;
        const int number = combination[0].number;
        if (fourCase) {
            for (PokerCardSuitType s : missingSuits(combination[0].suit, combination[1].suit))
                planned.push_back(Card{s, number});
            if (n == 2) {
                const int m = otherNumber(number);
                planned.push_back(Card{random() % 4, m});
            }
        } else if (n == 3) {
            // The third held card is the one outside the pair. Holding 8, 8 and a king plans two
            // more kings, in suits differing from each other and from the held one.
            const auto other =
                std::find_if(held.begin(), held.end(), [&](const Card& c) { return !hand.isCardInHand(c); });
            const Card kicker = *other;
            int a, b;
            do {
                a = random() % 4;
                b = random() % 4;
            } while (a == b || a == kicker.suit || b == kicker.suit);
            planned = {Card{a, kicker.number}, Card{b, kicker.number}};
        } else {
            // With the bare pair held, three cards of a new number complete the full house.
            const int m = otherNumber(held.front().number);
            int a, b, c;
            do {
                a = random() % 4;
                b = random() % 4;
                c = random() % 4;
            } while (a == b || b == c || a == c);
            planned = {Card{a, m}, Card{b, m}, Card{c, m}};
        }
        break;
    }
    case PokerCardHandType::TwoPairs: {
        if (n != 4) break;
        // Picking among the four held cards gives both pairs the same chance of becoming the three
        // of a kind.
        const int v = held[static_cast<size_t>(random() % 4)].number;
        int s;
        do
            s = random() % 4;
        while (std::find(combination.begin(), combination.end(), Card{s, v}) != combination.end());
        planned.push_back(Card{s, v});
        break;
    }
    default:
        break;
    }
    // A plan counts only if it fills every open position exactly.
    if (planned.empty() || held.size() + planned.size() != kCards) return {};
    return planned;
}

void PokerLayer::didTapDealItem() {
    if (tableCards.size() != kCards) return; // no hand dealt
    SoundManager::playEffect("flipCard01.ogg");
    // Cleared before the animation, so that runAnimationHand takes the coming hand as the final
    // one.
    isHolding = false;
    const std::vector<Card> planned = planAssistedDeal();
    if (!planned.empty()) {
        // Planned cards go into the open positions from left to right.
        size_t next = 0;
        for (int i = 0; i < kCards && next < planned.size(); ++i)
            if (!holdCard[i]) tableCards[static_cast<size_t>(i)] = planned[next++];
        engine::logDebug("Poker: assisted deal of %zu cards", planned.size());
    } else {
        // Each new card is on the table before the next is drawn, so the replacements cannot
        // repeat one another.
        for (int i = 0; i < kCards; ++i)
            if (!holdCard[i]) tableCards[static_cast<size_t>(i)] = getRandomCard();
    }
    runAnimationDrawCards();
    updateGUI();
}

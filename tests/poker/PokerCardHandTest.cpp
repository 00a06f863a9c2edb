// Cards and their evaluation into hands, jokers wild, with the combination's cards and the
// lookups of each kind's texts and prizes.
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "engine/base/Value.h"
#include "poker/PokerCardConfig.h"
#include "poker/PokerCardHand.h"

namespace {

using Card = PokerCardConfig;
using Kind = PokerCardHandType;
using Cards = std::vector<Card>;

// "10h", "As", "Kd", "7c", "J" (the joker): number then suit letter.
Card card(const std::string& text) {
    // The joker has to be caught before the split: a lone "J" would leave an empty number, on
    // which std::stoi throws, while "Js" goes on as the jack of spades.
    if (text == "J") return Card::joker();
    const char suit = text.back();
    // The last character is the suit and the rest the number, so "10h" splits into "10" and 'h'.
    // The letters A, J, Q and K are mapped by hand; std::stoi reads the digits.
    const std::string number = text.substr(0, text.size() - 1);
    const int n = number == "A"   ? 1
                  : number == "J" ? 11
                  : number == "Q" ? 12
                  : number == "K" ? 13
                                  : std::stoi(number);
    // Suits are indexed clubs 0, diamonds 1, hearts 2, spades 3. Anything but c, d or h ends up as
    // spades.
    const int s = suit == 'c' ? 0 : suit == 'd' ? 1 : suit == 'h' ? 2 : 3;
    return Card{s, n};
}

Cards cards(std::initializer_list<const char*> texts) {
    Cards out;
    for (const char* t : texts)
        out.push_back(card(t));
    return out;
}

// Turns a list into one string with a space after each card, so a single EXPECT_EQ checks cards
// and order together and a failure prints readable hands. An empty list gives an empty string.
std::string describe(const Cards& list) {
    std::string text;
    for (const Card& c : list)
        text += c.getDescription() + " ";
    return text;
}

// One row of the table: the cards as dealt, the kind they should make and the cards forming it, in
// the order getHandCards returns them. The name becomes the test's suffix, so it has to be unique
// and made of letters, digits or underscores.
struct HandCase {
    const char* name;
    Cards cards;
    Kind kind;
    Cards combination;
};

class PokerCardHandTest : public GameTest, public ::testing::WithParamInterface<HandCase> {};

TEST_P(PokerCardHandTest, EvaluatesToTheKindAndItsCombination) {
    const HandCase& c = GetParam();
    const PokerCardHand hand(c.cards);
    EXPECT_EQ(hand.getHand(), c.kind) << describe(c.cards);
    EXPECT_EQ(describe(hand.getHandCards()), describe(c.combination)) << describe(c.cards);
    EXPECT_EQ(describe(hand.getCards()), describe(c.cards)) << "kept in the given order";
    // isCardInHand is asked about the dealt cards one by one, so it must also refuse the idle
    // ones: for JokerPairsTheAce the ace of spades and the joker are in, while 2c, 7d and Kh are
    // out.
    for (const Card& in : c.cards) {
        const bool expected =
            std::find(c.combination.begin(), c.combination.end(), in) != c.combination.end();
        EXPECT_EQ(hand.isCardInHand(in), expected) << in.getDescription();
    }
}

// The expected lists fix the order of a combination: the larger group first, then the higher
// number, dealt order within a group, and the joker last. So 2c 9d 2h 9s 9c comes back as 9d 9s 9c
// 2c 2h. The joker takes the place of one card: the 7 in 5 6 8 9, the 10 below J Q K A. Four
// sevens with a joker stay four of a kind. Pairs and fours count with fewer than five cards too,
// while a lone card or joker makes nothing.
INSTANTIATE_TEST_SUITE_P(
    Hands, PokerCardHandTest,
    ::testing::Values(HandCase{"JokerPairsTheAce", cards({"2c", "7d", "Kh", "As", "J"}), Kind::OnePair,
                               cards({"As", "J"})},
                      HandCase{"JokerPairsTheAceInAnyOrder", cards({"J", "As", "7d", "2c", "Kh"}),
                               Kind::OnePair, cards({"As", "J"})},
                      HandCase{"PairAndJokerAreThree", cards({"Kh", "Ks", "4c", "9d", "J"}),
                               Kind::ThreeOfAKind, cards({"Kh", "Ks", "J"})},
                      HandCase{"GappedStraightFlushWithJoker", cards({"5h", "6h", "8h", "9h", "J"}),
                               Kind::StraightFlush, cards({"5h", "6h", "8h", "9h", "J"})},
                      HandCase{"OpenStraightFlushWithJoker", cards({"5h", "6h", "7h", "8h", "J"}),
                               Kind::StraightFlush, cards({"5h", "6h", "7h", "8h", "J"})},
                      HandCase{"RoyalWithJoker", cards({"10s", "Js", "Qs", "Ks", "J"}), Kind::RoyalFlush,
                               cards({"10s", "Js", "Qs", "Ks", "J"})},
                      HandCase{"RoyalNotStraightFlush", cards({"10s", "Js", "Qs", "Ks", "As"}),
                               Kind::RoyalFlush, cards({"10s", "Js", "Qs", "Ks", "As"})},
                      HandCase{"AceLowStraight", cards({"Ac", "2d", "3h", "4s", "5c"}), Kind::Straight,
                               cards({"Ac", "2d", "3h", "4s", "5c"})},
                      HandCase{"AceHighStraightWithJoker", cards({"Jd", "Qc", "Kh", "As", "J"}),
                               Kind::Straight, cards({"Jd", "Qc", "Kh", "As", "J"})},
                      HandCase{"TwoPairAndJokerFullHouse", cards({"3c", "3d", "8h", "8s", "J"}),
                               Kind::FullHouse, cards({"8h", "8s", "3c", "3d", "J"})},
                      HandCase{"NaturalFullHouse", cards({"2c", "9d", "2h", "9s", "9c"}), Kind::FullHouse,
                               cards({"9d", "9s", "9c", "2c", "2h"})},
                      HandCase{"TwoPairInGroupOrder", cards({"3c", "3d", "8h", "8s", "Kc"}), Kind::TwoPairs,
                               cards({"8h", "8s", "3c", "3d"})},
                      HandCase{"FlushWithJokerLast", cards({"2d", "J", "9d", "Kd", "5d"}), Kind::Flush,
                               cards({"2d", "9d", "Kd", "5d", "J"})},
                      HandCase{"FourAloneOfFour", cards({"7c", "7d", "7h", "7s"}), Kind::FourOfAKind,
                               cards({"7c", "7d", "7h", "7s"})},
                      HandCase{"FourNaturalsAndJokerStayFour", cards({"7c", "7d", "J", "7h", "7s"}),
                               Kind::FourOfAKind, cards({"7c", "7d", "7h", "7s", "J"})},
                      HandCase{"ThreeAndJokerAreFour", cards({"Qc", "Qd", "Qh", "2s", "J"}),
                               Kind::FourOfAKind, cards({"Qc", "Qd", "Qh", "J"})},
                      HandCase{"TwoCardsPair", cards({"9c", "9d"}), Kind::OnePair, cards({"9c", "9d"})},
                      HandCase{"FourCardsTwoPair", cards({"9c", "9d", "2h", "2s"}), Kind::TwoPairs,
                               cards({"9c", "9d", "2h", "2s"})},
                      HandCase{"PairAndJokerNeverStraight", cards({"5c", "5d", "6h", "7s", "J"}),
                               Kind::ThreeOfAKind, cards({"5c", "5d", "J"})},
                      HandCase{"Nothing", cards({"2c", "7d", "9h", "Js", "Kc"}), Kind::Nothing, Cards{}},
                      HandCase{"OneCard", cards({"Ac"}), Kind::Nothing, Cards{}},
                      HandCase{"Empty", Cards{}, Kind::Nothing, Cards{}},
                      HandCase{"JokerAlone", cards({"J"}), Kind::Nothing, Cards{}},
                      HandCase{"CardAndJokerPair", cards({"5c", "J"}), Kind::OnePair, cards({"5c", "J"})}),
    [](const ::testing::TestParamInfo<HandCase>& info) { return std::string(info.param.name); });

TEST(PokerCardConfig, TextForms) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Card{2, 10}).getDescription(), "10\u2665");
    EXPECT_EQ((Card{3, 1}).getDescription(), "A\u2660");
    EXPECT_EQ((Card{0, 12}).getDescription(), "Q\u2663");
    EXPECT_EQ((Card{1, 7}).getDescription(), "7\u2666");
    EXPECT_EQ(Card::joker().getDescription(), "JOKER");
    EXPECT_EQ((Card{9, 13}).getDescription(), "K") << "an unknown suit adds nothing";
}

using PokerCardOrdering = GameTest;

// The two kings and the two aces lie apart in the deal, so a sort that is not stable would show:
// Ad has to stay before As and Kc before Ks. The flag says whether jokers are kept.
TEST_F(PokerCardOrdering, BothOrdersAreStableAndPlaceTheJokers) {
    const PokerCardHand hand(cards({"Kc", "J", "Ad", "5h", "Ks", "2c", "As"}));
    // By number the ace counts as 1 and the joker leads.
    EXPECT_EQ(describe(hand.getCardsOrderedByNumber(true)),
              describe(cards({"J", "Ad", "As", "2c", "5h", "Kc", "Ks"})));
    EXPECT_EQ(describe(hand.getCardsOrderedByNumber(false)),
              describe(cards({"Ad", "As", "2c", "5h", "Kc", "Ks"})));
    // By value the ace ranks highest and the joker goes last. This is not the number order
    // reversed, since equal cards still keep their dealt order.
    EXPECT_EQ(describe(hand.getCardsOrderedByValue(true)),
              describe(cards({"Ad", "As", "Kc", "Ks", "5h", "2c", "J"})));
    EXPECT_EQ(describe(hand.getCardsOrderedByValue(false)),
              describe(cards({"Ad", "As", "Kc", "Ks", "5h", "2c"})));
    EXPECT_EQ(describe(hand.getCardsByNumber(13)), describe(cards({"Kc", "Ks"})));
    EXPECT_EQ(describe(hand.getCardsBySuit(PokerCardConfig::kClubs)), describe(cards({"Kc", "2c"})));
}

using PokerHandKinds = GameTest;

TEST_F(PokerHandKinds, NamesIdentsImagesAndPrizesComeFromTheTables) {
    // The table is keyed by the hands' idents. Within an entry, getPrizeSpecialCoins reads gems
    // and isPrizeReborn reads reborn.
    engine::ValueMap prize{
        {"coins", engine::Value(0)}, {"gems", engine::Value(7)}, {"reborn", engine::Value(true)}};
    // The 99 coins would show up if one pair's prize were read from the table; the lookup below
    // has to give 0.
    engine::ValueMap onePair{{"coins", engine::Value(99)}};
    engine::ValueMap poker{{"four of a kind", engine::Value(prize)},
                           {"one pair", engine::Value(onePair)},
                           {"flush", engine::Value(engine::ValueMap{{"coins", engine::Value(40)}})}};
    useParameters(engine::ValueMap{{"Poker", engine::Value(poker)}});

    EXPECT_EQ(PokerCardHand::getIdent(Kind::FullHouse), "full house");
    // 12 and -1 stand for no kind; the lookups answer with a fallback text instead of reading past
    // their tables.
    EXPECT_EQ(PokerCardHand::getIdent(static_cast<Kind>(12)), "none");
    EXPECT_EQ(PokerCardHand::getHandName(Kind::TwoPairs), "TWO PAIR");
    EXPECT_EQ(PokerCardHand::getHandName(static_cast<Kind>(-1)), "NOTHING");
    EXPECT_EQ(PokerCardHand::getHandFile(Kind::RoyalFlush), "cardLayoutRoyalFlush.png");
    EXPECT_EQ(PokerCardHand::getHandFile(Kind::Nothing), "cardLayoutOnePair.png");

    EXPECT_EQ(PokerCardHand::getPrizeSpecialCoins(Kind::FourOfAKind), 7);
    EXPECT_TRUE(PokerCardHand::isPrizeReborn(Kind::FourOfAKind));
    EXPECT_EQ(PokerCardHand::getPrizeCoins(Kind::Flush), 40);
    EXPECT_EQ(PokerCardHand::getPrizeSpecialCoins(Kind::Flush), 0) << "a missing key reads 0";
    EXPECT_FALSE(PokerCardHand::isPrizeReborn(Kind::Flush));
    EXPECT_EQ(PokerCardHand::getPrizeCoins(Kind::Straight), 0) << "a missing entry reads 0";
    EXPECT_EQ(PokerCardHand::getPrizeCoins(Kind::OnePair), 0)
        << "one pair pays the surprise, never table values";
    EXPECT_TRUE(PokerCardHand::isPrizeSurprise(Kind::OnePair));
    EXPECT_FALSE(PokerCardHand::isPrizeSurprise(Kind::TwoPairs));

    // The text is the cards in dealt order, a dash, the hand's name and a colon; with no
    // combination, nothing follows the colon.
    const PokerCardHand hand(cards({"2c", "7d", "9h", "Js", "Kc"}));
    EXPECT_EQ(hand.getDescription(), "2\u2663 7\u2666 9\u2665 J\u2660 K\u2663 - NOTHING: ");
}

} // namespace

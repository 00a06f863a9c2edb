// The poker screen: its construction, the flow of hands, chips and prizes, the dealing with
// scripted draws, the reveal's timings and the back key.
#include <deque>
#include <string>
#include <vector>

#include "career/MissionLayer.h"
#include "common/ScreenFixture.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/base/Value.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kinds/GadgetType.h"
#include "poker/PokerCardHand.h"
#include "poker/PokerLayer.h"
#include "poker/PokerLayerDelegate.h"
#include "rewards/MultiplierLayer.h"

namespace {

using Card = PokerCardConfig;
using Cards = std::vector<Card>;
using Kind = PokerCardHandType;

struct RecordingDelegate : PokerLayerDelegate {
    void didCloseCardLayout() override { ++closes; }
    int closes = 0;
};

// A draw of rand() that yields this card in getRandomCard (number draw, then suit draw).
void pushCard(std::deque<int>& draws, Card card) {
    // Inverse of getRandomCard for ordinary cards: the number draw is number - 1, and the suit
    // draw has six values per suit. The queen of hearts, {2, 12}, becomes 11 and 12, since 12 / 6
    // = 2. The joker is suit draw 24 and is not written with this helper.
    draws.push_back(card.number - 1);
    draws.push_back(card.suit * 6);
}

// Replaces the layer's random source by a queue: a test pushes draws, opens the layer, calls its
// tap handlers directly and lets time pass with advance. A layer opened with chips is in run mode,
// one opened with 0 in menu mode, where hands are paid from the profile's balance.
class PokerLayerTest : public ScreenTest {
protected:
    // Sets the prices and prizes the expectations below are built on: 200 coins for a hand from
    // the menu, 50 coins and 2 gems for a chip cashed in, 1000 coins and 3 gems for a flush.
    void SetUp() override {
        ScreenTest::SetUp();
        engine::ValueMap poker{
            {"play",
             engine::Value(engine::ValueMap{{"coins", engine::Value(200)}, {"gems", engine::Value(0)}})},
            {"cash in",
             engine::Value(engine::ValueMap{{"coins", engine::Value(50)}, {"gems", engine::Value(2)}})},
            {"two pair", engine::Value(engine::ValueMap{{"coins", engine::Value(100)}})},
            {"flush",
             engine::Value(engine::ValueMap{{"coins", engine::Value(1000)}, {"gems", engine::Value(3)}})},
            {"four of a kind",
             engine::Value(engine::ValueMap{{"gems", engine::Value(10)}, {"reborn", engine::Value(true)}})}};
        engine::ValueMap table = gameParameters();
        table["Poker"] = engine::Value(poker);
        useParameters(table);
    }
    PokerLayer* open(int chips) {
        PokerLayer* layer = PokerLayer::create(chips);
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        // The lambda reads the fixture's own queue and the delegate points to its member, so the
        // layer must not draw or close once the fixture is gone. Both are set before the layer
        // enters the scene.
        layer->setRandomSource([this] { return nextDraw(); });
        layer->delegate = &recorder;
        scene()->addChild(layer, 5, 10);
        advance(0.8); // slid in, its entry blocker gone
        return layer;
    }
    int nextDraw() {
        // Growing numbers matter here: getRandomCard draws again while a card is already on the
        // table, so one constant value could repeat the same card forever.
        if (draws.empty()) return filler++; // a sequence that keeps giving new cards
        const int d = draws.front();
        draws.pop_front();
        return d;
    }
    // The cards the next new hand brings (no assisted-deal draws: a new hand has none).
    void scriptHand(const Cards& hand) {
        // Draws are appended, so the hand comes out as written only if nothing is left in the
        // queue before it. Its cards must also differ: a repeated one would be drawn again and
        // shift the rest.
        for (const Card& c : hand)
            pushCard(draws, c);
    }
    void playHand(PokerLayer* layer) {
        layer->didTapDrawItem();
        advance(1.3);
        layer->didTapDealItem();
        // Covers the slowest case, a reveal at 1.2 s and the prize panel 0.5 s later. A losing
        // hand shows no panel, and then there is nothing to take.
        advance(2.0);
        if (layer->getPrizeContainer()->isVisible()) {
            layer->didTapGetPrize();
            step();
        }
    }
    static bool shows(const engine::Node* node) { return node && node->isVisible(); }
    static GameManager* profile() { return GameManager::getInstance(); }
    // A game count above 0 keeps the fixed first hand of a run away, so the cards come from the
    // draws.
    static void playedBefore() { profile()->_pokerGames = 1; }

    RecordingDelegate recorder;
    std::deque<int> draws;
    int filler = 0;
};

TEST_F(PokerLayerTest, BuildsTheScreenOutsideTheRightEdgeAndSlidesIn) {
    PokerLayer* layer = PokerLayer::create(3);
    ASSERT_NE(layer, nullptr);
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    EXPECT_FLOAT_EQ(layer->getPositionX(), window.width);
    const float back = engine::SpriteFrameCache::getInstance()
                           ->getSpriteFrameByName("cardBack.png")
                           ->getOriginalSize()
                           .height;
    // A held card is raised by a quarter of the card back's height; the five cards start at rest.
    EXPECT_FLOAT_EQ(layer->cardRaisedY - layer->cardRestY, 0.25f * back);
    for (engine::Node* card : layer->getCardNodes()) {
        ASSERT_NE(card, nullptr);
        EXPECT_FLOAT_EQ(card->getPositionY(), layer->cardRestY);
    }
    const float holdHeight = layer->getHoldItem(1)->getNormalImage()->getContentSize().height;
    EXPECT_FLOAT_EQ(layer->getHoldItem(5)->getContentSize().height, 5.0f * holdHeight);
    EXPECT_FALSE(shows(layer->getPrizeContainer()));

    scene()->addChild(layer, 5, 10);
    advance(0.4);
    EXPECT_NE(layer->getChildByTag(PokerLayer::kBlockerTag), nullptr) << "taps swallowed at first";
    advance(0.4);
    EXPECT_EQ(layer->getChildByTag(PokerLayer::kBlockerTag), nullptr);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 0.0f);
}

TEST_F(PokerLayerTest, RunModeShowsTheChipsAndMenuModeTheBackButtonAndPrice) {
    PokerLayer* run = open(3);
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(shows(run->getHeaderBackItem()));
    EXPECT_TRUE(shows(run->getHeaderPokerChipLabel()));
    EXPECT_EQ(run->getHeaderPokerChipLabel()->getString(), "3");
    // Three chips at 50 coins each.
    EXPECT_EQ(run->getContainerLabel(PokerLayer::kCashInCoinsLabelTag)->getString(), "150");
    EXPECT_TRUE(shows(run->getContainerChild(PokerLayer::kChipDrawSpriteTag)));
    EXPECT_FALSE(shows(run->getContainerChild(PokerLayer::kCoinDrawSpriteTag)));
    // The first screen goes before the second opens, as both are added under the same tag; run is
    // not used after this.
    run->removeFromParent();

    PokerLayer* menu = open(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(shows(menu->getHeaderBackItem()));
    EXPECT_FALSE(shows(menu->getHeaderPokerChipLabel()));
    EXPECT_TRUE(shows(menu->getDrawItem()));
    EXPECT_FALSE(shows(menu->getCashInItem()));
    EXPECT_FALSE(shows(menu->getCloseItem()));
    EXPECT_EQ(menu->getContainerLabel(PokerLayer::kCoinDrawLabelTag)->getString(), "200");
}

TEST_F(PokerLayerTest, AFreeCoinPriceShowsTheSpecialCoinPrice) {
    engine::ValueMap table = gameParameters();
    table["Poker"] = engine::Value(engine::ValueMap{
        {"play", engine::Value(engine::ValueMap{{"coins", engine::Value(0)}, {"gems", engine::Value(4)}})}});
    useParameters(table);
    PokerLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    // One label serves both currencies: with a coin price of 0 it shows the gems instead, told
    // apart by its colour.
    auto* label = layer->getContainerLabel(PokerLayer::kCoinDrawLabelTag);
    EXPECT_EQ(label->getString(), "4");
    EXPECT_EQ(label->getColor(), engine::Color3B(149, 203, 38));
}

TEST_F(PokerLayerTest, ThreeChipsArePlayedDownToZeroThenTheScreenCloses) {
    playedBefore();
    PokerLayer* layer = open(3);
    ASSERT_NE(layer, nullptr);
    for (const char* left : {"2", "1", "0"}) {
        layer->didTapDrawItem();
        // The chip is taken by the draw already, before the deal.
        EXPECT_EQ(layer->getHeaderPokerChipLabel()->getString(), left);
        EXPECT_TRUE(shows(layer->getDealItem()));
        EXPECT_FALSE(shows(layer->getDrawItem()));
        advance(1.3);
        layer->didTapDealItem();
        advance(2.0);
        if (shows(layer->getPrizeContainer())) layer->didTapGetPrize();
        step();
    }
    EXPECT_EQ(layer->numHandsPlayed, 3);
    EXPECT_EQ(layer->playedHands.size(), 3u);
    EXPECT_EQ(profile()->_pokerGames, 4);
    EXPECT_TRUE(shows(layer->getCloseItem()));
    EXPECT_FALSE(shows(layer->getDrawItem()));
    EXPECT_FALSE(shows(layer->getCashInItem()));

    // The layer leaves its parent when the slide-out ends; this reference keeps it alive for the
    // getParent check.
    engine::RefPtr<PokerLayer> keep(layer);
    layer->didTapBackItem();
    layer->didTapBackItem(); // a second tap while it slides out
    advance(0.6);
    // At 0.6 s it is still sliding; by 0.8 s the delegate has been told, once despite the two
    // taps.
    EXPECT_EQ(recorder.closes, 0);
    advance(0.2);
    EXPECT_EQ(recorder.closes, 1);
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(PokerLayerTest, CashingInAfterTheFirstHandPaysTheTwoChipsLeft) {
    playedBefore();
    PokerLayer* layer = open(3);
    ASSERT_NE(layer, nullptr);
    playHand(layer);
    // Read after the hand, which may itself have paid a prize.
    const int coins = profile()->_money, gems = profile()->_specialCoins;
    const int cashedIn = profile()->_pokerChipsCashedIn;
    layer->didTapCashInItem();
    EXPECT_EQ(profile()->_money, coins + 2 * 50);
    EXPECT_EQ(profile()->_specialCoins, gems + 2 * 2) << "credited though only coins show";
    EXPECT_EQ(profile()->_pokerChipsCashedIn, cashedIn + 2);
    EXPECT_EQ(layer->chips, 0);
    EXPECT_TRUE(shows(layer->getCloseItem()));
    layer->didTapCashInItem();
    EXPECT_EQ(profile()->_money, coins + 2 * 50) << "nothing left to cash in";
}

TEST_F(PokerLayerTest, PaidHandsNeedTheBalanceAndAFreePriceNeedsNone) {
    playedBefore();
    PokerLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    // One coin below the price of 200: the tap must change neither the balance nor the table.
    profile()->_money = 199;
    layer->didTapDrawItem();
    EXPECT_FALSE(layer->isHolding) << "short of the price";
    EXPECT_EQ(profile()->_money, 199);
    EXPECT_TRUE(layer->tableCards.empty());

    profile()->_money = 250;
    const int spent = profile()->_moneySpent;
    layer->didTapDrawItem();
    EXPECT_TRUE(layer->isHolding);
    EXPECT_EQ(profile()->_money, 50);
    EXPECT_EQ(profile()->_moneySpent, spent + 200);
    layer->removeFromParent();

    engine::ValueMap table = gameParameters();
    // An empty Poker entry makes both prices read 0, and a zero balance is then enough.
    table["Poker"] = engine::Value(engine::ValueMap{});
    useParameters(table);
    profile()->_money = profile()->_specialCoins = 0;
    PokerLayer* free = open(0);
    ASSERT_NE(free, nullptr);
    free->didTapDrawItem();
    EXPECT_TRUE(free->isHolding) << "no price, no balance check";
}

TEST_F(PokerLayerTest, TheFixedFirstHandOnlyAtTheFirstGameOfARun) {
    ASSERT_EQ(profile()->_pokerGames, 0);
    PokerLayer* menu = open(0);
    ASSERT_NE(menu, nullptr);
    profile()->_money = 1000;
    // The scripted cards make the menu's hand recognisable. It is drawn but not dealt on, so the
    // game count is still 0 when the run opens.
    scriptHand({Card{0, 2}, Card{1, 3}, Card{2, 4}, Card{3, 6}, Card{0, 9}});
    menu->didTapDrawItem();
    EXPECT_EQ(menu->tableCards, (Cards{Card{0, 2}, Card{1, 3}, Card{2, 4}, Card{3, 6}, Card{0, 9}}))
        << "from the menu, the first hand is random";
    menu->removeFromParent();

    PokerLayer* run = open(2);
    ASSERT_NE(run, nullptr);
    run->didTapDrawItem();
    const Cards fixed{Card{0, 7}, Card{1, 5}, Card{1, 1}, Card{0, 1}, Card{3, 11}};
    EXPECT_EQ(run->tableCards, fixed);
    advance(1.3);
    // The hand is 7c 5d Ad Ac Js, with the aces at indexes 2 and 3. getCard counts from 1, so
    // getCard(3) below is the first ace.
    EXPECT_EQ(run->holdCard, (std::array<bool, 5>{false, false, true, true, false})) << "the aces held";
    EXPECT_FLOAT_EQ(run->getCard(3)->getPositionY(), run->cardRaisedY);
    run->didTapDealItem();
    advance(2.0);
    if (shows(run->getPrizeContainer())) run->didTapGetPrize();
    step();
    run->didTapDrawItem();
    EXPECT_NE(run->tableCards, fixed) << "once played, never again";
}

TEST_F(PokerLayerTest, RandomCardsNeverRepeatTheTableNorBringASecondJoker) {
    profile()->_gadget1 = static_cast<int>(GadgetType::Joker);
    PokerLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(profile()->isGadgetEnabled(GadgetType::Joker));
    layer->tableCards = {Card::joker(), Card{0, 5}, Card{1, 5}, Card{2, 5}, Card{3, 5}};
    // A joker draw (24 of 25) is taken modulo 24 while a joker lies there: clubs' ace instead.
    draws = {0, 24};
    EXPECT_EQ(layer->getRandomCard(), (Card{0, 1}));
    // A table card is drawn again until a new one comes.
    draws = {4, 0, 4, 6, 6, 18};
    // 4 and 0 give the five of clubs, 4 and 6 the five of diamonds, both on the table; 6 and 18
    // give number 7 and suit 18 / 6 = 3, spades.
    EXPECT_EQ(layer->getRandomCard(), (Card{3, 7}));
    layer->tableCards = {Card{0, 5}};
    draws = {0, 24};
    // Without a joker on the table the suit draw is again out of 25, and its last value, 24, is
    // the joker; the number draw before it is used up but has no effect.
    EXPECT_EQ(layer->getRandomCard(), Card::joker()) << "one joker in 25 with the gadget";
}

// One deal: the table and the held places are forced onto the layer, and expected is the table
// right after the deal. Held cards keep their places; new ones fill the free places from left to
// right.
struct AssistCase {
    const char* name;
    Cards table;
    std::array<bool, 5> held;
    std::vector<int> draws; // the assisted deal's draws after its 1-in-4 draw
    Cards expected;
};

class PokerAssistedDealTest : public PokerLayerTest, public ::testing::WithParamInterface<AssistCase> {};

// Draws a hand the normal way first, so that the layer is in its holding state, then overwrites
// cards and holds. Run mode and no joker gadget are both needed for the assisted deal.
TEST_P(PokerAssistedDealTest, PlansTheMissingCards) {
    const AssistCase& c = GetParam();
    playedBefore();
    PokerLayer* layer = open(2);
    ASSERT_NE(layer, nullptr);
    layer->didTapDrawItem();
    advance(1.3);
    layer->tableCards = c.table;
    layer->holdCard = c.held;
    // assign also drops what is left in the queue; the 0 then passes the 1 in 4 chance.
    draws.assign({0}); // the 1 in 4
    draws.insert(draws.end(), c.draws.begin(), c.draws.end());
    // These cards run down from the king of spades, so a deal that does not assist is recognised
    // by Card{3, 13}.
    for (int i = 0; i < 10; ++i) // the normal replacement, should the deal not assist
        pushCard(draws, Card{3, 13 - i});
    layer->didTapDealItem();
    EXPECT_EQ(layer->tableCards, c.expected);
}

const Card kQc{0, 12}, kQd{1, 12}, kQh{2, 12}, kQs{3, 12}, k2c{0, 2}, k2h{2, 2}, k7s{3, 7}, k9d{1, 9};

// The first number in a draws list chooses the plan, and it is used up even when the held cards
// fit none: otherwise the 0 of PairAndTwoOthersNormal would be read as part of the next card.
// Later numbers name suits, where a suit already held is drawn again. In TwoPairFullHouse 9
// selects the full house and 2 the pair of twos; 0 and 2 are the clubs and hearts already there,
// so 1 gives the two of diamonds.
INSTANTIATE_TEST_SUITE_P(Cases, PokerAssistedDealTest,
                         ::testing::Values(
                             // A pair and one card: four of a kind is the pair's missing suits, lower first.
                             AssistCase{"PairPlusOneFour",
                                        {kQc, k7s, kQh, k2c, k9d},
                                        {true, true, true, false, false},
                                        {2},
                                        {kQc, k7s, kQh, kQd, kQs}},
                             // A pair and one card, full house: two more of the odd card in new suits.
                             AssistCase{"PairPlusOneFullHouse",
                                        {kQc, k7s, kQh, k2c, k9d},
                                        {true, true, true, false, false},
                                        {5, 3, 3, 0, 1},
                                        {kQc, k7s, kQh, Card{0, 7}, Card{1, 7}}},
                             // Three of a kind and a kicker: only the four case helps.
                             AssistCase{"TripsKickerFour",
                                        {kQc, kQd, kQh, k2c, k9d},
                                        {true, true, true, true, false},
                                        {1},
                                        {kQc, kQd, kQh, k2c, kQs}},
                             AssistCase{"TripsKickerOtherwiseNormal",
                                        {kQc, kQd, kQh, k2c, k9d},
                                        {true, true, true, true, false},
                                        {7},
                                        {kQc, kQd, kQh, k2c, Card{3, 13}}},
                             // Two pair: a third of one of them, in a suit not held.
                             AssistCase{"TwoPairFullHouse",
                                        {kQc, kQd, k2c, k2h, k9d},
                                        {true, true, true, true, false},
                                        {9, 2, 0, 2, 1},
                                        {kQc, kQd, k2c, k2h, Card{1, 2}}},
                             // A pair with two other cards: never assisted.
                             AssistCase{"PairAndTwoOthersNormal",
                                        {kQc, kQd, k2c, k7s, k9d},
                                        {true, true, true, true, false},
                                        {0},
                                        {kQc, kQd, k2c, k7s, Card{3, 13}}}),
                         [](const ::testing::TestParamInfo<AssistCase>& info) {
                             return std::string(info.param.name);
                         });

// The two conditions are tried apart: first the menu without the gadget, then a run with it. The
// queue holds card draws alone, so a 1 in 4 draw would swallow a number and shift the result away
// from king, queen and jack of spades.
TEST_F(PokerLayerTest, TheAssistedDealNeverRunsInMenuModeOrWithTheJoker) {
    playedBefore();
    for (bool joker : {false, true}) {
        profile()->_gadget1 = joker ? static_cast<int>(GadgetType::Joker) : 0;
        PokerLayer* layer = open(joker ? 2 : 0);
        ASSERT_NE(layer, nullptr);
        profile()->_money = 1000;
        layer->didTapDrawItem();
        advance(1.3);
        layer->tableCards = {kQc, kQd, k2c, k7s, k9d};
        layer->holdCard = {true, true, false, false, false};
        draws.clear();
        for (int i = 0; i < 3; ++i)
            pushCard(draws, Card{3, 13 - i});
        layer->didTapDealItem();
        EXPECT_EQ(layer->tableCards, (Cards{kQc, kQd, Card{3, 13}, Card{3, 12}, Card{3, 11}})) << joker;
        layer->removeFromParent();
    }
}

TEST_F(PokerLayerTest, TheRevealComesAfterTheTurnsBehindABlocker) {
    playedBefore();
    PokerLayer* layer = open(3);
    ASSERT_NE(layer, nullptr);
    // The reveal time grows with the cards that turn: 0.7 s plus 0.1 s for each. Three held leave
    // two turning, 0.9 s; five held leave none, 0.7 s; the opening five take 1.2 s.
    struct Timing {
        int held;
        double reveal;
    };
    layer->didTapDrawItem(); // five cards turn: revealed at 1.2 s
    advance(1.15);
    EXPECT_TRUE(layer->isRevealPending());
    EXPECT_NE(layer->getChildByTag(PokerLayer::kBlockerTag), nullptr);
    advance(0.1);
    EXPECT_FALSE(layer->isRevealPending());
    for (const Timing t : {Timing{3, 0.9}, Timing{5, 0.7}}) {
        // The first round goes on with the hand drawn above; the second needs a new one.
        if (!layer->isHolding) {
            layer->didTapDrawItem();
            advance(1.3);
        }
        for (int i = 0; i < 5; ++i)
            layer->holdCard[static_cast<size_t>(i)] = i < t.held;
        layer->didTapDealItem();
        advance(t.reveal - 0.05);
        EXPECT_TRUE(layer->isRevealPending()) << t.held;
        advance(0.1);
        EXPECT_FALSE(layer->isRevealPending()) << t.held;
        advance(1.5);
        if (shows(layer->getPrizeContainer())) layer->didTapGetPrize();
        step();
    }
}

TEST_F(PokerLayerTest, AFinalHandOfNothingStillCounts) {
    playedBefore();
    PokerLayer* layer = open(1);
    ASSERT_NE(layer, nullptr);
    // 2c 4d 6h 9s Qc has no pair, no straight and mixed suits.
    scriptHand({Card{0, 2}, Card{1, 4}, Card{2, 6}, Card{3, 9}, Card{0, 12}});
    layer->didTapDrawItem();
    advance(1.3);
    // With all five held the deal replaces nothing, so the scripted hand is the one evaluated.
    layer->holdCard.fill(true);
    layer->didTapDealItem();
    advance(2.0);
    EXPECT_EQ(layer->getHandLabel()->getString(), "NOTHING");
    EXPECT_FALSE(shows(layer->getPrizeContainer()));
    EXPECT_EQ(layer->playedHands, std::vector<Kind>{Kind::Nothing});
    EXPECT_EQ(profile()->_pokerGames, 2);
}

TEST_F(PokerLayerTest, APrizeWithCoinsAndSpecialCoinsCreditsBoth) {
    playedBefore();
    PokerLayer* layer = open(1);
    ASSERT_NE(layer, nullptr);
    scriptHand({Card{1, 2}, Card{1, 4}, Card{1, 6}, Card{1, 9}, Card{1, 12}}); // a flush
    layer->didTapDrawItem();
    advance(1.3);
    layer->holdCard.fill(true);
    layer->didTapDealItem();
    // No card turns, so the reveal is at 0.7 s and the panel at 1.2 s; the checks fall at 1.1 s
    // and 1.3 s.
    advance(0.7 + 0.4);
    EXPECT_FALSE(shows(layer->getPrizeContainer())) << "the panel comes 0.5 s after the reveal";
    advance(0.2);
    ASSERT_TRUE(shows(layer->getPrizeContainer()));
    EXPECT_EQ(layer->getPrizeLabel(PokerLayer::kPrizeLabelTag)->getString(), "1,000 COINS");
    EXPECT_FALSE(shows(layer->getPrizeChild(PokerLayer::kPrizeHeartLabelTag))) << "no run: no second chance";
    // Read with the panel already open: the credit comes when the prize is taken, not when it is
    // shown. The label names the coins alone, yet the 3 gems are paid too.
    const int coins = profile()->_money, gems = profile()->_specialCoins;
    advance(0.5);
    layer->didTapAndroidBackButton(); // the back key takes the prize
    EXPECT_EQ(profile()->_money, coins + 1000);
    EXPECT_EQ(profile()->_specialCoins, gems + 3);
    EXPECT_FALSE(shows(layer->getPrizeContainer()));
    EXPECT_TRUE(shows(layer->getCloseItem()));
}

// The back key at each moment of the screen: what it may do and what it must not.
TEST_F(PokerLayerTest, TheBackKeyWaitsForBlockersRevealsAndTheExit) {
    playedBefore();
    PokerLayer* layer = open(2);
    ASSERT_NE(layer, nullptr);
    // The last key press comes after the layer has left the scene, so the test must own a
    // reference for that call to be valid.
    engine::RefPtr<PokerLayer> keep(layer);

    // During a reveal: nothing, so the final hand is counted and paid.
    layer->didTapDrawItem();
    advance(1.3);
    scriptHand({Card{1, 2}, Card{1, 4}, Card{1, 6}, Card{1, 9}, Card{1, 12}});
    layer->tableCards = {Card{1, 2}, Card{1, 4}, Card{1, 6}, Card{1, 9}, Card{1, 12}};
    // Holding the forced flush of diamonds whole fixes the timing: reveal at 0.7 s, panel at 1.2
    // s.
    layer->holdCard.fill(true);
    layer->didTapDealItem();
    advance(0.3);
    layer->didTapAndroidBackButton();
    EXPECT_FALSE(layer->isExiting());
    EXPECT_EQ(layer->chips, 1) << "no cash-in in the middle of a reveal";
    // Between the reveal and the panel: nothing, the prize is not lost.
    advance(0.5);
    // At 0.8 s the hand is revealed and counted but the panel is not up yet, so a key press here
    // must not cash in the remaining chip.
    EXPECT_EQ(layer->playedHands.size(), 1u);
    layer->didTapAndroidBackButton();
    EXPECT_EQ(layer->chips, 1);
    advance(1.0);
    ASSERT_TRUE(shows(layer->getPrizeContainer()));
    const int coins = profile()->_money;
    layer->didTapAndroidBackButton();
    EXPECT_EQ(profile()->_money, coins + 1000) << "the prize taken";
    // Idle with chips: the cash-in.
    layer->didTapAndroidBackButton();
    EXPECT_EQ(layer->chips, 0);
    // Then the close, once, however often the key comes during the slide-out.
    layer->didTapAndroidBackButton();
    EXPECT_TRUE(layer->isExiting());
    advance(0.3);
    layer->didTapAndroidBackButton();
    advance(0.6);
    layer->didTapAndroidBackButton();
    // Presses at 0, 0.3 and 0.9 s, the last one after the slide-out, give a single close.
    EXPECT_EQ(recorder.closes, 1);
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(PokerLayerTest, AHandInARunIgnoresTheBackKeyAndTheMenuClosesWhileHolding) {
    playedBefore();
    PokerLayer* run = open(1);
    ASSERT_NE(run, nullptr);
    run->didTapDrawItem();
    advance(1.3);
    // The hand is drawn but not dealt. In a run the key is ignored at this point, while in the
    // menu the same moment leaves the screen and gives up the price paid.
    run->didTapAndroidBackButton();
    EXPECT_FALSE(run->isExiting());
    run->removeFromParent();

    profile()->_money = 1000;
    PokerLayer* menu = open(0);
    ASSERT_NE(menu, nullptr);
    menu->didTapDrawItem();
    advance(1.3);
    menu->didTapAndroidBackButton();
    EXPECT_TRUE(menu->isExiting()) << "the paid hand is given up";
}

TEST_F(PokerLayerTest, HoldingACardRaisesItAndLettingGoLowersIt) {
    playedBefore();
    PokerLayer* layer = open(1);
    ASSERT_NE(layer, nullptr);
    scriptHand({Card{0, 2}, Card{1, 4}, Card{2, 6}, Card{3, 9}, Card{0, 12}});
    layer->didTapDrawItem();
    advance(1.3);
    // Hold items and cards count from 1, holdCard from 0: item 2 belongs to holdCard[1].
    engine::MenuItemSprite* hold = layer->getHoldItem(2);
    layer->didTapHoldCardItem(hold);
    advance(0.15);
    EXPECT_TRUE(layer->holdCard[1]);
    EXPECT_FLOAT_EQ(layer->getCard(2)->getPositionY(), layer->cardRaisedY);
    auto* image = dynamic_cast<engine::Sprite*>(hold->getNormalImage());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                           "cardLayoutHoldButtonSelected.png"));
    layer->didTapHoldCardItem(hold);
    advance(0.15);
    EXPECT_FALSE(layer->holdCard[1]);
    EXPECT_FLOAT_EQ(layer->getCard(2)->getPositionY(), layer->cardRestY);
}

TEST_F(PokerLayerTest, TheFacesShowTheirNumberSuitAndColour) {
    PokerLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    // Gives null for a node that is no sprite, so a wrong child type fails the comparison instead
    // of crashing.
    auto frameOf = [](const engine::Node* node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite ? sprite->getSpriteFrame() : nullptr;
    };
    auto* cache = engine::SpriteFrameCache::getInstance();
    engine::RefPtr<engine::Node> heart(layer->createFrontNode(Card{2, 10}));
    // The test stops here on a wrong count, because child 1 is read next. The three children are
    // face, number and suit; the number is red for hearts and black for the king of spades below.
    ASSERT_EQ(heart->getChildrenCount(), 3u);
    EXPECT_EQ(frameOf(heart->getChildren().at(1)), cache->getSpriteFrameByName("cardNumber10.png"));
    EXPECT_EQ(heart->getChildren().at(1)->getColor(), engine::Color3B(231, 29, 6));
    engine::RefPtr<engine::Node> king(layer->createFrontNode(Card{3, 13}));
    ASSERT_EQ(king->getChildrenCount(), 4u) << "face, number, picture, suit";
    EXPECT_EQ(king->getChildren().at(1)->getColor(), engine::Color3B::BLACK);
    engine::RefPtr<engine::Node> joker(layer->createFrontNode(Card::joker()));
    ASSERT_EQ(joker->getChildrenCount(), 2u) << "no number for a joker";
    EXPECT_EQ(frameOf(joker->getChildren().at(1)), cache->getSpriteFrameByName("cardJoker.png"));
}

TEST_F(PokerLayerTest, TheHeadersPanelsOpenTheirPopUpsOverTheScreen) {
    PokerLayer* layer = open(0);
    ASSERT_NE(layer, nullptr);
    layer->didTapMissionsButton();
    layer->didTapMultiplierButton();
    int missions = 0, multiplier = 0;
    for (engine::Node* child : layer->getChildren()) {
        // A pop-up adds 1 only when it is a direct child at kPopUpZ, so a total of 1 means it
        // opened once and at the right depth. No time has to pass between tap and check.
        if (dynamic_cast<MissionLayer*>(child)) missions += child->getLocalZOrder() == PokerLayer::kPopUpZ;
        if (dynamic_cast<MultiplierLayer*>(child))
            multiplier += child->getLocalZOrder() == PokerLayer::kPopUpZ;
    }
    EXPECT_EQ(missions, 1);
    EXPECT_EQ(multiplier, 1);
}

} // namespace

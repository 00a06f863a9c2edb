// The card missions: the chip families on real run states, the construction of every card
// mission, and the poker game's news (a finished hand, chips cashed in, a hand paid without
// chips).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CareerFixture.h"
#include "career/Mission.h"
#include "engine/platform/SettingsStore.h"
#include "kinds/PokerCardHandType.h"
#include "play/GameState.h"
#include "poker/PokerCardConfig.h"
#include "poker/PokerCardHand.h"

namespace {

using Hand = PokerCardHandType;
using Cards = std::vector<PokerCardConfig>;

constexpr int kClubs = PokerCardConfig::kClubs;
constexpr int kDiamonds = PokerCardConfig::kDiamonds;
constexpr int kHearts = PokerCardConfig::kHearts;
constexpr int kSpades = PokerCardConfig::kSpades;
constexpr int kJoker = PokerCardConfig::kJoker;

// A card is a suit and a number, the ace being 1. The hand type goes to updateWithCards as an
// argument of its own, so a test may pair these aces with Hand::Nothing to play a losing hand.
const Cards kThreeAces = {{kClubs, 1}, {kHearts, 1}, {kSpades, 1}, {kDiamonds, 7}, {kClubs, 9}};
// Two cards of each colour, so that the joker decides: if it counted as red or as black, that
// colour would reach three and one of the two missions would be accomplished.
const Cards kTwoRedTwoBlackAndAJoker = {
    {kHearts, 2}, {kDiamonds, 5}, {kClubs, 8}, {kSpades, 11}, {kJoker, 0}};
// Exactly three red cards, one black and the joker, which is the smallest hand that meets "at
// least three". kThreeBlack mirrors it.
const Cards kThreeRed = {{kHearts, 2}, {kDiamonds, 5}, {kHearts, 8}, {kSpades, 11}, {kJoker, 0}};
const Cards kThreeBlack = {{kClubs, 2}, {kSpades, 5}, {kClubs, 8}, {kHearts, 11}, {kJoker, 0}};
const Cards kNoCards = {};

class CardMissionsTest : public FamilyTest {
protected:
    // Reads the progress from the settings store and not from the mission object, so a test sees
    // what was really written under a key such as "Mission20033Aux".
    static int stored(int id) { return engine::SettingsStore::getInstance()->getInt(auxKey(id)); }
};

TEST_F(CardMissionsTest, ChipFamiliesCountTheRunsChips) {
    Mission* one = fresh(20021);
    EXPECT_EQ(one->getBaseText(), "Collect 1 poker chip in one game");
    Mission* two = fresh(20022);
    EXPECT_EQ(two->getBaseText(), "Collect 2 poker chips in one game");
    GameState run(1);
    run.pokerChips = 1;
    pass(two, run, Pass::Play);
    EXPECT_EQ(two->getText(), "Collect 2 poker chips in one game (1 left)");
    // The run ends one chip short. The count is for one game, so the "(1 left)" suffix goes and
    // the text is the base text again.
    pass(two, run, Pass::EndOfRun);
    EXPECT_EQ(two->getText(), two->getBaseText());
    run.pokerChips = 2;
    pass(two, run, Pass::Play);
    EXPECT_TRUE(two->isAccomplished());
}

TEST_F(CardMissionsTest, ChipsAccumulateOverRunsAndTheStoreStaysOnceAccomplished) {
    // The stored total has to be there before fresh() builds the mission, because startValue is
    // read at that moment.
    engine::SettingsStore::getInstance()->setInt(auxKey(20029), 10); // 12 in all
    Mission* mission = fresh(20029);
    EXPECT_EQ(mission->startValue, 10);
    EXPECT_EQ(mission->getText(), "Collect 12 poker chips in total (2 left)");
    GameState run(1);
    pass(mission, run, Pass::SceneLoad);
    run.pokerChips = 1;
    // The chips of the run are added to the stored start: 10 + 1 of 12 leaves 1, and the second
    // chip below reaches 12.
    pass(mission, run, Pass::Play);
    EXPECT_EQ(mission->left, 1);
    run.pokerChips = 2;
    pass(mission, run, Pass::Play);
    EXPECT_TRUE(mission->isAccomplished());
    // More chips after the goal must not be added to the store. The end-of-run pass could write 15
    // here, but the mission is already accomplished and the 10 stays.
    run.pokerChips = 5;
    pass(mission, run, Pass::EndOfRun);
    EXPECT_EQ(stored(20029), 10);
}

TEST_F(CardMissionsTest, EveryCardMissionBuildsWithItsIconTextAndTarget) {
    // What a freshly built mission should hold. In this table the condition is set just for the
    // three chip missions, which are checked against the run state; the others wait for news of a
    // poker hand. A number in the text need not be in intTarget: "Win three poker prizes after one
    // game" has 0.
    struct Row {
        int id;
        const char* text;
        int intTarget;
        bool hasCondition;
    };
    const Row rows[] = {
        {20000, "Get a pair at poker", 0, false},
        {20006, "Get two pair at poker", 0, false},
        {20007, "Get three of a kind at poker", 0, false},
        {20009, "Get a flush at poker", 0, false},
        {20021, "Collect 1 poker chip in one game", 1, true},
        {20022, "Collect 2 poker chips in one game", 2, true},
        {20024, "Play a poker hand without chips", 0, false},
        {20025, "Get a poker hand with at least three red cards", 0, false},
        {20026, "Get a poker hand with at least three black cards", 0, false},
        {20029, "Collect 12 poker chips in total", 12, true},
        {20032, "Play 5 poker hands after one game", 5, false},
        {20033, "Win 10 poker prizes in total", 10, false},
        {20034, "Win a poker prize", 0, false},
        {20035, "Win three poker prizes after one game", 0, false},
    };
    for (const Row& row : rows) {
        // fresh() destroys the missions built before, so this pointer is good for one turn of the
        // loop.
        const Mission* mission = fresh(row.id);
        EXPECT_EQ(mission->iconKind, 3) << row.id;
        EXPECT_EQ(mission->getBaseText(), row.text) << row.id;
        EXPECT_EQ(mission->intTarget, row.intTarget) << row.id;
        EXPECT_EQ(static_cast<bool>(mission->condition), row.hasCondition) << row.id;
        EXPECT_EQ(mission->startValue, 0) << row.id;
    }
}

TEST_F(CardMissionsTest, ThePrizeCountIsStoredAfterEachWinningHand) {
    engine::SettingsStore::getInstance()->setInt(auxKey(20033), 4);
    Mission* mission = fresh(20033);
    // The remaining count comes from the store, 10 - 4 = 6, although startValue stays 0. The chip
    // total of 20029 differs: it shows its stored value in startValue.
    EXPECT_EQ(mission->getText(), "Win 10 poker prizes in total (6 left)");
    EXPECT_EQ(mission->startValue, 0);

    engine::SettingsStore::getInstance()->setInt(auxKey(20033), 8);
    // Built again because the object from above was made while the store held 4.
    mission = fresh(20033);
    mission->updateWithCards(kThreeAces, PokerCardHand(Hand::Nothing), 4, 3);
    EXPECT_EQ(stored(20033), 8) << "a losing hand changes nothing";
    EXPECT_EQ(mission->getText(), "Win 10 poker prizes in total (2 left)");
    mission->updateWithCards(kThreeAces, PokerCardHand(Hand::ThreeOfAKind), 1, 1);
    EXPECT_EQ(stored(20033), 9);
    EXPECT_EQ(mission->getText(), "Win 10 poker prizes in total (1 left)");
    EXPECT_FALSE(mission->isAccomplished());
    // The count goes up by one for each winning hand, whatever the hands-won argument says: with 2
    // passed here, 9 becomes 10 and not 11.
    mission->updateWithCards(kThreeAces, PokerCardHand(Hand::OnePair), 2, 2);
    EXPECT_EQ(stored(20033), 10);
    EXPECT_TRUE(mission->isAccomplished());
    EXPECT_EQ(mission->getText(), mission->getBaseText());

    restart(); // the count is in the file
    EXPECT_EQ(engine::SettingsStore::getInstance()->getInt(auxKey(20033)), 10);
}

TEST_F(CardMissionsTest, EachPokerMissionIsAccomplishedByItsOwnHandOnly) {
    // One hand reported to one mission. The two counts are those of the current poker game:
    // handsPlayed decides 20032, which needs 5, and winningHands decides 20035, which needs 3. The
    // colour missions look at the cards, and the pair, three of a kind and flush missions at the
    // hand type.
    struct Case {
        const char* what;
        int id;
        const Cards& cards;
        Hand hand;
        int handsPlayed;
        int winningHands;
        bool accomplished;
    };
    // Hand types must match exactly, so a better hand does not stand in for a lesser one: two
    // pairs fail the one-pair mission and a straight flush fails the flush. The last rows send a
    // royal flush with high counts to missions that must ignore it.
    const Case cases[] = {
        {"one pair", 20000, kNoCards, Hand::OnePair, 1, 1, true},
        {"two pair is not one pair", 20000, kNoCards, Hand::TwoPairs, 1, 1, false},
        {"two pair", 20006, kNoCards, Hand::TwoPairs, 1, 1, true},
        {"three aces", 20007, kThreeAces, Hand::ThreeOfAKind, 1, 1, true},
        {"a full house is not three of a kind", 20007, kNoCards, Hand::FullHouse, 1, 1, false},
        {"a flush", 20009, kNoCards, Hand::Flush, 1, 1, true},
        {"a straight flush is not a flush", 20009, kNoCards, Hand::StraightFlush, 1, 1, false},
        {"two red, two black and a joker: not red", 20025, kTwoRedTwoBlackAndAJoker, Hand::Nothing, 1, 0,
         false},
        {"two red, two black and a joker: not black", 20026, kTwoRedTwoBlackAndAJoker, Hand::Nothing, 1, 0,
         false},
        {"three red", 20025, kThreeRed, Hand::Nothing, 1, 0, true},
        {"three red are not black", 20026, kThreeRed, Hand::Nothing, 1, 0, false},
        {"three black", 20026, kThreeBlack, Hand::Nothing, 1, 0, true},
        {"no cards: no colour", 20025, kNoCards, Hand::Nothing, 1, 0, false},
        {"the fourth hand", 20032, kNoCards, Hand::Nothing, 4, 0, false},
        {"the fifth hand", 20032, kNoCards, Hand::Nothing, 5, 0, true},
        {"a winning hand", 20034, kNoCards, Hand::OnePair, 1, 1, true},
        {"a losing hand", 20034, kThreeAces, Hand::Nothing, 1, 0, false},
        {"the second winning hand", 20035, kNoCards, Hand::OnePair, 5, 2, false},
        {"the third winning hand, not in a row", 20035, kNoCards, Hand::Flush, 5, 3, true},
        {"a hand is not paid without chips", 20024, kNoCards, Hand::RoyalFlush, 9, 9, false},
        {"a run mission hears nothing", 10150, kNoCards, Hand::RoyalFlush, 9, 9, false},
        {"nor does a chip mission", 20022, kNoCards, Hand::RoyalFlush, 9, 9, false},
    };
    for (const Case& c : cases) {
        // Several rows share an id, and an accomplished mission leaves its flag in the store.
        // Without this reset the row after "one pair" would find 20000 already accomplished.
        SDCloudUserDefaults::setBoolForKey(false, accomplishedKey(c.id));
        Mission* mission = fresh(c.id);
        mission->updateWithCards(c.cards, PokerCardHand(c.hand), c.handsPlayed, c.winningHands);
        // Cashing in follows every hand, so a row that expects false also shows that this news
        // does not accomplish the mission.
        mission->updateBecauseCashInPokerChips();
        EXPECT_EQ(mission->isAccomplished(), c.accomplished) << c.what;
    }
}

TEST_F(CardMissionsTest, AHandPaidWithoutChipsAccomplishesItsMissionOnceAndPostsIt) {
    int posted = 0;
    // Another mission's post would add 100, so the final count of 1 proves both that 20024 was
    // posted once and that nothing else was.
    listenForAccomplished([&](Mission* mission) { posted += mission->id == 20024 ? 1 : 100; });
    Mission* other = fresh(20034);
    other->updateBecauseDidPlayWithoutPokerChips();
    EXPECT_FALSE(other->isAccomplished());
    Mission* mission = Mission::getMission(20024, 1, 2);
    mission->updateBecauseDidPlayWithoutPokerChips();
    // The repeat must change nothing: a second post would bring the count to 2.
    mission->updateBecauseDidPlayWithoutPokerChips();
    EXPECT_TRUE(mission->isAccomplished());
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(accomplishedKey(20024)));
    EXPECT_EQ(posted, 1);
}

} // namespace

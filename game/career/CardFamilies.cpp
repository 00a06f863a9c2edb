// The card missions: the chip families, checked against the run like every other family, and
// the poker families, checked after each hand of the end-of-run poker game.
#include <algorithm>
#include <climits>

#include "career/Mission.h"
#include "career/MissionFamily.h"
#include "engine/platform/SettingsStore.h"
#include "kinds/PokerCardHandType.h"
#include "play/GameState.h"

namespace {

using namespace mission_rules;
using Arg = MissionTextArg;
using Field = MissionTargetField;
using Guard = MissionGuard;
using Hand = PokerCardHandType;

// --- Chips collected in runs ---

void chipsInARun(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.pokerChips);
}

double runChips(const GameState& run) {
    return run.pokerChips;
}

// --- Hands of the poker game ---

void handIs(Mission& mission, const PokerHandResult& result, Hand wanted) {
    if (result.hand.getHand() == wanted) mission.didAccomplish();
}

void onePair(Mission& mission, const PokerHandResult& result) {
    handIs(mission, result, Hand::OnePair);
}

void twoPairs(Mission& mission, const PokerHandResult& result) {
    handIs(mission, result, Hand::TwoPairs);
}

void threeOfAKind(Mission& mission, const PokerHandResult& result) {
    handIs(mission, result, Hand::ThreeOfAKind);
}

void flush(Mission& mission, const PokerHandResult& result) {
    handIs(mission, result, Hand::Flush);
}

constexpr int kColourCards = 3; // cards of one colour that the colour missions ask for

void redCards(Mission& mission, const PokerHandResult& result) {
    if (std::count_if(result.cards.begin(), result.cards.end(),
                      [](const PokerCardConfig& card) { return card.isRed(); }) >= kColourCards)
        mission.didAccomplish();
}

void blackCards(Mission& mission, const PokerHandResult& result) {
    if (std::count_if(result.cards.begin(), result.cards.end(),
                      [](const PokerCardConfig& card) { return card.isBlack(); }) >= kColourCards)
        mission.didAccomplish();
}

void handsInOneGame(Mission& mission, const PokerHandResult& result) {
    if (result.handsPlayed >= mission.intTarget) mission.didAccomplish();
}

void oneWinningHand(Mission& mission, const PokerHandResult& result) {
    if (result.hand.isWinning()) mission.didAccomplish();
}

constexpr int kWinningHandsInOneGame = 3;

// The third winning hand of one poker game, whether or not the winning hands follow each other.
void winningHandsInOneGame(Mission& mission, const PokerHandResult& result) {
    if (result.winningHands >= kWinningHandsInOneGame) mission.didAccomplish();
}

// The prizes won over every poker game, counted in the store under the mission's aux key (a
// negative count, from a damaged file, counts as none).
int storedPrizes(const Mission& mission) {
    return std::max(engine::SettingsStore::getInstance()->getInt(mission.auxKey), 0);
}

// Each winning hand adds one to the stored count; the text shows what remains after it.
void prizesOverGames(Mission& mission, const PokerHandResult& result) {
    if (!result.hand.isWinning()) return;
    const int before = storedPrizes(mission);
    engine::SettingsStore::getInstance()->setInt(mission.auxKey, before == INT_MAX ? before : before + 1);
    mission.updateTextWithLeft(mission.intTarget - 1 - before);
    if (before >= mission.intTarget - 1) mission.didAccomplish();
}

// The first count is read from the store to write the text; startValue stays 0.
void showPrizesLeft(Mission& mission, const MissionGoal&) {
    mission.updateTextWithLeft(mission.intTarget - storedPrizes(mission));
}

constexpr MissionHeld kNothingHeld{};

// goals (id, target) | icon | text key | text arguments | target field | guard | check |
// running amount | held at construction | held reset by the guard | construction step | hand check
// clang-format off
const MissionFamily kFamilies[] = {
    {{{{20021, 1}}},
     3, "MISSION_TYPE_CARD_CHIPS_IN_A_GAME_SINGLE", {Arg::Target}, Field::Int, Guard::DuringRun,
     chipsInARun, nullptr, kNothingHeld, nullptr},
    {{{{20022, 2}}},
     3, "MISSION_TYPE_CARD_CHIPS_IN_A_GAME_PLURAL", {Arg::Target}, Field::Int, Guard::DuringRun,
     chipsInARun, nullptr, kNothingHeld, nullptr},
    {{{{20029, 12}}},
     3, "MISSION_TYPE_CARD_CHIPS_ACCUMULATION", {Arg::Target}, Field::Int, Guard::None,
     nullptr, runChips, kNothingHeld, nullptr},

    {{{{20000}}}, 3, "MISSION_TYPE_CARD_ONE_PAIR", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, onePair},
    {{{{20006}}}, 3, "MISSION_TYPE_CARD_TWO_PAIRS", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, twoPairs},
    {{{{20007}}}, 3, "MISSION_TYPE_CARD_THREE_OF_A_KIND", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, threeOfAKind},
    {{{{20009}}}, 3, "MISSION_TYPE_CARD_FLUSH", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, flush},
    // Accomplished by Mission::updateBecauseDidPlayWithoutPokerChips.
    {{{{20024}}}, 3, "MISSION_TYPE_CARD_PLAY_WITHOUT_CHIPS", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr},
    {{{{20025}}}, 3, "MISSION_TYPE_CARD_RED_CARDS", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, redCards},
    {{{{20026}}}, 3, "MISSION_TYPE_CARD_BLACK_CARDS", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, blackCards},
    {{{{20032, 5}}}, 3, "MISSION_TYPE_CARD_PLAY_IN_A_ROW", {Arg::Target}, Field::Int, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, handsInOneGame},
    {{{{20033, 10}}}, 3, "MISSION_TYPE_CARD_PRIZES_ACCUMULATION", {Arg::Target}, Field::Int, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, showPrizesLeft, prizesOverGames},
    {{{{20034}}}, 3, "MISSION_TYPE_CARD_ONE_PRIZE", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, oneWinningHand},
    {{{{20035}}}, 3, "MISSION_TYPE_CARD_3_PRIZES_IN_A_ROW", {}, Field::None, Guard::None,
     nullptr, nullptr, kNothingHeld, nullptr, nullptr, winningHandsInOneGame},
};
// clang-format on

} // namespace

MissionFamilyTable cardFamilies() {
    return {kFamilies, sizeof kFamilies / sizeof kFamilies[0]};
}

/*
 * Builds the statistics panel in one pass: init reads the layout, then configure sets the title,
 * puts a scroll layer in the list container and turns profile counters into rows. Sums are worked
 * out first, a local table then fixes the order and kind of each row, and a loop makes the rows
 * and adds them to the scroll layer. _rows mirrors that list for getRows. Nothing here changes a
 * row afterwards, so newer figures need a new panel.
 */
#include "rewards/StatisticsNode.h"

#include <new>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "core/profile/GameManager.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/ScrollLayer.h"
#include "engine/scene/Label.h"
#include "rewards/StatisticsRow.h"

namespace {

// Appends the sign without scaling, so the value must already be a percentage: 73 gives "73%".
std::string percent(int value) {
    return std::to_string(value) + "%";
}

// value / games, in floating point, truncated toward zero.
int average(int value, int games) {
    // 7 over 2 gives 3, and -7 over 2 gives -3. With games at 0 the quotient would be infinite or
    // NaN, whose conversion to int is undefined, so callers must pass at least 1.
    return static_cast<int>(static_cast<double>(value) / static_cast<double>(games));
}

} // namespace

StatisticsNode* StatisticsNode::create() {
    return engine::createRef(new (std::nothrow) StatisticsNode());
}

bool StatisticsNode::init() {
    if (!engine::Node::init()) return false;
    // The result is ignored: without the layout init still succeeds, and configure stops when it
    // finds no container.
    LayoutReaderHelper::readNodeFromFile("Statistics.ccbi", this); // logs what is missing
    configure();
    return true;
}

ScrollLayer* StatisticsNode::getScroll() const {
    // The scroll layer is a child of the container, not of the panel, so the lookup takes two
    // steps and gives null if either is absent.
    engine::Node* list = getChildByTag(kListTag);
    return list ? dynamic_cast<ScrollLayer*>(list->getChildByTag(kScrollTag)) : nullptr;
}

void StatisticsNode::configure() {
    if (auto* title = dynamic_cast<engine::Label*>(getChildByTag(kTitleTag)))
        title->setString(LocalizedString("SETTINGS_STATISTICS"));
    engine::Node* list = getChildByTag(kListTag);
    // Once the scroll layer exists, a second configure stops here, so the rows are not added twice
    // and keep their first figures; only the title is written again.
    if (!list || getScroll()) return;
    ScrollLayer* scroll = engine::createRef(new (std::nothrow) ScrollLayer());
    if (!scroll) return;
    // The tag given here is the one getScroll looks for, so the check above depends on it in a
    // later call.
    list->addChild(scroll, 1, kScrollTag);
    scroll->setScrollSize(list->getContentSize());
    scroll->setIsVerticalScroll(true);
    scroll->setPosition(engine::Vec2::ZERO);
    // A blank value row made only to be measured, never added to the list. For a row of 400 by 40
    // the padding is 40 and the margin is 200 by 22.
    if (StatisticsRow* measure = StatisticsRow::create("", "")) {
        const engine::Size row = measure->getContentSize();
        scroll->setScrollPadding(row.height);
        scroll->setScrollMargin(engine::Vec2(0.5f * row.width, 0.55f * row.height));
    }

    const GameManager& p = *GameManager::getInstance();
    // Divisor of the averages: a profile with no games counts as 1, which avoids a division by
    // zero, while 12 stays 12.
    const int games = p._gamesPlayed > 1 ? p._gamesPlayed : 1;
    // Hits and misses together make the shots, used for both the total and the average per game.
    const int shots = p._playerShotHits + p._playerShotMisses;
    // The same seven counters have rows of their own below, so the total agrees with them. A new
    // kind of enemy has to be added both here and in the table, and the dodges follow the same
    // pattern.
    const int kills = p._parachutistKills + p._jetpackKills + p._boatKills + p._bomberKills +
                      p._helicopterKills + p._submarineKills + p._mineKills;
    const int dodges = p._parachutistDodges + p._jetpackDodges + p._boatDodges + p._bomberDodges +
                       p._helicopterDodges + p._submarineDodges + p._mineDodges;
    // Nine hands, each of which also has its own row below: two one-pair hands and one flush give
    // 3.
    const int prizes = p._pokerHandOnePair + p._pokerHandTwoPairs + p._pokerHandThreeOfAKind +
                       p._pokerHandStraight + p._pokerHandFlush + p._pokerHandFullHouse +
                       p._pokerHandFourOfAKind + p._pokerHandStraightFlush + p._pokerHandRoyalFlush;

    // One line per row, in list order: a heading (no value), an int row or a string row.
    struct Line {
        // Key of the localized label, looked up in the loop below.
        const char* key;
        enum Kind { Heading, Int, Text } kind;
        // Read for Int lines only; the other kinds put 0 here.
        int number;
        // Read for Text lines only; the empty braces of the other kinds leave it empty.
        std::string text;
    };
    // The order here is the order of the list. Text lines carry values already formatted, such as
    // times and percentages, while Int lines leave the conversion to StatisticsRow.
    const Line lines[] = {
        {"STATISTICS_HEADER_GENERAL", Line::Heading, 0, {}},
        {"STATISTICS_GAMES_PLAYED", Line::Int, p._gamesPlayed, {}},
        {"STATISTICS_TOTAL_GAME_TIME", Line::Text, 0, NumberFormat::formatSeconds(p._timePlayed)},
        {"STATISTICS_LEVEL_REACHED", Line::Int, p._bestLevel, {}},
        {"STATISTICS_CURRENT_MILITAR_RANGE", Line::Text, 0, MilitarRange::getCurrentRange()->name},
        {"STATISTICS_ACCOMPLISHED_MISSIONS", Line::Int, Mission::getNumAccomplishedMissions(), {}},
        {"STATISTICS_TOTAL_COINS", Line::Int, p._totalMoneyEarned, {}},
        {"STATISTICS_BEST_COINS", Line::Int, p._bestMoneyEarned, {}},
        {"STATISTICS_AVERAGE_COINS", Line::Int, average(p._totalMoneyEarned, games), {}},
        {"STATISTICS_WASTED_COINS", Line::Int, p._moneySpent, {}},
        {"STATISTICS_JUMPS", Line::Int, p._jumps, {}},
        {"STATISTICS_DIVES", Line::Int, p._dives, {}},
        {"STATISTICS_FRIEND_BUOYS_DESTROYED", Line::Int, p._friendBuoysDestroyed, {}},
        {"STATISTICS_TOTAL_REBORNS", Line::Int, p._reborns, {}},
        {"STATISTICS_HEADER_DISTANCE", Line::Heading, 0, {}},
        {"STATISTICS_TOTAL_DISTANCE", Line::Text, 0, std::to_string(p._totalDistance)},
        {"STATISTICS_BEST_DISTANCE", Line::Text, 0, std::to_string(p._bestDistance)},
        {"STATISTICS_AVERAGE_DISTANCE", Line::Text, 0, std::to_string(average(p._totalDistance, games))},
        {"STATISTICS_HEADER_SHOTS", Line::Heading, 0, {}},
        {"STATISTICS_TOTAL_SHOTS", Line::Int, shots, {}},
        {"STATISTICS_AVERAGE_SHOTS", Line::Int, average(shots, games), {}},
        {"STATISTICS_BEST_AIM", Line::Text, 0, percent(p._bestAim)},
        {"STATISTICS_AVERAGE_AIM", Line::Text, 0, percent(p._averageAim)},
        {"STATISTICS_HEADER_ENEMIES", Line::Heading, 0, {}},
        {"STATISTICS_BEST_KILLS", Line::Int, p._bestKills, {}},
        {"STATISTICS_AVERAGE_KILLS", Line::Int, average(kills, games), {}},
        {"STATISTICS_TOTAL_KILLS", Line::Int, kills, {}},
        {"STATISTICS_PARACHUTIST_KILLED", Line::Int, p._parachutistKills, {}},
        {"STATISTICS_ROCKET_MEN_KILLED", Line::Int, p._jetpackKills, {}},
        {"STATISTICS_BOATS_KILLED", Line::Int, p._boatKills, {}},
        {"STATISTICS_BOMBERS_KILLED", Line::Int, p._bomberKills, {}},
        {"STATISTICS_HELICOPTERS_KILLED", Line::Int, p._helicopterKills, {}},
        {"STATISTICS_SUBMARINES_KILLED", Line::Int, p._submarineKills, {}},
        {"STATISTICS_MINES_KILLED", Line::Int, p._mineKills, {}},
        {"STATISTICS_BEST_DODGES", Line::Int, p._bestDodges, {}},
        {"STATISTICS_AVERAGE_DODGES", Line::Int, average(dodges, games), {}},
        {"STATISTICS_TOTAL_DODGES", Line::Int, dodges, {}},
        {"STATISTICS_PARACHUTIST_DODGES", Line::Int, p._parachutistDodges, {}},
        {"STATISTICS_ROCKET_MEN_DODGES", Line::Int, p._jetpackDodges, {}},
        {"STATISTICS_BOATS_DODGES", Line::Int, p._boatDodges, {}},
        {"STATISTICS_BOMBERS_DODGES", Line::Int, p._bomberDodges, {}},
        {"STATISTICS_HELICOPTERS_DODGES", Line::Int, p._helicopterDodges, {}},
        {"STATISTICS_SUBMARINES_DODGES", Line::Int, p._submarineDodges, {}},
        {"STATISTICS_MINES_DODGES", Line::Int, p._mineDodges, {}},
        {"STATISTICS_HEADER_POKER", Line::Heading, 0, {}},
        {"STATISTICS_TOTAL_POKER_CHIPS", Line::Int, p._pokerChips, {}},
        {"STATISTICS_TOTAL_POKER_GAMES", Line::Int, p._pokerGames, {}},
        {"STATISTICS_PRIZES_EARNED", Line::Int, prizes, {}},
        {"STATISTICS_POKER_CHIPS_CASHED_IN", Line::Int, p._pokerChipsCashedIn, {}},
        {"STATISTICS_ONE_PAIR_HANDS", Line::Int, p._pokerHandOnePair, {}},
        {"STATISTICS_TWO_PAIR_HANDS", Line::Int, p._pokerHandTwoPairs, {}},
        {"STATISTICS_THREE_OF_A_KIND_HANDS", Line::Int, p._pokerHandThreeOfAKind, {}},
        {"STATISTICS_STRAIGHT_HANDS", Line::Int, p._pokerHandStraight, {}},
        {"STATISTICS_FLUSH_HANDS", Line::Int, p._pokerHandFlush, {}},
        {"STATISTICS_FULL_HOUSE_HANDS", Line::Int, p._pokerHandFullHouse, {}},
        {"STATISTICS_FOUR_OF_A_KIND_HANDS", Line::Int, p._pokerHandFourOfAKind, {}},
        {"STATISTICS_STRAIGHT_FLUSH_HANDS", Line::Int, p._pokerHandStraightFlush, {}},
        {"STATISTICS_ROYAL_FLUSH_HANDS", Line::Int, p._pokerHandRoyalFlush, {}},
    };
    // This point is reached only when the container had no scroll layer, so pointers left from an
    // earlier build would not belong to the new list.
    _rows.clear();
    for (const Line& line : lines) {
        const std::string label = LocalizedString(line.key);
        // The kind picks the overload, not the value, so an Int line of 0 still shows "0" and does
        // not turn into a heading.
        StatisticsRow* row = line.kind == Line::Heading ? StatisticsRow::create(label)
                             : line.kind == Line::Int   ? StatisticsRow::create(label, line.number)
                                                        : StatisticsRow::create(label, line.text);
        // A row that cannot be made is left out of both the scroll layer and _rows, which keeps
        // the two in step.
        if (!row) continue;
        scroll->addChildInScroll(row);
        _rows.push_back(row);
    }
}

// The statistics panel: 58 rows read from the profile, averages over the games played (at least
// one) truncated, numbers without separators, the time played in days, hours, minutes, seconds.
#include <map>
#include <string>

#include "common/ScreenFixture.h"
#include "core/profile/GameManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/ScrollLayer.h"
#include "rewards/StatisticsNode.h"
#include "rewards/StatisticsRow.h"

namespace {

// Writes counters into the profile singleton, builds a statistics panel and compares the texts its
// rows show. The helper builds a new panel at each call, so the profile has to be filled before
// it. Rows are then found by their localized label, not by position. The other tests cover the
// order and look of the rows, the scrolling, and a panel whose layout can not be read.
class StatisticsNodeTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useSheets({"form.plist"});
    }
    // Label key -> value shown, for the value rows of a panel built now.
    static std::map<std::string, std::string> valuesShown() {
        StatisticsNode* panel = StatisticsNode::create();
        EXPECT_NE(panel, nullptr);
        std::map<std::string, std::string> byLabel;
        // Headings carry no value to compare, so they stay out. Two value rows with the same label
        // would leave only the later one in the map.
        for (StatisticsRow* row : panel->getRows())
            if (!row->isHeading()) byLabel[row->getLabel()] = row->getValue();
        return byLabel;
    }
    static std::string shown(const std::map<std::string, std::string>& rows, const char* key) {
        // The map holds the texts as shown, so the key is translated before the search. A missing
        // row yields a text that no expected value equals, which fails the check with a readable
        // message instead of reading past the end.
        const auto it = rows.find(LocalizedString(key));
        return it == rows.end() ? "(no row)" : it->second;
    }
};

TEST_F(StatisticsNodeTest, TheListHoldsFiveSectionsOfFiftyEightRows) {
    StatisticsNode* panel = StatisticsNode::create();
    ASSERT_NE(panel, nullptr);
    const auto rows = panel->getRows();
    ASSERT_EQ(rows.size(), 58u);
    // Positions count from one, so the heading at index 14 is recorded as 15. The sections then
    // hold 13, 3, 4, 20 and 13 value rows, which with the five headings make 58.
    std::vector<size_t> headings;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->isHeading()) headings.push_back(i + 1);
    EXPECT_EQ(headings, (std::vector<size_t>{1, 15, 19, 24, 45}));
    EXPECT_EQ(rows[0]->getLabel(), "General");
    // A row of either kind has the children of both, and visibility tells them apart: a heading
    // hides its label, a value row hides the heading's background.
    EXPECT_FALSE(rows[0]->getChildByTag(StatisticsRow::kLabelTag)->isVisible());
    EXPECT_TRUE(rows[0]->getChildByTag(StatisticsRow::kHeadingTag)->isVisible());
    EXPECT_FALSE(rows[1]->getChildByTag(StatisticsRow::kHeadingBackgroundTag)->isVisible());
    EXPECT_TRUE(rows[1]->getChildByTag(StatisticsRow::kValueTag)->isVisible());
    EXPECT_EQ(rows.back()->getLabel(), "Royal flush");

    ScrollLayer* scroll = panel->getScroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getLocalZOrder(), 1);
    EXPECT_EQ(scroll->getScrollSize(), panel->getChildByTag(StatisticsNode::kListTag)->getContentSize());
    // Spaced by a row's height, half a row's width and 0.55 of its height in from the edges.
    const engine::Size row = rows[0]->getContentSize();
    EXPECT_FLOAT_EQ(scroll->getScrollPadding(), row.height);
    EXPECT_EQ(scroll->getScrollMargin(), engine::Vec2(0.5f * row.width, 0.55f * row.height));
    // The y axis points up, so a first row one row's height above the second gives a positive
    // difference.
    EXPECT_NEAR(rows[0]->getPositionY() - rows[1]->getPositionY(), row.height, 0.01f);
}

TEST_F(StatisticsNodeTest, AveragesAreOverTheGamesPlayedAtLeastOneTruncated) {
    struct Case {
        int games, coins, distance, hits, misses;
        const char* averageCoins;
        const char* averageDistance;
        const char* averageShots;
    };
    // With no games the divisor is one, so 10 coins stay 10 and 7 hits with 2 misses average 9
    // shots. Over three games 10 gives 3 and 250 gives 83. Over four, 1234567 / 4 is 308641.75 and
    // shows 308641, while 11 shots are 2.75 and show 2; rounding would give 308642 and 3.
    const Case cases[] = {
        {0, 10, 250, 7, 2, "10", "250", "9"},
        {1, 10, 250, 7, 2, "10", "250", "9"},
        {3, 10, 250, 7, 2, "3", "83", "3"},
        {4, 1234567, 9999999, 5, 6, "308641", "2499999", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        GameManager* p = GameManager::getInstance();
        p->_gamesPlayed = c.games;
        p->_totalMoneyEarned = c.coins;
        p->_totalDistance = c.distance;
        p->_playerShotHits = c.hits;
        p->_playerShotMisses = c.misses;
        const auto rows = valuesShown();
        EXPECT_EQ(shown(rows, "STATISTICS_GAMES_PLAYED"), std::to_string(c.games));
        EXPECT_EQ(shown(rows, "STATISTICS_TOTAL_COINS"), std::to_string(c.coins)) << "no separators";
        EXPECT_EQ(shown(rows, "STATISTICS_AVERAGE_COINS"), c.averageCoins);
        EXPECT_EQ(shown(rows, "STATISTICS_TOTAL_DISTANCE"), std::to_string(c.distance));
        EXPECT_EQ(shown(rows, "STATISTICS_AVERAGE_DISTANCE"), c.averageDistance);
        EXPECT_EQ(shown(rows, "STATISTICS_TOTAL_SHOTS"), std::to_string(c.hits + c.misses));
        EXPECT_EQ(shown(rows, "STATISTICS_AVERAGE_SHOTS"), c.averageShots);
    }
}

TEST_F(StatisticsNodeTest, SumsTimeAimAndTheOtherSourcesOfTheRows) {
    GameManager* p = GameManager::getInstance();
    p->_gamesPlayed = 2;
    // This is 183845 seconds. Each unit gets a different digit, so swapped units would show in the
    // text.
    p->_timePlayed = 2 * 86400 + 3 * 3600 + 4 * 60 + 5;
    p->_bestAim = 87;
    p->_averageAim = 41;
    // The nine hands get 1 to 9, which add up to 45, so a hand left out or counted twice changes
    // the total.
    p->_pokerHandOnePair = 1;
    p->_pokerHandTwoPairs = 2;
    p->_pokerHandThreeOfAKind = 3;
    p->_pokerHandStraight = 4;
    p->_pokerHandFlush = 5;
    p->_pokerHandFullHouse = 6;
    p->_pokerHandFourOfAKind = 7;
    p->_pokerHandStraightFlush = 8;
    p->_pokerHandRoyalFlush = 9;
    // The kills are 1 + 2 + 3 + 4 + 5 + 6 + 10 = 31, and over two games 15.5 is cut to 15. The
    // dodges below are 7 + 4 = 11, cut from 5.5 to 5.
    p->_parachutistKills = 1;
    p->_jetpackKills = 2;
    p->_boatKills = 3;
    p->_bomberKills = 4;
    p->_helicopterKills = 5;
    p->_submarineKills = 6;
    p->_mineKills = 10;
    p->_helicopterDodges = 7;
    p->_mineDodges = 4;
    const auto rows = valuesShown();
    EXPECT_EQ(shown(rows, "STATISTICS_TOTAL_GAME_TIME"), "2D3H4M5S");
    EXPECT_EQ(shown(rows, "STATISTICS_BEST_AIM"), "87%");
    EXPECT_EQ(shown(rows, "STATISTICS_AVERAGE_AIM"), "41%");
    EXPECT_EQ(shown(rows, "STATISTICS_PRIZES_EARNED"), "45") << "every hand from one pair up";
    EXPECT_EQ(shown(rows, "STATISTICS_TOTAL_KILLS"), "31");
    EXPECT_EQ(shown(rows, "STATISTICS_AVERAGE_KILLS"), "15");
    EXPECT_EQ(shown(rows, "STATISTICS_HELICOPTERS_DODGES"), "7");
    EXPECT_EQ(shown(rows, "STATISTICS_TOTAL_DODGES"), "11");
    EXPECT_EQ(shown(rows, "STATISTICS_AVERAGE_DODGES"), "5");
    EXPECT_EQ(shown(rows, "STATISTICS_CURRENT_MILITAR_RANGE"), "Private");
}

TEST_F(StatisticsNodeTest, WithoutItsLayoutThePanelIsEmpty) {
    // This file hides the real layout once its folder is searched first. Creation still returns a
    // panel, so a caller can not tell the failure from a null pointer; it shows only in the
    // missing rows and the single log line.
    writeFile("broken/Statistics.ccbi", "not a layout");
    searchFirstIn(tempDir() + "/broken");
    StatisticsNode* panel = StatisticsNode::create();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getRows().empty());
    EXPECT_EQ(countLogLines("can not find Statistics.ccbi"), 1);
}

} // namespace

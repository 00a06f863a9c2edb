// The leaderboard pop-up with its two boards, and the country board and its rows.
#include <string>
#include <vector>

#include "core/text/LocalizedString.h"
#include "core/ui/ScrollLayer.h"
#include "core/ui/Spinner.h"
#include "engine/base/Ref.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardCountryForm.h"
#include "online/LeaderboardCountryRow.h"
#include "online/LeaderboardForm.h"
#include "online/LeaderboardLayer.h"
#include "online/LeaderboardScreensSupport.h"

namespace {

// Covers the country board alone and then together with the player board inside the pop-up.
// Countries are put into `board`, a refresh chain brings them to the manager, and the form builds
// one row for each in the order received. The tests keep a failed chain, which leaves the list
// hidden, apart from a successful one without countries, which shows an empty list; the message
// differs too. The pop-up test follows the whole life of both boards, from one shared chain to the
// tap that removes them.
class LeaderboardLayerTest : public LeaderboardScreenTest {
protected:
    // Derives the other two values from the player count, so the three columns always differ and a
    // swapped pair would be noticed: 1234 players give 1,234,000 and 123,400.
    static LeaderboardCountry country(const std::string& code, int rank, int players) {
        return LeaderboardCountry{code, players, players * 1000, players * 100, rank};
    }
    // Looks at direct children only and keeps their order. Types derived from T match as well,
    // because the test is a dynamic_cast.
    template <typename T> static std::vector<T*> childrenOf(const engine::Node* node) {
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
    static std::string flagOf(const engine::Node* row, int tag) {
        auto* flag = dynamic_cast<engine::Sprite*>(row->getChildByTag(tag));
        return flag ? flag->getFrameName() : "<none>";
    }
};

TEST_F(LeaderboardLayerTest, ACountryRowShowsItsPlaceFlagAndValues) {
    struct Case {
        const char* code;
        const char* flag;
    };
    // A code is upper-cased before its flag is looked up, so "es" and "ES" agree. Three letters,
    // no letters and a two-character code without a flag all end at the unknown flag.
    for (const Case& c :
         {Case{"es", "ES.png"}, Case{"ES", "ES.png"}, Case{"ESP", LeaderboardManager::kUnknownFlag},
          Case{"", LeaderboardManager::kUnknownFlag}, Case{"Q9", LeaderboardManager::kUnknownFlag}}) {
        LeaderboardCountryRow* row = LeaderboardCountryRow::create(country(c.code, 7, 1234));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(flagOf(row, LeaderboardCountryRow::kFlagTag), c.flag) << c.code;
        EXPECT_EQ(text(row, LeaderboardCountryRow::kRankTag), "7");
        EXPECT_EQ(text(row, LeaderboardCountryRow::kValue1Tag), "1,234");
        EXPECT_EQ(text(row, LeaderboardCountryRow::kValue2Tag), "1,234,000");
        EXPECT_EQ(text(row, LeaderboardCountryRow::kValue3Tag), "123,400");
    }
}

TEST_F(LeaderboardLayerTest, TheCountryBoardsStates) {
    board->countries = {country("ES", 1, 30), country("fr", 2, 20), country("JP", 3, 10)};
    // Makes the chain fail at its countries step, so the three countries above stay out of reach
    // until failAt is cleared.
    board->failAt = "countries";
    LeaderboardCountryForm* form = LeaderboardCountryForm::create("Ranking Menú", 0);
    ASSERT_NE(form, nullptr);
    scene()->addChild(form);
    ScrollLayer* list = form->getScrollLayer();
    ASSERT_NE(list, nullptr);
    EXPECT_FLOAT_EQ(form->getWideningFactor(), 1.0f);
    // The state straight from create(), before any refresh: the board is already waiting.
    EXPECT_TRUE(form->getSpinner()->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(form->getNoScoreLabel()->isVisible());

    // No data: the message; the list stays hidden as the refresh left it.
    advance(LeaderboardCountryForm::kFirstRefreshDelay);
    settle();
    EXPECT_FALSE(form->getSpinner()->isVisible());
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(form->getNoScoreLabel()->isVisible());
    EXPECT_EQ(form->getNoScoreLabel()->getString(), LocalizedString("LEADERBOARD_PLAYER_CANT_CONNECT"));

    // Three countries: three rows in the order received, the first at the top.
    board->failAt.clear();
    form->refreshLeaderboard();
    // Checked before settle(): asking for a refresh takes the old message away at once, not when
    // the answer arrives.
    EXPECT_FALSE(form->getNoScoreLabel()->isVisible());
    settle();
    // Stops the test on a wrong count, since the checks below index the rows directly.
    ASSERT_EQ(list->getNumberOfEntries(), 3u);
    const auto rows = list->getChildrenInScroll();
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(text(rows.at(i), LeaderboardCountryRow::kRankTag), std::to_string(i + 1));
    EXPECT_EQ(flagOf(rows.at(1), LeaderboardCountryRow::kFlagTag), "FR.png");
    // y grows upwards, so the first row has the largest y, and neighbouring rows lie one padding
    // apart.
    EXPECT_GT(rows.at(0)->getPositionY(), rows.at(2)->getPositionY());
    EXPECT_FLOAT_EQ(rows.at(0)->getPositionY() - rows.at(1)->getPositionY(), list->getScrollPadding());
    EXPECT_FLOAT_EQ(list->getScrollPadding(), rows.at(0)->getContentSize().height);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(form->getNoScoreLabel()->isVisible());

    // Data without countries: the message over an empty, visible list.
    board->countries.clear();
    // The refresh is forced because the fresh cache still holds three countries. It goes to the
    // manager and not to the form, which redraws when the chain ends.
    manager()->refreshLeaderboard(true);
    settle();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getNumberOfEntries(), 0u);
    EXPECT_TRUE(form->getNoScoreLabel()->isVisible());
    EXPECT_EQ(form->getNoScoreLabel()->getString(), LocalizedString("LEADERBOARD_COUNTRY_NO_SCORE"));
}

TEST_F(LeaderboardLayerTest, AWidenedCountryBoardKeepsItsListAndSpacesTheRows) {
    LeaderboardCountryForm* plain = LeaderboardCountryForm::create("Ranking Menú", 0);
    ASSERT_NE(plain, nullptr);
    const float layoutWidth = plain->getContentSize().width;
    LeaderboardCountryForm* wide = LeaderboardCountryForm::create("Ranking Menú", 1.5f * layoutWidth);
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->getWideningFactor(), 1.5f);
    EXPECT_FLOAT_EQ(wide->getBackground()->getScaleX(), 1.5f * plain->getBackground()->getScaleX());
    EXPECT_FLOAT_EQ(wide->getTitle()->getPositionX(), 1.5f * plain->getTitle()->getPositionX());
    // Unlike the player board, this one leaves its list at the layout's size when widened; the
    // factor of 1.5 goes into the row spacing and the upper margin instead.
    EXPECT_EQ(wide->getScrollLayer()->getScrollSize(), plain->getScrollLayer()->getScrollSize());
    EXPECT_FLOAT_EQ(wide->getScrollLayer()->getScrollPadding(),
                    1.5f * plain->getScrollLayer()->getScrollPadding());
    EXPECT_FLOAT_EQ(wide->getScrollLayer()->getScrollMargin().y,
                    1.5f * plain->getScrollLayer()->getScrollMargin().y);
}

TEST_F(LeaderboardLayerTest, ThePopUpShowsBothBoardsFromOneChainAndClosesOnATap) {
    fillBoard(30, 6);
    board->trophies = {1, 5, 20};
    board->countries = {country("ES", 1, 310), country("FR", 2, 204), country("US", 3, 150),
                        country("JP", 4, 90), country("BR", 5, 12)};
    loginNow();
    // The test holds its own reference, so the layer outlives its removal from the scene and its
    // parent can still be read after the tap.
    engine::RefPtr<LeaderboardLayer> popUp(engine::createRef(new LeaderboardLayer()));
    ASSERT_NE(popUp.get(), nullptr);
    scene()->addChild(popUp.get());
    const auto players = childrenOf<LeaderboardForm>(popUp.get());
    const auto countries = childrenOf<LeaderboardCountryForm>(popUp.get());
    ASSERT_EQ(players.size(), 1u);
    ASSERT_EQ(countries.size(), 1u);
    const engine::Size window = popUp->getContentSize();
    EXPECT_FLOAT_EQ(players[0]->getPositionX(), 0.3f * window.width);
    EXPECT_FLOAT_EQ(countries[0]->getPositionX(), 0.7f * window.width);
    EXPECT_FLOAT_EQ(players[0]->getPositionY(), 0.5f * window.height);
    // The board carries no tag of its own to be found by, which is why the test searches the
    // children by type.
    EXPECT_EQ(players[0]->getTag(), -1);

    // Half a second starts the first refreshes, settle() finishes the chain, and 1.5 s more lets
    // the scrolling come to rest before the capture.
    advance(0.5);
    settle();
    advance(1.5);
    EXPECT_EQ(board->chains, 1) << "the second board is answered by the same chain or its cache";
    EXPECT_EQ(players[0]->getScrollLayer()->getNumberOfEntries(), 30u);
    EXPECT_EQ(countries[0]->getScrollLayer()->getNumberOfEntries(), 5u);
    EXPECT_TRUE(capture("leaderboard-popup"));

    tapAt(engine::Vec2(20, 20));
    advance(0.1);
    // Null means the tap took the pop-up out of the scene; the object itself is still alive
    // through popUp.
    EXPECT_EQ(popUp->getParent(), nullptr);
    // Gone with the pop-up, the boards hear no more events.
    popUp.reset();
    advance(0.1);
    // Forces a second chain after the boards are destroyed. Its end is announced as usual, so a
    // listener left behind by a board would be called here on a dead object.
    manager()->refreshLeaderboard(true);
    settle();
    EXPECT_EQ(board->chains, 2);
}

} // namespace

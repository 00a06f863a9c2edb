// The player board and its rows: the layout's tags and widening, the trophy ranges and the
// trophies of the rows, the waiting state and the refresh button, and the board's states as the
// leaderboard manager's data leave them.
#include <algorithm>
#include <string>
#include <vector>

#include "core/text/LocalizedString.h"
#include "core/ui/ScrollLayer.h"
#include "core/ui/Spinner.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardForm.h"
#include "online/LeaderboardRow.h"
#include "online/LeaderboardScreensSupport.h"
#include "online/LeaderboardTimerNode.h"

namespace {

// Builds player boards and single rows and compares what they show with the data put into `board`.
// That data takes one path: a login brings the trophy ranks to the manager, a refresh chain brings
// the players, and the form redraws from what the manager then holds. So a test fills `board`
// before the login or chain that is to carry it, and lets the first refresh delay pass before
// settle(). The counters board->logins and board->chains tell a real request from an answer out of
// the manager's cache.
class LeaderboardFormTest : public LeaderboardScreenTest {
protected:
    // A board in the scene, past its first refresh and the chain it started.
    LeaderboardForm* showForm(float width = 0.0f) {
        // Time must pass before settle(): until the delay is over the form has asked for nothing,
        // and there would be no chain to finish.
        LeaderboardForm* form = LeaderboardForm::create("Game Over", width);
        EXPECT_NE(form, nullptr);
        if (!form) return nullptr;
        form->setPosition(512, 384);
        scene()->addChild(form);
        advance(LeaderboardForm::kFirstRefreshDelay);
        settle();
        return form;
    }
    // Keeps the list's own order, so that index i can be compared with board->around[i]. An entry
    // of another type would appear as a null pointer.
    static std::vector<LeaderboardRow*> listRows(const LeaderboardForm* form) {
        std::vector<LeaderboardRow*> rows;
        for (engine::Node* entry : form->getScrollLayer()->getChildrenInScroll())
            rows.push_back(dynamic_cast<LeaderboardRow*>(entry));
        return rows;
    }
    static std::string trophyOf(const LeaderboardRow* row) {
        auto* trophy = dynamic_cast<engine::Sprite*>(row->getChildByTag(LeaderboardRow::kTrophyTag));
        if (!trophy) return "<none>";
        return trophy->isVisible() ? trophy->getFrameName() : "";
    }
};

TEST_F(LeaderboardFormTest, TrophyRangesAndTheTrophiesOfTheRowsFollowTheManagersRanks) {
    struct Rank {
        int rank;
        const char* frame;
    };
    // The ranks are the last places that earn gold, silver and bronze; each range starts one after
    // the previous bound. {10, 50, 100} therefore reads 1 - 10, 11 - 50 and 51 - 100.
    struct Case {
        TrophyRanks ranks;
        bool logIn;
        const char* gold;
        const char* silver;
        const char* bronze;
        std::vector<Rank> rows;
    };
    // The case without a login stands first, since a later login changes the ranks the manager
    // holds. The rows probe the edges: 10 is still gold, 11 is silver, 100 is bronze, 101 gets
    // nothing, and neither do 0 and -1. The last case adds the thousands separators.
    const std::vector<Case> cases = {
        {{},
         false,
         "1 - 1",
         "2 - 2",
         "3 - 3",
         {{1, "formTrophyGold.png"},
          {2, "formTrophySilver.png"},
          {3, "formTrophyCopper.png"},
          {4, ""},
          {0, ""}}},
        {{10, 50, 100},
         true,
         "1 - 10",
         "11 - 50",
         "51 - 100",
         {{10, "formTrophyGold.png"},
          {11, "formTrophySilver.png"},
          {100, "formTrophyCopper.png"},
          {101, ""},
          {0, ""},
          {-1, ""}}},
        {{1000, 2000, 3000},
         true,
         "1 - 1,000",
         "1,001 - 2,000",
         "2,001 - 3,000",
         {{1500, "formTrophySilver.png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        board->trophies = c.ranks;
        // The login is what carries board->trophies to the manager, so the ranks are set before it
        // and the form and rows are built after it.
        if (c.logIn) loginNow();
        // The form never enters the scene: the range texts are already right when create()
        // returns, without any refresh.
        LeaderboardForm* form = LeaderboardForm::create("Game Over", 0);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(text(form, LeaderboardForm::kGoldRangeTag), c.gold);
        EXPECT_EQ(text(form, LeaderboardForm::kSilverRangeTag), c.silver);
        EXPECT_EQ(text(form, LeaderboardForm::kBronzeRangeTag), c.bronze);
        for (const Rank& r : c.rows) {
            LeaderboardRow* row = LeaderboardRow::create(player("x", r.rank, 100), 0);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(trophyOf(row), r.frame) << "rank " << r.rank;
        }
    }
}

TEST_F(LeaderboardFormTest, ARowShowsThePlayerWithHisFlagAndFitsHisName) {
    // Using the own ident is what turns the highlight on; rank and score are large enough to need
    // a thousands separator.
    LeaderboardRow* row = LeaderboardRow::create(player(myIdent(), 1234, 56789, "fr", "Ann"), 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text(row, LeaderboardRow::kRankTag), "1,234");
    EXPECT_EQ(text(row, LeaderboardRow::kScoreTag), "56,789");
    EXPECT_TRUE(shown(row, LeaderboardRow::kHighlightTag)) << "the local player's own row";
    auto* flag = dynamic_cast<engine::Sprite*>(row->getChildByTag(LeaderboardRow::kFlagTag));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getFrameName(), "FR.png") << "the code is upper-cased";
    EXPECT_FLOAT_EQ(flag->getScale(), row->getFlagScale());
    EXPECT_FLOAT_EQ(row->getChildByTag(LeaderboardRow::kNameTag)->getScale(), 1.0f) << "a short name";

    // Shown again: the new flag replaces the old, and a long name is scaled to its box.
    row->setPlayer(player("someone", 2, 3, "ESP", std::string(40, 'W')));
    // The row is reused, so the highlight from the first player has to be switched off again, not
    // just left unset.
    EXPECT_FALSE(shown(row, LeaderboardRow::kHighlightTag));
    // Counts the children by tag, because getChildByTag returns a single match and would not
    // reveal an old flag left beside the new one.
    int flags = 0;
    for (engine::Node* child : row->getChildren())
        flags += child->getTag() == LeaderboardRow::kFlagTag;
    EXPECT_EQ(flags, 1);
    // "ESP" has three letters and gets the unknown flag, where "fr" above found FR.png.
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(row->getChildByTag(LeaderboardRow::kFlagTag))->getFrameName(),
              LeaderboardManager::kUnknownFlag);
    const engine::Node* name = row->getChildByTag(LeaderboardRow::kNameTag);
    const float box = row->getChildByTag(LeaderboardRow::kNameBoxTag)->getContentSize().width;
    EXPECT_LT(name->getScale(), 1.0f);
    // The content size is the unscaled width, so width times scale is what appears on screen. It
    // must equal the box: a name 400 wide in a box of 100 would need a scale of 0.25.
    EXPECT_NEAR(name->getContentSize().width * name->getScale(), box, 0.01f);
}

TEST_F(LeaderboardFormTest, AWidenedBoardPushesItsChildrenAndRowsOutwards) {
    LeaderboardForm* plain = LeaderboardForm::create("Game Over", 0);
    ASSERT_NE(plain, nullptr);
    // Width 0 leaves the layout as it is, which makes the plain board the measure for everything
    // below; the wide one is asked for at exactly twice that width.
    const float layoutWidth = plain->getContentSize().width;
    LeaderboardForm* wide = LeaderboardForm::create("Game Over", 2 * layoutWidth);
    ASSERT_NE(wide, nullptr);

    EXPECT_FLOAT_EQ(wide->getContentSize().width, 2 * layoutWidth);
    EXPECT_FLOAT_EQ(wide->getContentSize().height, plain->getContentSize().height);
    // Only the horizontal scale follows the widening; the height stays, so the background is
    // stretched rather than enlarged.
    EXPECT_FLOAT_EQ(wide->getBackground()->getScaleX(), 2 * plain->getBackground()->getScaleX());
    EXPECT_FLOAT_EQ(wide->getBackground()->getScaleY(), plain->getBackground()->getScaleY());
    // Positions are multiplied by the widening factor, here 2, and not shifted by a fixed amount:
    // a child at x = 100 moves to 200, while y stays.
    for (int tag :
         {LeaderboardForm::kTitleTag, LeaderboardForm::kMenuTag, LeaderboardForm::kTopScoreCaptionTag,
          LeaderboardForm::kGoldRangeTag, LeaderboardForm::kBronzeRangeTag, LeaderboardForm::kRowTopTag,
          LeaderboardForm::kNoScoreLabelTag}) {
        const engine::Vec2 a = plain->getChildByTag(tag)->getPosition();
        const engine::Vec2 b = wide->getChildByTag(tag)->getPosition();
        EXPECT_FLOAT_EQ(b.x, 2 * a.x) << "tag " << tag;
        EXPECT_FLOAT_EQ(b.y, a.y) << "tag " << tag;
    }
    EXPECT_EQ(plain->getChildByTag(LeaderboardForm::kMenuTag)->getLocalZOrder(), 1);
    EXPECT_EQ(plain->getSpinner()->getLocalZOrder(), LeaderboardForm::kSpinnerZ);

    // The list: twice the placeholder's width, centred where it was, rows a row height apart.
    ScrollLayer* narrowList = plain->getScrollLayer();
    ScrollLayer* wideList = wide->getScrollLayer();
    const float rowHeight = plain->getRowTop()->getContentSize().height;
    EXPECT_FLOAT_EQ(wideList->getScrollSize().width, 2 * narrowList->getScrollSize().width);
    EXPECT_FLOAT_EQ(wideList->getScrollSize().height, narrowList->getScrollSize().height);
    // The list's position is its left edge, so half the width is added to get the centre. The
    // centre is what scales with the board.
    EXPECT_FLOAT_EQ(wideList->getPosition().x + wideList->getScrollSize().width / 2,
                    2 * (narrowList->getPosition().x + narrowList->getScrollSize().width / 2));
    EXPECT_FLOAT_EQ(wideList->getScrollPadding(), rowHeight);
    // The margins come from different measures: half the list's width across, and 0.55 of a row
    // height down.
    EXPECT_FLOAT_EQ(wideList->getScrollMargin().x, wideList->getScrollSize().width / 2);
    EXPECT_FLOAT_EQ(wideList->getScrollMargin().y, 0.55f * rowHeight);

    // A row laid out for the wide list moves each outer column out by half the difference.
    const LeaderboardRow* narrowRow = plain->getRowTop();
    const LeaderboardRow* wideRow = wide->getRowTop();
    const float rowLayout = narrowRow->getContentSize().width;
    // Half the width the list has beyond the row's layout. For a layout of 400 in a list of 800, d
    // is (800 - 400) / 2 = 200.
    const float d = (wideList->getScrollSize().width - rowLayout) / 2;
    // With the plain list exactly as wide as the row layout, d is 0 for the plain board, so its
    // row can serve as the unshifted reference for the checks below.
    EXPECT_FLOAT_EQ(narrowList->getScrollSize().width, rowLayout) << "the layouts are made to match";
    // The row keeps its layout size even in the wide list; it is the children that move out past
    // its edges.
    EXPECT_FLOAT_EQ(wideRow->getContentSize().width, rowLayout);
    for (int tag : {LeaderboardRow::kTrophyTag, LeaderboardRow::kRankTag, LeaderboardRow::kFlagTag,
                    LeaderboardRow::kNameTag, LeaderboardRow::kNameBoxTag})
        EXPECT_FLOAT_EQ(wideRow->getChildByTag(tag)->getPositionX(),
                        narrowRow->getChildByTag(tag)->getPositionX() - d)
            << "tag " << tag;
    // The score sits on the other side from the columns above, so it moves right by d where they
    // move left.
    EXPECT_FLOAT_EQ(wideRow->getChildByTag(LeaderboardRow::kScoreTag)->getPositionX(),
                    narrowRow->getChildByTag(LeaderboardRow::kScoreTag)->getPositionX() + d);
    // The box gains d on both sides, 2d in all, which gives long names more room before they are
    // scaled down.
    EXPECT_FLOAT_EQ(wideRow->getChildByTag(LeaderboardRow::kNameBoxTag)->getContentSize().width,
                    narrowRow->getChildByTag(LeaderboardRow::kNameBoxTag)->getContentSize().width + 2 * d);
    // The highlight is stretched through its scale to cover the widened row: with a layout of 400
    // and d of 200 the factor is (400 + 400) / 400 = 2.
    EXPECT_FLOAT_EQ(wideRow->getChildByTag(LeaderboardRow::kHighlightTag)->getScaleX(),
                    narrowRow->getChildByTag(LeaderboardRow::kHighlightTag)->getScaleX() *
                        (rowLayout + 2 * d) / rowLayout);
}

TEST_F(LeaderboardFormTest, TheBoardWaitsWithItsSpinnerUntilALoginSucceeds) {
    board->loginSucceeds = false;
    LeaderboardForm* form = LeaderboardForm::create("Game Over", 0);
    ASSERT_NE(form, nullptr);
    scene()->addChild(form);
    // The waiting state is the spinner together with title, menu and caption, and with the nine
    // listed tags hidden. It is a lambda because the same state must hold both before the first
    // login and after it has failed.
    auto waiting = [&] {
        bool hidden = true;
        for (int tag : {3, 4, 5, 6, 11, 13, 14, 15, 16})
            hidden = hidden && !shown(form, tag);
        return form->getSpinner()->isVisible() && hidden && shown(form, LeaderboardForm::kTitleTag) &&
               shown(form, LeaderboardForm::kMenuTag) && shown(form, LeaderboardForm::kTopScoreCaptionTag);
    };
    EXPECT_TRUE(waiting());
    // 0.45 s stays just short of the first refresh and the next 0.1 s crosses it, which pins the
    // delay down from both sides.
    advance(0.45);
    EXPECT_EQ(board->logins, 0) << "the first refresh comes 0.5 s after building";
    advance(0.1);
    EXPECT_EQ(board->logins, 1);
    advance(1.0);
    EXPECT_TRUE(waiting()) << "a failed login posts nothing";

    // The refresh button tries again; this time the login and the chain go through.
    board->loginSucceeds = true;
    // The data must be in place before the button is pressed, because the press logs in and the
    // chain that follows fetches it.
    fillBoard(10, 4);
    form->getRefreshButton()->activate();
    // Two logins in total: the button's was sent at once, before settle(), and the form did not
    // retry by itself during the second it waited.
    EXPECT_EQ(board->logins, 2);
    settle();
    // One chain for two logins, since the failed login started none.
    EXPECT_EQ(board->chains, 1);
    EXPECT_FALSE(form->getSpinner()->isVisible());
    EXPECT_EQ(listRows(form).size(), 10u);
}

TEST_F(LeaderboardFormTest, ARefreshAskedDuringAChainStartsNothingAndTheChainsEndPopulates) {
    fillBoard(10, 4);
    loginNow();
    LeaderboardForm* form = LeaderboardForm::create("Game Over", 0);
    scene()->addChild(form);
    advance(LeaderboardForm::kFirstRefreshDelay);
    // The login was made beforehand, so the form's first refresh goes straight to the chain. This
    // check ensures the chain is still running when the button is pressed; otherwise the test
    // would prove nothing.
    ASSERT_TRUE(manager()->isRefreshing());
    form->getRefreshButton()->activate();
    // The press still puts the board into its waiting state, even though it starts no request; the
    // end of the running chain has to bring it out again.
    EXPECT_TRUE(form->getSpinner()->isVisible());
    settle();
    EXPECT_EQ(board->chains, 1);
    EXPECT_EQ(listRows(form).size(), 10u);

    // The end of a period asks again: the manager answers from its fresh cache at once.
    board->around.resize(3);
    // `board` now holds three players, but no settle() follows: ten rows and an unchanged chain
    // count show that the cache answered within the dispatch.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        LeaderboardTimerNode::LeaderboardTimerNodeDidResetTimer, nullptr);
    EXPECT_EQ(board->chains, 1);
    EXPECT_FALSE(form->getSpinner()->isVisible());
    EXPECT_EQ(listRows(form).size(), 10u) << "the cached data";
}

TEST_F(LeaderboardFormTest, PopulatingShowsWhatTheManagerHolds) {
    struct Case {
        const char* name;
        int players;
        int ownRank;        // the own line's rank in the list (0: not in it)
        int ownScore;       // -1: the list's own
        int topScore;       // -1: the list's first
        const char* failAt; // a failing step of the chain
        int duplicateOwnAt; // a second line with the own ident at this index (-1: none)
        const char* message;
        size_t rows;
        int scrolledTo; // the index scrolled to, -1 for none
    };
    // scrolledTo is the own line's zero-based index plus 2: rank 5 is index 4 and gives 6. Without
    // an own line index 0 is taken, giving 2, and of two own lines the later counts, so index 9
    // gives 11. "no data" comes first, while the manager has no earlier login or data. An own
    // score of 0 empties the list although ten players are held.
    const Case cases[] = {
        {"no data", 10, 4, -1, -1, "around", -1, "LEADERBOARD_PLAYER_CANT_CONNECT", 0, -1},
        {"no own score, players held", 10, 4, 0, -1, "", -1, "LEADERBOARD_PLAYER_NO_SCORE", 0, -1},
        {"no top score", 10, 4, -1, 0, "", -1, nullptr, 10, 5},
        {"fifth of 51", 51, 5, -1, -1, "", -1, nullptr, 51, 6},
        {"30th of 51", 51, 30, -1, -1, "", -1, nullptr, 51, 31},
        {"missing", 51, 0, -1, -1, "", -1, nullptr, 51, 2},
        {"the last row", 51, 51, -1, -1, "", -1, nullptr, 51, 52},
        {"two own lines", 20, 3, -1, -1, "", 9, nullptr, 20, 11},
        {"nobody around", 0, 0, 500, -1, "", -1, nullptr, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillBoard(c.players, c.ownRank);
        if (c.ownScore >= 0) board->mine.score = c.ownScore;
        if (c.topScore >= 0) board->top.score = c.topScore;
        // Gives a second line the own ident, so the highlight check further down expects both rows
        // lit.
        if (c.duplicateOwnAt >= 0) board->around[c.duplicateOwnAt].ident = myIdent();
        board->failAt = c.failAt;
        if (manager()->isLogged()) { // past the first case: the manager holds this board, not the last
            // Passing true makes the manager run a chain although its cache is fresh; settle()
            // completes it before the form is built, whose own refresh may then be answered from
            // that cache.
            manager()->refreshLeaderboard(true);
            settle();
        }
        LeaderboardForm* form = showForm();
        ASSERT_NE(form, nullptr);
        ScrollLayer* list = form->getScrollLayer();

        EXPECT_FALSE(form->getSpinner()->isVisible());
        for (int tag : {4, 5, 6})
            EXPECT_FALSE(shown(form, tag));
        const bool data = std::string(c.failAt).empty();
        EXPECT_EQ(shown(form, LeaderboardForm::kGoldRangeTag), data);
        EXPECT_EQ(shown(form, LeaderboardForm::kBronzeRangeTag), data);
        EXPECT_EQ(list->isVisible(), data) << "the waiting state hid the list";
        EXPECT_EQ(shown(form, LeaderboardForm::kNoScoreLabelTag), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(text(form, LeaderboardForm::kNoScoreLabelTag), LocalizedString(c.message));
        }
        // A top score of 0 hides just the top row; the list below it is filled as usual.
        EXPECT_EQ(shown(form, LeaderboardForm::kRowTopTag), data && board->top.score >= 1);
        if (shown(form, LeaderboardForm::kRowTopTag)) {
            EXPECT_EQ(text(form->getRowTop(), LeaderboardRow::kNameTag), board->top.name);
        }

        const std::vector<LeaderboardRow*> rows = listRows(form);
        // Must stop the case on a mismatch, because the loop below uses the row index on
        // board->around.
        ASSERT_EQ(rows.size(), c.rows);
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(shown(rows[i], LeaderboardRow::kHighlightTag), board->around[i].ident == myIdent())
                << i;
        if (c.scrolledTo < 0) {
            EXPECT_FALSE(list->isRelaxing());
            EXPECT_EQ(list->getScrollOffset(), list->getInitialScrollOffset());
        } else {
            // For the fifth of 51 the target is 51 - 6 = 45 row heights. For the last row it is 51
            // - 52 = -1, which the clamp raises to 0. The row count is cast to int first, since an
            // unsigned subtraction would wrap round there.
            ASSERT_TRUE(list->isRelaxing());
            // h x (rows - index), kept within the list's extent.
            const float target =
                list->getScrollPadding() * static_cast<float>(static_cast<int>(rows.size()) - c.scrolledTo);
            EXPECT_FLOAT_EQ(list->getRelaxTarget().y,
                            std::clamp(target, 0.0f, list->getScrollContentSize().height));
        }
        // Takes the board out of the scene so that the next case's refresh doesn't meet the boards
        // of earlier cases.
        form->removeFromParent();
    }
}

TEST_F(LeaderboardFormTest, TheLoadedBoardOnScreen) {
    // Bounds of 3, 10 and 50 put one checked row in each range: index 0 is rank 1 (gold), index 7
    // is rank 8 (silver) and index 10 is rank 11 (bronze).
    board->trophies = {3, 10, 50};
    fillBoard(51, 8);
    // Has to follow fillBoard, which creates the lines, and precede the chain that fetches them.
    board->around[1].name = "A player with a long name";
    loginNow(); // as the splash leaves it: the ranges come from the service
    LeaderboardForm* form = showForm();
    ASSERT_NE(form, nullptr);
    advance(1.5); // the scroll to the own row settles
    const std::vector<LeaderboardRow*> rows = listRows(form);
    ASSERT_EQ(rows.size(), 51u);
    EXPECT_TRUE(shown(rows[7], LeaderboardRow::kHighlightTag));
    EXPECT_EQ(text(form, LeaderboardForm::kSilverRangeTag), "4 - 10");
    EXPECT_EQ(trophyOf(rows[0]), "formTrophyGold.png");
    EXPECT_EQ(trophyOf(rows[7]), "formTrophySilver.png");
    EXPECT_EQ(trophyOf(rows[10]), "formTrophyCopper.png");
    EXPECT_TRUE(capture("leaderboard-form"));
}

} // namespace

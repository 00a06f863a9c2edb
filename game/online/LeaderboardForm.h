#pragma once
// The player board of the own leaderboard's current period, read from "Leaderboard.ccbi": the
// top player, the rank ranges of the three trophies, and a list of the players around the local
// player with his own line highlighted and scrolled into view. The ranking tab of the game-over
// screen and the left half of the leaderboard pop-up.
//
// The board holds no data: it asks the leaderboard manager for a refresh (or a login) and
// redraws from the manager's state when the manager posts its events. States: waiting (the
// spinner), no connection, no score (an empty list and a message), loaded.
//
// Layout tags: background 1, title 2, top-player row 3, rows 4 to 6 (kept hidden), menu 7 with
// the refresh button 8, content node 9, list 11 (a placeholder giving its frame), top-score
// caption 12, message 13, trophy ranges 14 to 16; the spinner 20 is the board's own.
// Game thread only; the listeners go with the board.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Sprite;
} // namespace engine
class LeaderboardRow;
class ScrollLayer;
class Spinner;

class LeaderboardForm : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "Leaderboard.ccbi";
    static constexpr int kBackgroundTag = 1;
    static constexpr int kTitleTag = 2;
    static constexpr int kRowTopTag = 3;
    static constexpr int kRowFirstTag = 4;
    static constexpr int kRowSecondTag = 5;
    static constexpr int kRowThirdTag = 6;
    static constexpr int kMenuTag = 7;
    static constexpr int kRefreshButtonTag = 8;
    static constexpr int kContentNodeTag = 9;
    static constexpr int kScrollLayerTag = 11;
    static constexpr int kTopScoreCaptionTag = 12;
    static constexpr int kNoScoreLabelTag = 13;
    static constexpr int kGoldRangeTag = 14;
    static constexpr int kSilverRangeTag = 15;
    static constexpr int kBronzeRangeTag = 16;
    static constexpr int kSpinnerTag = 20;
    static constexpr int kSpinnerZ = 20;
    static constexpr int kRowZ = 10;
    static constexpr float kFirstRefreshDelay = 0.5f; // s after building
    static constexpr int kScrollBelowOwnIndex = 2;    // entries scrolled to past the own one

    // `screenName` names the host screen ("Game Over", "Ranking Menú") and changes nothing;
    // `width` > 0 widens the board to it (points), otherwise the layout's width stays.
    // Autoreleased; null when the layout cannot be read.
    static LeaderboardForm* create(const std::string& screenName, float width);
    ~LeaderboardForm() override;

    void configure(const std::string& screenName, float width);
    // Waiting, then a refresh when the manager is logged in, else a login.
    void refreshLeaderboard();
    void didTapRefreshItem() { refreshLeaderboard(); }
    void didResetTimer() { refreshLeaderboard(); }
    void didLogin();
    void didRefreshLeaderboard();
    // The spinner alone: rows, list, message and ranges hidden.
    void showSpinner();
    // No connection, no score or loaded, from the manager's current state.
    void populateLeaderboard();

    engine::Sprite* getBackground() const;
    engine::Label* getTitle() const;
    LeaderboardRow* getRowTop() const;
    LeaderboardRow* getRowFirst() const;
    LeaderboardRow* getRowSecond() const;
    LeaderboardRow* getRowThird() const;
    engine::Menu* getMenu() const;
    engine::MenuItem* getRefreshButton() const;
    engine::Node* getContentNode() const { return getChildByTag(kContentNodeTag); }
    ScrollLayer* getScrollLayer() const;
    engine::Label* getNoScoreLabel() const;
    Spinner* getSpinner() const;

protected:
    LeaderboardForm() = default;

private:
    void widen(float width);
    float buildList(float r); // the list's width
    void placeFixedRows(float rowWidth);
    void listen();

    engine::Vec2 _rowPositions[4]; // the fixed rows', from the layout's placeholders
};

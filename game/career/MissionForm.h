#pragma once
// The missions panel: the four missions of the current rank, each with a skip button while it
// is open, and, for a tapped skip button, the skip view, in which the player pays special coins
// to complete the mission at once or, when the mission needs a vehicle the player owns, is sent
// to the shop. The game-over and pause screens embed it; MissionLayer shows it as a pop-up.
//
// The layout "Missions.ccbi" is read into the form itself: title 1, level label 10, small
// insignia 11, menu 12 with the skip buttons 13 to 16, skip captions 17 to 20, panel 21,
// separators 23 to 25, row placeholders 26 to 29. Made here: the "no more missions" label 22,
// the rows 30 to 33 and the skip view 34 (its menu 35, wallet 36 and row 37).
//
// The form keeps no copy of the missions: each time the list is shown it is built from the
// current rank. Game thread only.
#include "core/ui/CashNodeDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
} // namespace engine
class Mission;
class MissionRow;

class MissionForm : public engine::Node, public CashNodeDelegate {
public:
    static constexpr const char* kLayoutFile = "Missions.ccbi";
    static constexpr int kTitleTag = 1;
    static constexpr int kLevelTag = 10;
    static constexpr int kRankTag = 11;
    static constexpr int kMenuTag = 12;
    static constexpr int kFirstSkipButtonTag = 13;
    static constexpr int kFirstSkipCaptionTag = 17;
    static constexpr int kPanelTag = 21;
    static constexpr int kNoMoreTag = 22;
    static constexpr int kFirstSeparatorTag = 23;
    static constexpr int kFirstPlaceholderTag = 26;
    static constexpr int kFirstRowTag = 30;
    static constexpr int kSkipViewTag = 34;
    static constexpr int kSkipMenuTag = 35;
    static constexpr int kWalletTag = 36;
    static constexpr int kSkipRowTag = 37;
    static constexpr int kSkipMainButtonTag = 1; // in the skip view's menu
    static constexpr int kSkipBackButtonTag = 2;
    static constexpr float kReloadAfterSkip = 2.0f; // s

    // showSkip: skip buttons and captions for open missions. openMissionsOnly: only those
    // buttons act (otherwise all four do, and a tap on a done mission does nothing). A width
    // above 0 stretches the panel horizontally to it. Autoreleased; null, with one log line,
    // when the layout is missing or lacks a tagged child.
    static MissionForm* create(bool showSkip, bool openMissionsOnly, float width);

    // The list for the current rank: four rows, or "MISSION_NO_MORE" at the last rank.
    void reloadMissions();
    // Rows 0 to 3 of the list; null otherwise and while the list is not shown.
    MissionRow* getRow(int index) const;
    // The skip view for the mission: a done one (after a skip) explodes into its new state when
    // animate is set and the list comes back 2 s later; an open one offers the paid skip, or the
    // shop when it needs a vehicle the player owns.
    void showMissionSkip(Mission* mission, bool animate);

    // Button actions; each is given the tapped button, whose user data is the mission (skip,
    // buy) or the vehicle's catalogue item (shop).
    void didTapSkipItem(engine::Ref* sender);
    void didTapBuyItem(engine::Ref* sender);
    void didTapGoToShop(engine::Ref* sender);
    void didTapSkipBackItem(engine::Ref* sender);

    // The wallet's taps do nothing on this panel.
    void didTapCoinsCashNode(CashNode*) override {}
    void didTapSpecialCoinsCashNode(CashNode*) override {}

    bool openedFromGameOver = false; // handed to the shop, whose back button then returns there
    bool showSkip = false;
    bool openMissionsOnly = false;

    engine::Label* getTitleLabel() const;
    engine::Menu* getMenu() const;
    engine::MenuItemSprite* getSkipButton(int index) const; // 0 to 3
    engine::Label* getSkipCaption(int index) const;         // 0 to 3
    engine::Node* getSkipView() const { return getChildByTag(kSkipViewTag); }

protected:
    MissionForm() = default;
    bool init(bool showSkip, bool openMissionsOnly, float width);

private:
    bool hasLayoutChildren() const;
    void stretchTo(float width);
    void showListChrome(bool visible);
    engine::MenuItemSprite* makeSkipMainButton(engine::Menu* menu);
    void addWallet(engine::Node* view);
};

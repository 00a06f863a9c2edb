#pragma once
// The end-of-run screen that pays the rewards of the current rank's missions and, once all four
// are accomplished, pays the rank's reward, promotes the player with an animation, puts the new
// rank's missions in the rows and announces, one pop-up at a time, what the new rank unlocks.
// The play scene adds it at z 5 after a run and is told when the player closes it (the next
// button or the back key); it then removes itself.
//
// Children: the layout "MissionAccomplished.ccbi" in node 9 (missions container 1, rank
// container 2 with the insignia 3, the rank's name 4 and level 5), the menu 6 with get-it 7 and
// next 8, the pop-ups' backdrop 10 (z 19) and the pop-up shown (z 20). A layout that is missing
// or lacks a tag leaves a screen with only the next button, so the end of the run goes on.
//
// Every delay is an action on this layer, the rows or the new insignia: removed, the screen
// stops what is pending (a reward not paid stays waiting for the next run). Game thread only.
#include <deque>
#include <vector>

#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "rewards/UnlockNode.h"

namespace engine {
class Label;
class MenuItemSprite;
class Node;
class Sprite;
} // namespace engine
class ItemConfig;
class MilitarRange;
class MissionAccomplishedLayerDelegate;
class MissionRow;

class MissionAccomplishedLayer : public SwallowTouchesLayer,
                                 public UnlockNodeDelegate,
                                 public AndroidBackButtonDelegate {
public:
    static constexpr const char* kLayoutFile = "MissionAccomplished.ccbi";
    static constexpr int kMissionsTag = 1;
    static constexpr int kRankTag = 2;
    static constexpr int kRankImageTag = 3;
    static constexpr int kRankNameTag = 4;
    static constexpr int kRankLevelTag = 5;
    static constexpr int kMenuTag = 6;
    static constexpr int kGetItTag = 7;
    static constexpr int kNextTag = 8;
    static constexpr int kLayoutTag = 9;
    static constexpr int kBackdropTag = 10;
    static constexpr int kPulseTag = 11; // the pulsing copy inside the insignia
    static constexpr int kUnlockZ = 20;
    static constexpr int kBackdropZ = 19;
    static constexpr int kFlashZ = 10;

    MissionAccomplishedLayer() = default;
    static MissionAccomplishedLayer* create(); // autoreleased; the plain constructor and init
    bool init();
    // The slide-in of both containers, once.
    void onEnter() override;

    void setDelegate(MissionAccomplishedLayerDelegate* delegate) { _delegate = delegate; }

    // Pays the waiting rewards 0.5 s apart in row order; with every mission accomplished the
    // promotion follows 1 s after the last, otherwise the next button shows at once. Only while
    // the get-it button shows.
    void didTapGetItItem();
    // Tells the delegate and leaves, once.
    void didTapCloseItem();
    // What the new rank unlocks: the new flags, the free items owned, the new-items count (one
    // store batch), then the pop-ups 0.5 s later.
    void showUnlockedItems();
    // The next pop-up, or the end of the announcements (backdrop gone, next button shown).
    void showNextUnlockedItem();
    void didCloseUnlockNode() override;
    // Get-it while it shows, else next while it shows, else nothing.
    void didTapAndroidBackButton() override;

    const std::vector<MissionRow*>& getRows() const { return _rows; }
    const std::deque<ItemConfig*>& getUnlockQueue() const { return _unlockQueue; }
    engine::MenuItemSprite* getGetItButton() const;
    engine::MenuItemSprite* getNextButton() const;
    engine::Node* getRankContainer() const;
    engine::Node* getMissionsContainer() const;

private:
    bool readLayout();
    void promote();
    void impact(const MilitarRange* newRank, engine::Sprite* newImage);
    void showCoinPrize(int coins);
    void replaceRows();
    void showNextButton();
    engine::MenuItemSprite* makeButton(const char* captionKey, void (MissionAccomplishedLayer::*action)());

    MissionAccomplishedLayerDelegate* _delegate = nullptr; // the play scene, which owns this layer
    std::vector<MissionRow*> _rows;                        // children of the missions container
    std::deque<ItemConfig*> _unlockQueue;                  // catalogue items live for the program
    bool _multiplayerUnlockPending = false;
    bool _eliteUnlockPending = false;
    bool _laidOut = false; // the layout was read with every tag
    bool _slidIn = false;
    bool _closed = false;
    int _rewardCoins = 0; // of the rank just completed
};

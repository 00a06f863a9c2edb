#pragma once
// The main menu, laid over the idle play layer of a play scene in menu mode (z 5, tag 4). It is
// built in code, in one pass: the options button (top-right) that drops the options clip, the
// shop button (bottom-right), and, once the tutorial is done, the rank panels at the top with the
// equipment preview, the rank box and, from rank level 10, the elite-mode toggle; then the
// blinking tap-to-play text and its elite hint, the badges, and the layer's own touch listener.
// Before the tutorial is done the button menu is hidden and only the tap-to-play text shows.
//
// A tap that no button takes starts the run: the menu hides, stops listening and half a second
// later asks the running play scene to start. The buttons, the clip and its catcher lie above the
// layer, so their touches never reach its listener. The back key always opens the quit prompt:
// the play scene's routing stops at this layer, so the screens it holds never see the key.
//
// Children by tag (z): 1 the clip (2), 2 its catcher (1), 10 the button menu (0) holding the
// options (1), shop (2) and elite toggle (11) buttons, 15 the elite hint (0); the screens the
// clip's rows open at z 3. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class MenuItemSprite;
class Node;
class Touch;
class TouchListener;
} // namespace engine
class GameState;
class MenuClip;

class MenuLayer : public engine::Layer, public AndroidBackButtonDelegate {
public:
    static constexpr float kStartDelay = 0.5f;
    static constexpr float kClipMoveDuration = 0.25f;
    static constexpr int kClipMoveActionTag = 1;
    static constexpr int kClipTag = 1;
    static constexpr int kClipZ = 2;
    static constexpr int kSwallowTag = 2;
    static constexpr int kSwallowZ = 1;
    static constexpr int kButtonsTag = 10;
    static constexpr int kOptionsItemTag = 1; // in the button menu
    static constexpr int kShopItemTag = 2;    // in the button menu
    static constexpr int kEliteItemTag = 11;  // in the button menu
    static constexpr int kEliteNewTag = 12;   // on the toggle
    static constexpr int kEliteSwitchTag = 13;
    static constexpr int kEliteLabelTag = 14;
    static constexpr int kEliteHintTag = 15;
    static constexpr int kScreenZ = 3;     // the screens opened from the clip
    static constexpr int kBadgeTag = 20;   // the count badge on the shop or options button
    static constexpr int kRankBoxTag = 21; // children the layout needs no tag for; tests look
    static constexpr int kPreviewTag = 22; // them up by these
    static constexpr int kTapToPlayTag = 23;
    static constexpr float kPreviewScale = 0.35f;

    // Autoreleased; the run state is only handed to the equipment preview, never kept.
    static MenuLayer* create(GameState* state);
    // The menu sheet ("menu.plist" frames, "menu.png") in and out of the caches. The play scene
    // removes it when a run starts.
    static void removeTextures();
    static void preloadTextures();
    // The current rank level reaches the elite-mode unlock level (10).
    static bool isEliteModeUnlocked();
    ~MenuLayer() override;

    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event); // always claims
    void onTouchEnded(engine::Touch* touch, engine::Event* event); // the tap to play

    // The tap to play: elite mode on the running scene's run state when it is selected and the
    // rank level is at least 10; the menu hides and stops listening; GameScene::startGame 0.5 s
    // later.
    void startGame();

    // The options button: opens the clip with "menu.ogg".
    void didTapMenuItem();
    // The clip's move (0.25 s, action tag 1), acting only when it changes the clip's state; the
    // catcher shown or hidden in any case; "menu.ogg" when asked.
    void openClip(bool withSound);
    void closeClip(bool withSound);
    MenuClip* getClip() const;

    // A new shop scene that does not take over the run state, through the doors.
    void didTapShopItem();
    // From rank level 10: flips the stored elite setting and, the first time, removes the "new"
    // mark for good.
    void didTapEliteModeItem();
    // The toggle's switch, label and panel colours and the hint follow the setting.
    void updateEliteModeItem();
    void didTapAndroidBackButton() override; // the quit prompt

    // The clip's rows: "buttonOpen.ogg", the screen at z 3 (nothing when it cannot be made), and
    // the clip raised without "menu.ogg".
    void didTapSettingsItem();
    void didTapAchievementsItem();
    void didTapMissionsItem();
    void didTapDailyRewardItem();
    void didTapPokerItem();       // no chips brought from a run
    void didTapMultiplayerItem(); // and the two-player badge flag cleared and saved

    // Handlers that no item of the menu is bound to.
    void didTapStatisticsItem() {}
    void didTapRankingItem();
    void didTapLeaderboardItem();
    void didTapGameCenterItem();
    void didTapSkerrin2Item();

    engine::Node* getButtonMenu() const;
    engine::MenuItemSprite* getOptionsItem() const;
    engine::MenuItemSprite* getShopItem() const;
    engine::MenuItemSprite* getEliteItem() const; // null below rank level 10
    engine::TouchListener* getTouchListener() const { return _touchListener.get(); }

protected:
    MenuLayer() = default;
    bool init(GameState* state);

private:
    void buildRankPanels(GameState* state);
    void buildEliteToggle(engine::Node* buttons, float x, float lowerPanelBottom, float scale);
    void addBadge(engine::Node* button, int count);
    // A row's screen (null: nothing is added) at z 3, then the clip raised silently.
    void openScreen(engine::Node* screen);

    engine::RefPtr<engine::TouchListener> _touchListener;
};

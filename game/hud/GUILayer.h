#pragma once
// The run HUD, the play scene's child tag 2 at z 2. Two panels read from "HudInfo.ccbi" (tag 30
// for player 1, tag 31 for player 2, shown in two-player runs only) with each player's hearts,
// shields, ammunition bar, avatar and power-up slot; on player 1's panel also the distance and
// coin digits, the coin icon, the score multiplier and, in one-player runs, the missions strip.
// A menu (tag 33) holds the pause button (tag 48). Hidden until runEntry slides it in.
//
// The per-frame refresh compares before it writes: a frame on which nothing changed sets no
// text, no frame and no colour, starts no action and allocates nothing. A layout that lacks its
// file or a tag (one log line) leaves a HUD that refreshes what it has.
//
// The feedback of GUILayerPickups.cpp adds its letters, icons, halos, badge and banners to the
// layer itself (never to a panel), so they move with it; each removes itself when its animation
// ends. Positions are in the layer's space, which is the screen's while the HUD is in view.
// Game thread only.
#include <array>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "kinds/GameEntityType.h"
#include "online/UserScore.h"

class GameScene;
class GameState;
class Mission;

namespace engine {
class CustomEvent;
class CustomEventListener;
class Label;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
} // namespace engine

class GUILayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "HudInfo.ccbi";
    // Children of the layer and its actions.
    static constexpr int kInfoTagPlayer1 = 30;
    static constexpr int kInfoTagPlayer2 = 31;
    static constexpr int kMenuTag = 33;
    static constexpr int kPauseItemTag = 48;
    static constexpr int kNextScoreBadgeTag = 40;
    static constexpr int kBadgeWatchActionTag = 41; // on the badge
    static constexpr int kEntryActionTag = 38;
    static constexpr int kExitActionTag = 39;
    // Children of each panel.
    static constexpr int kEmptyHeartTag = 1; // 1, 2, 3
    static constexpr int kFullHeartTag = 4;  // 4, 5, 6
    static constexpr int kAmmoBackgroundTag = 7;
    static constexpr int kAmmoPictureTag = 8;
    static constexpr int kGunFrameTag = 9;
    static constexpr int kDistanceDigitTag = 10; // 10 (ten-thousands) .. 14 (units)
    static constexpr int kDistanceUnitTag = 15;
    static constexpr int kCoinDigitTag = 16; // 16 .. 20
    static constexpr int kPowerUpSlotTag = 21;
    static constexpr int kCoinIconTag = 22;
    static constexpr int kAmmoBarTag = 34;
    static constexpr int kShieldTag = 42; // 42, 43, 44
    static constexpr int kAvatarIconTag = 47;
    static constexpr int kRankIconTag = 51;
    static constexpr int kMultiplierTag = 52;
    static constexpr int kMissionButtonsTag = 53;
    static constexpr int kMissionButtonTag = 54; // 54 .. 57
    static constexpr int kMissionCountTag = 58;  // 58 .. 61
    static constexpr int kStripMissions = 4;

    static constexpr float kAmmoStep = 7.6923075f; // 100 / 13 as a float: the bar's 13 steps
    static const engine::Color3B kDigitLit;        // distance digits above their power of ten
    static const engine::Color3B kDigitUnlit;
    static const engine::Color3B kCoinDigitLit;
    static const engine::Color3B kCoinDigitUnlit;

    // The HUD of that play scene's run; autoreleased; null only when the engine's layer fails.
    static GUILayer* create(GameScene* scene);

    // Refreshes once, then every frame.
    void onEnter() override;
    void update(float dt) override;
    // Hearts, shields, digits, the coin pulse and the ammunition bars from the running play
    // scene's run state; nothing without one. dt is not used.
    void updateHUD(float dt);
    // The missions strip of a one-player run; refreshIcons puts each mission's icon on its button
    // when it differs.
    void updateMissions(bool refreshIcons);

    // The pause and mission buttons: the running play scene pauses with its pause screen, and
    // "buttonOpen.ogg" plays whether it paused or not.
    void didTapPauseItem(engine::Ref* sender);
    void didTapMissionItem();
    void didAccomplishMission(engine::CustomEvent* event);

    // Slides in from (0, H) to the origin in 1 s, unless the slide runs already (tag 38).
    void runEntry();
    // Slides up to (0, H) in 0.5 s, unless the slide runs already (tag 39); stays visible there.
    void runExit();

    // The screen position of player 1's coin icon, where collected coins fly to; the layer's
    // top-left corner when the panel has none.
    engine::Vec2 getCoinIconPosition() const;

    // --- Pick-up feedback and banners (GUILayerPickups.cpp) ---

    // A power-up player 1 (or, for any other number, player 2) has just received, picked at a
    // screen position. Samba: nothing. Health pack: a halo on the heart of the lives now held
    // (1 to 3). A weapon load: its small icon flies to the player's slot in 1 s with a trail,
    // and the slot shows it on arrival.
    void didPickPowerUp(GameEntityType type, const engine::Vec2& position, int player);
    // The player's power-up slot shows "guiIconEmpty.png" again.
    void didFinishPowerUp(int player);
    // The B-O-N-U-S row rises at the bottom middle with the letters before the picked one lit;
    // the picked letter (23..27) flies from its screen position to its place in 1 s; the row
    // leaves 2 s after it arrives. The S pops the five letters in turn, each with "bonus.ogg".
    void didPickBonusLetter(GameEntityType type, const engine::Vec2& position);
    // The badge (tag 40) of a score to beat with the metres left, replacing the one shown: it
    // stays 2.5 s, or with followUntilPassed leaves as soon as the run's distance passes it.
    void showNextScoreToBeat(const UserScore& score, bool followUntilPassed);
    bool isShowingNextScoreToBeat() const;
    // The new-record banner along the bottom right for 3 s, with "bonus.ogg"; the score is not shown.
    void showNewRecord(const UserScore& score);
    // The stage's number and title along the bottom right for 3 s.
    void showLevelEntry(const std::string& title, int stageNumber);
    // The run's missions as rows sliding in from the left one after another, and out again.
    void showMissions();

    // The panel of player 1 (or, for any other number, player 2); null when missing.
    engine::Node* getPanel(int player) const;
    // The player's power-up slot (tag 21 of the panel); null when the layout has none.
    engine::Sprite* getPowerUpSlot(int player) const;

    // The values every HUD of the process shares: the coin count of the last refresh and the
    // scale coin pulses return to (0 until the first refresh reads it). A director reset clears them.
    static int getPreviousCoinCount();
    static float getCoinDigitBaseScale();

    ~GUILayer() override;

protected:
    GUILayer() = default;
    bool init(GameScene* scene);

private:
    // The children of one panel the refresh writes, found once by tag (owned by the panel).
    struct Panel {
        engine::Node* node = nullptr;
        std::array<engine::Node*, 3> emptyHearts{};
        std::array<engine::Node*, 3> fullHearts{};
        std::array<engine::Node*, 3> shields{};
        std::array<engine::Label*, 5> distanceDigits{};
        std::array<engine::Label*, 5> coinDigits{};
        engine::ProgressTimer* ammoBar = nullptr;
        std::array<engine::MenuItemSprite*, kStripMissions> missionButtons{};
        std::array<engine::Label*, kStripMissions> missionCounts{};
        float shownAmmo = -1.0f; // the bar's percentage as last set
    };
    // What a mission button shows, so an unchanged mission looks nothing up.
    struct StripSlot {
        const Mission* mission = nullptr;
        bool accomplished = false;
    };

    void buildPanel(int player);
    void findPanelChildren(Panel& panel);
    void makeAmmoBar(Panel& panel);
    void addPauseButton();
    void centreMissionsStrip();
    void refreshPanel(int player, const GameState& state);
    void refreshDigits(std::array<engine::Label*, 5>& labels, int value, const double* thresholds,
                       double real, const engine::Color3B& lit, const engine::Color3B& unlit);
    void pulseCoins(int coins);
    void refreshMissionIcon(int index, const Mission* mission);

    // A label that slides in from the right, stays 3 s and slides back, then goes.
    void runBannerMotion(engine::Node* banner);

    engine::Rect _layoutRect;
    float _missionCountBaseScale = 1.0f;
    std::array<Panel, 2> _panels;
    std::array<StripSlot, kStripMissions> _stripSlots{};
    engine::RefPtr<engine::CustomEventListener> _missionListener;
};

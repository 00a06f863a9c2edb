#pragma once
// The game-over screen of a finished run (the play scene adds it at z 5, no tag): the run's
// statistics panel on the left, the missions of the current rank on the right, and under them a
// bar with home, shop and play-again buttons, each leaving through a new scene switch.
//
// Children by tag: dimming veil 2 (z -1), statistics panel 1 (z 2), ranking form 3 (z 1,
// hidden for the screen's life), missions form 4 (z 1), button bar 9 (z 0), menu 5 (z 2) with
// the shop button 10. Made with its veil only, the screen starts dimming the run as it enters
// the stage and builds the rest over its next frames, one part a frame (the statistics panel;
// the ranking form; the missions form, the bar and the buttons, placed off-screen), so that no
// frame carries the whole build. On the frame after the last part (once) it slides the panel in
// from the left and the rest from the right, then either arms the weapon-upgrade hint (when the
// run asks for it and the first-upgrade mission is still open) or brings up the review prompt
// when the run asked for one; it clears both flags of the run, so a later screen of the same run
// (back from the shop) shows neither again, and keeps the hint flag as it was for its own life:
// the shop it opens starts its upgrade tutorial, and the back key does nothing while it is set
// (nor before the slides, while the screen is not whole).
//
// While the hint is up a touch blocker at z 100 covers the screen; the shop button, lifted onto
// the hint's veil at z 1000, is the only control that answers. The back key closes an open
// share image first. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "engine/base/Ref.h"

namespace engine {
class EventListener;
class LayerColor;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine
class GameOverStats;
class GameState;
class LeaderboardForm;
class MissionForm;
class ShareImageLayer;

class GameOverLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    static constexpr int kStatsTag = 1;
    static constexpr int kDimTag = 2;
    static constexpr int kRankingFormTag = 3;
    static constexpr int kMissionFormTag = 4;
    static constexpr int kMenuTag = 5;
    static constexpr int kBarTag = 9;
    static constexpr int kShopButtonTag = 10; // in the menu
    static constexpr int kCaptionTag = 8;     // on a button
    static constexpr int kBadgeTag = 11;      // on the shop button
    static constexpr int kHintBlockerZ = 100;
    static constexpr int kHintZ = 1000;
    static constexpr float kHintDelay = 1.5f; // s after entering
    static constexpr float kSlideSeconds = 0.75f;
    static constexpr int kBuildSteps = 3; // frames of parts after the one that adds the screen

    // Autoreleased. The run state stays the play scene's (or the shop's); the screen only
    // reads it and clears its game-over flags.
    static GameOverLayer* create(GameState* state);
    ~GameOverLayer() override;

    void didTapPlayItem(); // a new run with the players and mode of the one that ended
    void didTapShopItem(); // the shop, which takes this run's state over
    void didTapHomeItem(); // the play scene in menu mode
    void didTapAndroidBackButton() override;
    void onEnter() override;
    // The next part, or once all are in, the entry; then it stops.
    void update(float dt) override;
    // Every part is in (the entry may still be a frame away).
    bool isBuilt() const { return _built >= kBuildSteps; }
    // The slides have started.
    bool hasEntered() const { return _slid; }
    // Reloads the missions form: a mission done while the screen is up shows at once.
    void didAccomplishMission();

    GameOverStats* getStats() const;
    LeaderboardForm* getRankingForm() const;
    MissionForm* getMissionForm() const;
    engine::Menu* getMenu() const;
    engine::Sprite* getBar() const;
    engine::MenuItemSprite* getShopButton() const { return _shopButton; }
    engine::MenuItemSprite* getPlayButton() const { return _playButton; }
    engine::MenuItemSprite* getHomeButton() const { return _homeButton; }
    ShareImageLayer* getShareImage() const;
    // The hint's veil (z 1000) once armed; null otherwise.
    engine::LayerColor* getHintLayer() const { return _hintLayer; }
    bool getWeaponUpgradeHint() const { return _weaponUpgradeHint; }
    GameState* getGameState() const { return _state; }

protected:
    GameOverLayer() = default;
    bool init(GameState* state);

private:
    // The pictures of the rank's missions and of the run's equipment preview, asked to
    // decode first in the background.
    static void prefetchPictures(GameState* state);
    void buildStats();
    void buildRankingForm();
    void buildMissionsAndButtons();
    // The slides, the one prompt, the run's flags cleared.
    void enterStage();
    void place(float panelScale);
    void addButtons(engine::Menu* menu);
    void addBadge();
    // The open mission whose first weapon upgrade the hint points at, 0 to 3; -1 for none.
    static int firstUpgradeMissionIndex();
    void armHint(int row);
    void showHint(int row);

    GameState* _state = nullptr; // owned by the play scene (or the shop after it)
    engine::MenuItemSprite* _shopButton = nullptr;
    engine::MenuItemSprite* _playButton = nullptr;
    engine::MenuItemSprite* _homeButton = nullptr;
    engine::LayerColor* _hintLayer = nullptr;
    bool _weaponUpgradeHint = false; // the run's, as the screen entered the stage
    bool _entered = false;           // the veil has started to darken
    bool _slid = false;
    int _built = 0; // parts built of kBuildSteps
    float _panelScale = 1.0f;
    float _panelWidth = 0.0f; // the statistics panel's, which the forms take
    engine::RefPtr<engine::EventListener> _missionListener;
};

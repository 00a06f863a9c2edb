#pragma once
// The main menu, laid over the idle play layer of a play scene in menu mode (z 5, tag 4). A tap
// that no button takes starts the run: the menu hides, stops listening, and half a second later
// asks the play scene to start. Its buttons so far, the settings button in the top-right corner,
// the daily-reward item at the left edge, the missions item in the bottom-left corner and the
// achievements item in the bottom-right corner, sit away from the middle of the screen. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class TouchListener;
}
class GameState;

class MenuLayer : public engine::Layer, public AndroidBackButtonDelegate {
public:
    static constexpr float kStartDelay = 0.5f;
    static constexpr int kSettingsZ = 3;
    static constexpr int kPopUpZ = 3;
    static constexpr int kButtonsTag = 1; // the menu of the menu's buttons
    static constexpr int kSettingsItemTag = 1;
    static constexpr int kDailyRewardItemTag = 4;
    static constexpr int kMissionsItemTag = 5;
    static constexpr int kMissionsLayerTag = 6; // the missions pop-up, a child of the menu
    static constexpr const char* kMissionsItemFrame = "formButtonMissions.png";
    static constexpr int kAchievementsItemTag = 7;
    static constexpr const char* kAchievementsItemFrame = "menuAchievements.png";

    static MenuLayer* create(GameState* state); // autoreleased; the scene owns the run state
    // Unloads the menu sheet ("menu.plist" frames, "menu.png").
    static void removeTextures();
    ~MenuLayer() override;

    // The tap to play: elite mode on the run state when it is selected and the rank level is at
    // least 10; the menu hides and stops listening; GameScene::startGame 0.5 s later.
    void startGame();
    // The two-player setup over the menu.
    void didTapMultiplayerItem();
    // The settings pop-up over the menu (z 3).
    void didTapSettingsItem();
    // The daily-reward pop-up over the menu (z 3), with the open sound.
    void didTapDailyRewardItem();
    // The missions pop-up over the menu (z 3), with the open sound; one at a time.
    void didTapMissionsItem();
    // The leaderboard pop-up over the menu (z 3), with the open sound.
    void didTapLeaderboardItem();
    // The achievements screen over the menu (z 3), with the open sound.
    void didTapAchievementsItem();
    // Goes to the menu's own pop-ups first (the top-most visible one that takes it); with none
    // open, the quit prompt.
    void didTapAndroidBackButton() override;

protected:
    MenuLayer() = default;
    bool init(GameState* state);

private:
    GameState* _state = nullptr;
    engine::RefPtr<engine::TouchListener> _touchListener;
    bool _started = false;
};

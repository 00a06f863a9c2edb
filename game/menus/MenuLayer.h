#pragma once
// The main menu, laid over the idle play layer of a play scene in menu mode (z 5, tag 4). A tap
// that no button takes starts the run: the menu hides, stops listening, and half a second later
// asks the play scene to start. Game thread only.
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

    static MenuLayer* create(GameState* state); // autoreleased; the scene owns the run state
    // Unloads the menu sheet ("menu.plist" frames, "menu.png").
    static void removeTextures();
    ~MenuLayer() override;

    // The tap to play: elite mode on the run state when it is selected and the rank level is at
    // least 10; the menu hides and stops listening; GameScene::startGame 0.5 s later.
    void startGame();
    // The two-player setup over the menu.
    void didTapMultiplayerItem();
    // The missions pop-up over the menu (z 3), from the missions item at the bottom left.
    void didTapMissionsItem();
    // The back key closes an open missions pop-up; otherwise nothing.
    void didTapAndroidBackButton() override;

    static constexpr int kMissionsMenuTag = 1;
    static constexpr int kMissionsLayerTag = 2;
    static constexpr const char* kMissionsItemFrame = "formButtonMissions.png";

protected:
    MenuLayer() = default;
    bool init(GameState* state);

private:
    GameState* _state = nullptr;
    engine::RefPtr<engine::TouchListener> _touchListener;
    bool _started = false;
};

#pragma once
// The local two-player setup over the main menu. While it is up the run under it is paused
// without the pause screen; leaving resumes it. Its play button starts a two-player run in a
// new play scene. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class MultiplayerLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    static constexpr int kTag = 12; // under the play scene

    MultiplayerLayer() = default;
    static MultiplayerLayer* create(); // autoreleased; the plain constructor and init
    bool init();

    void onEnter() override;
    void onExit() override;

    // GameScene::create(true, 2, elite, nullptr) through the doors; elite when it is selected
    // and the rank allows it.
    void didTapPlayItem();
    void didTapCloseItem(); // leaves the setup
    void didTapAndroidBackButton() override { didTapCloseItem(); }
};

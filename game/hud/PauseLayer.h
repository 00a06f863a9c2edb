#pragma once
// The pause screen (the play scene adds it at z 4, tag 3): resume, restart and back to the
// menu; the back key resumes. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class PauseLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    PauseLayer() = default;
    static PauseLayer* create(); // autoreleased; the plain constructor and init
    bool init();

    void didTapResumeItem();  // the run goes on (GameScene::resumeGame)
    void didTapRestartItem(); // a new run with the same players and mode, through the doors
    void didTapHomeItem();    // the play scene in menu mode, through the doors
    // Sets the play layer's hide-foreground flag.
    void didTapHideForegroundItem();
    void didTapAndroidBackButton() override { didTapResumeItem(); }
};

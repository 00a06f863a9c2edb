#pragma once
// The prompt asking whether to leave the game, opened by the back key in the main menu: a
// full-screen touch blocker at the top of the running scene with a dimming veil and the quit
// panel. The back key, or the close button, removes it. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class QuitLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    // Makes the prompt and adds it to the running scene at z 999999.
    static void show();
    static QuitLayer* create(); // autoreleased, added nowhere

    // False only when the touch blocker cannot be made.
    bool init();
    // "buttonClose.ogg" and the prompt goes.
    void didTapAndroidBackButton() override;

protected:
    QuitLayer() = default;
};

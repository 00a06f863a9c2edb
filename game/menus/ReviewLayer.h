#pragma once
// The prompt asking the player to rate the game in the store: a full-screen touch blocker at
// the top of the running scene with a dimming veil and the review panel. The back key acts as
// the close button. It removes itself; nothing else refers to it. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class ReviewLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    // Makes the prompt and adds it to the running scene at z 999999.
    static void show();
    static ReviewLayer* create(); // autoreleased, added nowhere

    bool init();
    void didTapAndroidBackButton() override;

protected:
    ReviewLayer() = default;
};

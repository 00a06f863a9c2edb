#pragma once
// The daily-prize screen, opened by the play scene at the end of a run while a completed word's
// prize waits (z 5). It slides in from the right over a darkening veil, waits for the claim
// (the get-prize button, or the back key while the button shows), then slides out to the left
// and tells its delegate, once, before it leaves the scene. Touches below it are blocked
// throughout. Game thread only.
//
// Children: tag 1 the black veil (z 0, made when the screen enters the stage), tag 2 the
// DailyRewardAccomplishedNode (z 1).
#include <cstdint>

#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class DailyRewardAccomplishedDelegate;

class DailyRewardAccomplishedLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    static constexpr int kVeilTag = 1;
    static constexpr int kNodeTag = 2;
    static constexpr uint8_t kVeilOpacity = 160;
    static constexpr float kVeilFadeIn = 1.5f;
    static constexpr float kVeilFadeOut = 0.25f;
    static constexpr float kSlideTime = 0.75f;

    DailyRewardAccomplishedLayer() = default;
    static DailyRewardAccomplishedLayer* create(); // autoreleased; the plain constructor and init
    // False when the layer or its content (the layout) cannot be made.
    bool init();
    void onEnter() override;

    void setDelegate(DailyRewardAccomplishedDelegate* delegate) { _delegate = delegate; }
    // Slides out; at the end tells the delegate and leaves the scene. Once.
    void runExit();
    // Claims the prize while the button shows; ignored after the claim.
    void didTapAndroidBackButton() override;

private:
    DailyRewardAccomplishedDelegate* _delegate = nullptr; // the play scene, which owns this layer
    bool _exiting = false;
};

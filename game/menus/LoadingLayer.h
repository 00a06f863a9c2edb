#pragma once
// The loading overlay: swallows every touch and shows the spinner near the bottom-right corner
// (z 1), over a half-dark veil (z 0, tag 1) once fadeIn has been called. The doors show it bare
// while they are closed; the play scene with the veil while a rewarded video is on its way.
// Game thread only.
#include "core/ui/SwallowTouchesLayer.h"

class LoadingLayer : public SwallowTouchesLayer {
public:
    static constexpr int kVeilTag = 1;
    static constexpr int kSpinnerTag = 2;
    static constexpr uint8_t kVeilOpacity = 128;

    LoadingLayer() = default;
    // Autoreleased; the plain constructor and init, for callers that want one line.
    static LoadingLayer* create();

    // Adds the spinner at (width - 0.75 x spinner width, 0.75 x spinner height). A missing
    // spinner image is logged by the texture cache and leaves the layer without one.
    bool init();
    // Adds the black veil and fades it to opacity 128 over the given seconds; with the veil
    // already there it does nothing (its fade is not restarted).
    void fadeIn(float seconds);
    // Fades the veil, if any, out over the seconds and removes the overlay after them.
    void fadeOutAndRemove(float seconds);
    // Removes the overlay from its parent after the delay.
    void remove(float delay);
};

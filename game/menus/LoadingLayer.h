#pragma once
// The loading overlay: swallows touches and shows the spinner near the bottom-right
// corner. Nothing else happens until fadeIn is called. Game thread only.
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
    // Adds a black veil once (tag 1) and fades it to opacity 128 over the given seconds.
    void fadeIn(float seconds);
};

#pragma once
// The credits panel in a dimmed pop-up of its own, which closes on any tap or the back key.
// Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class CreditsLayer : public AutoRemoveLayerColor {
public:
    static CreditsLayer* create(); // autoreleased
    // The pop-up, then the credits panel in its middle.
    bool init();

protected:
    CreditsLayer() = default;
};

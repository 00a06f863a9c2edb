#pragma once
// The dimmed pop-up of the owned vehicles' score multiplier. As yet only its veil: the panel
// with the percentage is not built, and a tap or the back key closes it. Openers make it with
// new and init and hand it to the engine's reference counting. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class MultiplierLayer : public AutoRemoveLayerColor {
public:
    MultiplierLayer() = default;
    static MultiplierLayer* create(); // autoreleased; null when the veil cannot be made
    bool init();
    ~MultiplierLayer() override;
};

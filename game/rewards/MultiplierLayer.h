#pragma once
// The dimmed pop-up of the owned vehicles' score multiplier: the veil with a MultiplierNode in
// its middle. A tap anywhere or the back key closes it. Openers make it with create (or new and
// init) and add it to the running scene. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class MultiplierNode;

class MultiplierLayer : public AutoRemoveLayerColor {
public:
    MultiplierLayer() = default;
    static MultiplierLayer* create(); // autoreleased; null when the veil cannot be made
    // False only when the veil cannot be made; without its layout the pop-up is a bare veil.
    bool init();
    ~MultiplierLayer() override;

    MultiplierNode* getPanel() const;
};

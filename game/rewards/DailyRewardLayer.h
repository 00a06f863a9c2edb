#pragma once
// The daily-reward pop-up the main menu opens: a DailyRewardNode in the middle of a dimmed
// veil, closed like every AutoRemoveLayerColor (a touch ending anywhere, or the back key).
// Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class DailyRewardLayer : public AutoRemoveLayerColor {
public:
    DailyRewardLayer() = default;
    static DailyRewardLayer* create(); // autoreleased; the plain constructor and init
    // False when the pop-up or its content (the layout) cannot be made.
    bool init();
};

#pragma once
// The country picker of the own leaderboard, a dimmed pop-up. For now the pop-up alone; its
// grid of flags comes with the leaderboard screens. Made with new and init, autoreleased by
// its opener. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class CountrySelectionLayer : public AutoRemoveLayerColor {
public:
    CountrySelectionLayer() = default;
    bool init();
};

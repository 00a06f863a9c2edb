#pragma once
// The country picker of the own leaderboard, a dimmed pop-up holding a CountrySelectionForm,
// closed by a tap anywhere the grid does not take or by the back key. Made with new and init,
// autoreleased by its opener. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class CountrySelectionLayer : public AutoRemoveLayerColor {
public:
    CountrySelectionLayer() = default;
    bool init();
};

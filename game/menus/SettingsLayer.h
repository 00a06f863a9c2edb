#pragma once
// The settings pop-up: the dimmed pop-up holding the settings panel in its middle. It closes,
// with the close sound, when a touch that no item takes ends or on the back key. Made with new
// and init by its opener, which autoreleases it. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class SettingsLayer : public AutoRemoveLayerColor {
public:
    SettingsLayer() = default;
    bool init();
};

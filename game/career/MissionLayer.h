#pragma once
// The dimmed missions pop-up. As yet only its veil: the missions panel it holds is not built,
// and a tap or the back key closes it. Openers make it with new and init and hand it to the
// engine's reference counting. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class MissionLayer : public AutoRemoveLayerColor {
public:
    MissionLayer() = default;
    static MissionLayer* create(); // autoreleased; null when the veil cannot be made
    bool init();
    ~MissionLayer() override;
};

#pragma once
// The dimmed missions pop-up: the missions form (skip buttons on open missions) over the veil
// of AutoRemoveLayerColor, which a tap beside the form or the back key closes. The main menu
// and the shop's header open it. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class MissionForm;

class MissionLayer : public AutoRemoveLayerColor {
public:
    static constexpr int kFormTag = 1;

    MissionLayer() = default;
    static MissionLayer* create(); // autoreleased; null when the veil or the form cannot be made
    bool init();
    ~MissionLayer() override;

    MissionForm* getForm() const;
};

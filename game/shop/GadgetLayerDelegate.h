#pragma once
// Told which gadget the player chose in the gadget layer, just before the layer closes. A layer
// closed without a choice tells nothing. The layer never owns its delegate.
#include "kinds/GadgetType.h"

class GadgetLayerDelegate {
public:
    virtual ~GadgetLayerDelegate() = default;

    virtual void willCloseWithGadgetSelection(GadgetType gadget) = 0;
};

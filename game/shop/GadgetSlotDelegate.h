#pragma once
// Told when a gadget slot is tapped, with the slot's gadget (0 for an empty slot). The slot
// never owns its delegate.
#include "kinds/GadgetType.h"

class GadgetSlotDelegate {
public:
    virtual ~GadgetSlotDelegate() = default;

    virtual void didTapGadgetSlot(GadgetType gadget) = 0;
};

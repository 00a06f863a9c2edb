#pragma once
// One gadget slot as a menu item: the slot frame, small ("gadgetSlotSmall.png") or large
// ("gadgetSlot.png"), with the gadget's icon (tag 1000) filling the slot's width, or empty.
// A tap is reported to the delegate with the slot's gadget, also when the slot is empty.
// Game thread only.
#include "engine/scene/MenuItemImage.h"
#include "kinds/GadgetType.h"

class GadgetSlotDelegate;

class GadgetSlot : public engine::MenuItemImage {
public:
    static constexpr int kIconTag = 1000;

    // Autoreleased. Null only when the engine's item cannot be made; a missing frame leaves
    // an empty image (logged).
    static GadgetSlot* createWithType(GadgetType type, bool small);
    virtual bool initWithType(GadgetType type, bool small);

    // Replaces the icon; 0 empties the slot.
    void setType(GadgetType type);
    GadgetType getType() const { return type; }
    void didTapItem(); // the item's callback

    GadgetType type = GadgetType::None;
    GadgetSlotDelegate* delegate = nullptr; // not owned; set by the host after creation

protected:
    GadgetSlot() = default;
};

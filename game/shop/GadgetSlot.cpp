/*
 * Draws a menu item from a slot frame and lays a gadget's icon over it, and passes taps on
 * together with the gadget it holds. Taps come from the menu or, for a disabled slot, from a
 * direct call to didTapItem.
 */
#include "shop/GadgetSlot.h"

#include <new>

#include "catalogue/GadgetConfig.h"
#include "core/ui/SpriteOrEmpty.h"
#include "shop/GadgetSlotDelegate.h"

GadgetSlot* GadgetSlot::createWithType(GadgetType type, bool small) {
    return engine::createRef(new (std::nothrow) GadgetSlot(),
                             [&](GadgetSlot* slot) { return slot->initWithType(type, small); });
}

bool GadgetSlot::initWithType(GadgetType gadget, bool small) {
    const char* frame = small ? "gadgetSlotSmall.png" : "gadgetSlot.png";
    delegate = nullptr;
    // Normal, selected and disabled images share one frame, so a disabled slot looks the same as
    // an enabled one.
    if (!initWithImages(spriteOrEmpty(frame), spriteOrEmpty(frame), spriteOrEmpty(frame),
                        [this](engine::Ref*) { didTapItem(); }))
        return false;
    if (auto* selected = dynamic_cast<engine::Sprite*>(getSelectedImage()))
        selected->setBlendFunc(engine::kAdditive);
    // Comes after the images, because the icon is scaled to the item's width.
    setType(gadget);
    return true;
}

void GadgetSlot::setType(GadgetType gadget) {
    // The old icon goes first, so the early returns below leave the slot empty. The type is stored
    // even when no icon follows, and a tap still reports it.
    removeChildByTag(kIconTag);
    type = gadget;
    if (gadget == GadgetType::None) return;
    const GadgetConfig* config = GadgetConfig::getGadget(gadget);
    if (!config) return; // a type the catalogue does not offer has no icon
    engine::Sprite* icon = spriteOrEmpty(config->image);
    icon->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    const float iconWidth = icon->getContentSize().width;
    // An icon 80 wide in a slot 120 wide gets scale 1.5, in height too. The test avoids dividing
    // by zero for an empty picture.
    if (iconWidth > 0.0f) icon->setScale(getContentSize().width / iconWidth);
    addChild(icon, 0, kIconTag);
}

void GadgetSlot::didTapItem() {
    if (delegate) delegate->didTapGadgetSlot(type);
}

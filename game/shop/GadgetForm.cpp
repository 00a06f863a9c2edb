/*
 * Turns a layout file into a working panel in two stages. The first, init, reads the layout and
 * has configure check it, swap the placeholders for real slots and bind the buttons; the second,
 * loadWithReplacement, fills in the texts for the chosen mode. Children are found by tag through
 * the getters each time, not kept in fields, so the tags in the header and in the layout must
 * agree. A tap goes from button to slot to the slot's delegate.
 */
#include "shop/GadgetForm.h"

#include <new>

#include "catalogue/GadgetConfig.h"
#include "core/profile/GameManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "shop/GadgetSlot.h"

namespace {

// Gathers the profile's four separate fields so that they can be indexed. The slot must be 1 to
// kNumSlots; it is not checked here.
GadgetType profileGadget(int slot) {
    const GameManager* profile = GameManager::getInstance();
    const int gadgets[GadgetConfig::kNumSlots] = {profile->_gadget1, profile->_gadget2, profile->_gadget3,
                                                  profile->_gadget4};
    return static_cast<GadgetType>(gadgets[slot - 1]);
}

} // namespace

GadgetForm* GadgetForm::createWithReplacement(bool replacement) {
    GadgetForm* form = engine::createRef(new (std::nothrow) GadgetForm());
    // Reached only with a form whose init succeeded, because loadWithReplacement uses the buttons
    // and labels without null checks.
    if (form) form->loadWithReplacement(replacement);
    return form;
}

bool GadgetForm::init() {
    if (!engine::Node::init()) return false;
    if (!LayoutReaderHelper::readNodeFromFile(kLayoutFile, this)) return false;
    return configure();
}

// Runs once, after the layout is read: a second run would enlarge and shift the buttons again.
bool GadgetForm::configure() {
    engine::Menu* menu = getMenu();
    // Everything is checked before anything is changed, so the code below can use the getters'
    // results directly. The getters cast by type, so a child of the wrong type counts as missing
    // too. The loop stops at the first gap.
    bool complete = menu && getBackground() && getTitle();
    for (int slot = 1; slot <= GadgetConfig::kNumSlots && complete; ++slot)
        complete = menu->getChildByTag(kFirstSlotTag + slot - 1) && getButton(slot) && getDescription(slot) &&
                   getButtonLabel(slot);
    if (!complete) {
        engine::log("GadgetForm: %s lacks a tagged child", kLayoutFile);
        return false;
    }

    getTitle()->setString(LocalizedString("SHOP_GADGETS"));
    // A copy, taken before the last loop makes button 1 four times as high. All four buttons and
    // descriptions are sized from button 1.
    const engine::Size button = getButton1()->getContentSize();
    for (int slot = 1; slot <= GadgetConfig::kNumSlots; ++slot)
        getDescription(slot)->setMaxLineWidth(button.width);

    // The layout only marks where the slots go.
    for (int slot = 1; slot <= GadgetConfig::kNumSlots; ++slot) {
        const int tag = kFirstSlotTag + slot - 1;
        engine::Node* placeholder = menu->getChildByTag(tag);
        GadgetSlot* item = GadgetSlot::createWithType(profileGadget(slot), false);
        if (!item) return false;
        item->setPosition(placeholder->getPosition());
        // The slot takes over the placeholder's tag, so the placeholder must go first; otherwise
        // getItem could find it instead of the slot.
        menu->removeChild(placeholder, true);
        menu->addChild(item, item->getLocalZOrder(), tag);
        // Disabling stops the slot's own touches, but didTapSlotItem still reaches it by calling
        // didTapItem directly.
        item->setEnabled(false);
    }

    // Anchored at their centres, the buttons keep their images in place while their touch
    // areas grow upwards over the slots.
    for (int slot = 1; slot <= GadgetConfig::kNumSlots; ++slot) {
        engine::MenuItemSprite* item = getButton(slot);
        item->setCallback([this](engine::Ref* sender) { didTapSlotItem(sender); });
        item->setContentSize(engine::Size(button.width, 4.0f * button.height));
        // Moving up by 1.5 heights keeps the lower edge where it was. A button 40 high centred at
        // y 100 covers 80 to 120; at 160 high and centred at 160 it covers 80 to 240.
        item->setPosition(item->getPosition() + engine::Vec2(0.0f, 1.5f * button.height));
    }
    return true;
}

// Reads the profile again for texts and visibility; the slots' icons were set in configure and are
// not touched here.
void GadgetForm::loadWithReplacement(bool replacement) {
    const char* text = LocalizedString(replacement ? "SHOP_REPLACE_GADGET" : "SHOP_REMOVE_GADGET");
    for (int slot = 1; slot <= GadgetConfig::kNumSlots; ++slot) {
        const GadgetType gadget = profileGadget(slot);
        const bool filled = gadget != GadgetType::None;
        getButton(slot)->setVisible(filled);
        // Disabled as well as hidden, since the enlarged touch area lies over the empty slot.
        getButton(slot)->setEnabled(filled);
        getButtonLabel(slot)->setVisible(filled);
        getDescription(slot)->setVisible(filled);
        if (!filled) continue;
        getButtonLabel(slot)->setString(text);
        const GadgetConfig* config = GadgetConfig::getGadget(gadget);
        // A gadget without a config keeps its button and gets an empty description.
        getDescription(slot)->setString(config ? config->description : std::string());
    }
}

void GadgetForm::didTapSlotItem(engine::Ref* sender) {
    const auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // Button tag 9 gives 9 - 7 + 1 = slot 3, whose item has tag 5. Other tags fall outside 1 to 4,
    // where getItem returns null.
    const int slot = button->getTag() - kFirstButtonTag + 1;
    // Nothing may use the form after this call: the slot's delegate can close the layer and
    // release the form with it.
    if (GadgetSlot* item = getItem(slot)) item->didTapItem();
}

engine::Sprite* GadgetForm::getBackground() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(kBackgroundTag));
}
engine::Menu* GadgetForm::getMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
}
// Gives null until configure has put a GadgetSlot in the placeholder's place. Slots and buttons
// are looked up inside the menu, descriptions and button labels directly under the form.
GadgetSlot* GadgetForm::getItem(int slot) const {
    if (slot < 1 || slot > GadgetConfig::kNumSlots || !getMenu()) return nullptr;
    return dynamic_cast<GadgetSlot*>(getMenu()->getChildByTag(kFirstSlotTag + slot - 1));
}
engine::MenuItemSprite* GadgetForm::getButton(int slot) const {
    if (slot < 1 || slot > GadgetConfig::kNumSlots || !getMenu()) return nullptr;
    return dynamic_cast<engine::MenuItemSprite*>(getMenu()->getChildByTag(kFirstButtonTag + slot - 1));
}
engine::Label* GadgetForm::getTitle() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kTitleTag));
}
engine::Label* GadgetForm::getDescription(int slot) const {
    if (slot < 1 || slot > GadgetConfig::kNumSlots) return nullptr;
    return dynamic_cast<engine::Label*>(getChildByTag(kFirstDescriptionTag + slot - 1));
}
engine::Label* GadgetForm::getButtonLabel(int slot) const {
    if (slot < 1 || slot > GadgetConfig::kNumSlots) return nullptr;
    return dynamic_cast<engine::Label*>(getChildByTag(kFirstButtonLabelTag + slot - 1));
}

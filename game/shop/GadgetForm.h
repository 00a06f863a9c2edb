#pragma once
// The panel of the four equipped gadgets, read from "Gadget.ccbi": each slot large, with its
// gadget's description and a button that reads "SHOP_REMOVE_GADGET" (normal mode) or
// "SHOP_REPLACE_GADGET" (replacement mode). An empty slot shows its frame alone: no button,
// label or description.
//
// The slots show the profile's gadgets as they were when the form was made and never react
// themselves (disabled); a button's tap runs its slot's tap, so the slots' delegate hears it.
// The buttons' touch areas reach four button heights upwards, over their slots. Game thread
// only.
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
} // namespace engine
class GadgetSlot;

class GadgetForm : public engine::Node {
public:
    static constexpr int kBackgroundTag = 1;
    static constexpr int kMenuTag = 2;
    static constexpr int kFirstSlotTag = 3;   // .. 6, inside the menu
    static constexpr int kFirstButtonTag = 7; // .. 10, inside the menu
    static constexpr int kTitleTag = 11;
    static constexpr int kFirstDescriptionTag = 12; // .. 15
    static constexpr int kFirstButtonLabelTag = 16; // .. 19
    static constexpr const char* kLayoutFile = "Gadget.ccbi";

    // Autoreleased. Null, with one log line, when the layout is missing or lacks one of its
    // tagged children.
    static GadgetForm* createWithReplacement(bool replacement);
    bool init();
    // The one-time setup after the layout is read, run by create: the title, the slots in
    // place of the placeholders, the buttons bound and enlarged. False when a tagged child is
    // missing.
    bool configure();

    // Sets the buttons' texts and hides the parts of the empty slots.
    void loadWithReplacement(bool replacement);
    // The buttons' callback: button 7 to 10 taps slot 3 to 6; another sender does nothing.
    void didTapSlotItem(engine::Ref* sender);

    engine::Sprite* getBackground() const;
    engine::Menu* getMenu() const;
    GadgetSlot* getItem(int slot) const; // slot 1 to 4; null outside
    GadgetSlot* getItem1() const { return getItem(1); }
    GadgetSlot* getItem2() const { return getItem(2); }
    GadgetSlot* getItem3() const { return getItem(3); }
    GadgetSlot* getItem4() const { return getItem(4); }
    GadgetSlot* getPreviousItem1() const { return getItem(1); }
    GadgetSlot* getPreviousItem2() const { return getItem(2); }
    GadgetSlot* getPreviousItem3() const { return getItem(3); }
    GadgetSlot* getPreviousItem4() const { return getItem(4); }
    engine::MenuItemSprite* getButton(int slot) const;
    engine::MenuItemSprite* getButton1() const { return getButton(1); }
    engine::MenuItemSprite* getButton2() const { return getButton(2); }
    engine::MenuItemSprite* getButton3() const { return getButton(3); }
    engine::MenuItemSprite* getButton4() const { return getButton(4); }
    engine::Label* getTitle() const;
    engine::Label* getDescription(int slot) const;
    engine::Label* getDescription1() const { return getDescription(1); }
    engine::Label* getDescription2() const { return getDescription(2); }
    engine::Label* getDescription3() const { return getDescription(3); }
    engine::Label* getDescription4() const { return getDescription(4); }
    engine::Label* getButtonLabel(int slot) const;
    engine::Label* getButtonLabel1() const { return getButtonLabel(1); }
    engine::Label* getButtonLabel2() const { return getButtonLabel(2); }
    engine::Label* getButtonLabel3() const { return getButtonLabel(3); }
    engine::Label* getButtonLabel4() const { return getButtonLabel(4); }

protected:
    GadgetForm() = default;
};

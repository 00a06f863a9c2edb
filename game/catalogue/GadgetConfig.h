#pragma once
// The gadgets that go into the profile's four slots, shared by both players. Eighteen types,
// sixteen of them offered; double money and the joker are owned from the start, the others are
// bought, with their prices and unlock ranks from the parameter table's "Gadgets". Game thread
// only.
#include <vector>

#include "catalogue/ItemCatalogue.h"
#include "catalogue/ItemConfig.h"
#include "kinds/GadgetType.h"

class GadgetConfig : public ItemConfig {
public:
    static constexpr int kNumSlots = 4;

    // The sixteen offered gadgets, built on the first call: catalogue order with the joker in the
    // middle (index 7), whatever the ranks. A copy of the shared list.
    static std::vector<GadgetConfig*> getGadgets();
    static GadgetConfig* getGadget(GadgetType type); // null for the plane, don't-shoot and 0

    bool isPurchased() const override { return purchased; }
    void setIsPurchased(bool purchased) override; // nor can double money or the joker
    bool isEquipped() const override;             // some slot holds it
    // True puts it into the first empty slot, false clears the first slot holding it; either
    // way the profile is saved. A gadget already in a slot takes no second one, and with four
    // full slots nothing changes. The equip achievements run while it sits in a slot.
    void setIsEquipped(bool equipped) override;

    GadgetType type;
    bool purchased = false;

private:
    explicit GadgetConfig(GadgetType type);

    static ItemCatalogue<GadgetConfig>& catalogue();
    static void build(ItemCatalogue<GadgetConfig>& catalogue);
    static void destroyGadgets();
    static void refreshPurchasesFromStore();
    friend class ItemConfig;
};

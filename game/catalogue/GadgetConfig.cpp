/*
 * Builds the shop's gadgets from a fixed table, and reads and changes whether each is owned and
 * equipped. build makes a GadgetConfig for each offered row, has them ordered and then puts the
 * joker in the middle. Ownership is a stored flag, except for the gadgets owned from the start;
 * equipping writes the gadget's number into one of four profile slots, where 0 means empty.
 * Purchases and successful equipping are reported to Achievement.
 */
#include "catalogue/GadgetConfig.h"

#include <memory>

#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "rewards/Achievement.h"

namespace {

struct GadgetRow {
    GadgetType type;
    const char* key;
    const char* textName; // in "GADGET_%s_NAME" and "GADGET_%s_DESCRIPTION"
    const char* icon;
    // With false, build makes no GadgetConfig for the row, which keeps the gadget out of the list;
    // the plane and DontShoot are such rows.
    bool offered;
};

using G = GadgetType;
const GadgetRow kGadgets[] = {
    {G::Accelerator, "GadgetAccelerator", "ACCELERATOR", "gadgetAccelerator.png", true},
    {G::Magnet, "GadgetMagnet", "MAGNET", "gadgetMagnet.png", true},
    {G::Plane, "GadgetPlane", "MONEY_PLANE", "gadgetMoneyPlane.png", false},
    {G::Crusher, "GadgetCrusher", "MINE_CRUSHER", "gadgetMineCrusher.png", true},
    {G::Sniper, "GadgetSniper", "SNIPER", "gadgetSniper.png", true},
    {G::DontShoot, "GadgetDontShoot", "DONT_SHOOT", "gadgetDontShoot.png", false},
    {G::DoubleMoney, "GadgetDoubleMoney", "DOUBLE_MONEY", "gadgetDoubleMoney.png", true},
    {G::FirstWeaponFree, "GadgetFirstWeaponFree", "FIRST_WEAPON_FREE", "gadgetFirstWeaponFree.png", true},
    {G::Joker, "GadgetJoker", "JOKER", "gadgetJoker.png", true},
    {G::MorePower1, "GadgetMorePower1", "MORE_POWER_1", "gadgetWeaponPower1.png", true},
    {G::MorePower2, "GadgetMorePower2", "MORE_POWER_2", "gadgetWeaponPower2.png", true},
    {G::MorePower3, "GadgetMorePower3", "MORE_POWER_3", "gadgetWeaponPower3.png", true},
    {G::MoreSpeed1, "GadgetMoreSpeed1", "MORE_SPEED_1", "gadgetWeaponSpeed1.png", true},
    {G::MoreSpeed2, "GadgetMoreSpeed2", "MORE_SPEED_2", "gadgetWeaponSpeed2.png", true},
    {G::MoreSpeed3, "GadgetMoreSpeed3", "MORE_SPEED_3", "gadgetWeaponSpeed3.png", true},
    {G::MoreAmmo1, "GadgetMoreAmmo1", "MORE_AMMO_1", "gadgetWeaponAmmo1.png", true},
    {G::MoreAmmo2, "GadgetMoreAmmo2", "MORE_AMMO_2", "gadgetWeaponAmmo2.png", true},
    {G::MoreAmmo3, "GadgetMoreAmmo3", "MORE_AMMO_3", "gadgetWeaponAmmo3.png", true},
};

// Searches by type, so the table need not follow the enum's order. Null for a type without a row.
const GadgetRow* rowFor(GadgetType type) {
    for (const GadgetRow& row : kGadgets)
        if (row.type == type) return &row;
    return nullptr;
}

// Used in two places that must agree: the constructor marks these gadgets as purchased without
// reading the store, and setIsPurchased refuses to take them away.
bool isOwnedFromStart(GadgetType type) {
    return type == GadgetType::DoubleMoney || type == GadgetType::Joker;
}

// The profile's four slots, in the order they fill.
int GameManager::*const kSlots[GadgetConfig::kNumSlots] = {&GameManager::_gadget1, &GameManager::_gadget2,
                                                           &GameManager::_gadget3, &GameManager::_gadget4};

} // namespace

GadgetConfig::GadgetConfig(GadgetType gadgetType) : ItemConfig(ItemKind::Gadget), type(gadgetType) {
    // The type must have a row, as the result is used without a null test. build meets this by
    // taking its types from the table, and the joker has a row too.
    const GadgetRow& row = *rowFor(gadgetType);
    key = row.key;
    name = localized(std::string("GADGET_") + row.textName + "_NAME");
    description = localized(std::string("GADGET_") + row.textName + "_DESCRIPTION");
    image = row.icon;

    if (isOwnedFromStart(gadgetType)) {
        purchased = true;
        lockedPrice = unlockedPrice = ItemPrice();
        unlockRank = 1;
    } else {
        readItemEntry("Gadgets");
        purchased = SDCloudUserDefaults::getBoolForKey(getKeyPurchase());
    }
    // Read for the gadgets owned from the start as well, unlike Mambo among the avatars, who has
    // no "new" mark.
    markedNew = SDCloudUserDefaults::getBoolForKey(getKeyIsNew());
}

std::vector<GadgetConfig*> GadgetConfig::getGadgets() {
    return catalogue().items();
}

void GadgetConfig::build(ItemCatalogue<GadgetConfig>& gadgets) {
    std::vector<GadgetConfig*> byType;
    for (const GadgetRow& row : kGadgets) {
        // The joker is left out here so that the ordering below does not place it; adding it in
        // this loop too would list it twice.
        if (!row.offered || row.type == GadgetType::Joker) continue;
        byType.push_back(gadgets.own(std::unique_ptr<GadgetConfig>(new GadgetConfig(row.type))));
    }
    std::vector<GadgetConfig*> list = inCatalogueOrder(byType);
    // The joker sits in the middle of the shop's list, whatever its rank.
    GadgetConfig* joker = gadgets.own(std::unique_ptr<GadgetConfig>(new GadgetConfig(GadgetType::Joker)));
    // The table offers 15 gadgets besides the joker. With all of them in the list, 15 / 2 gives 7,
    // so the joker goes in at index 7 with seven before it and eight after. An empty list would
    // simply get the joker as its one entry.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(list.size() / 2), joker);
    gadgets.setList(std::move(list));
}

GadgetConfig* GadgetConfig::getGadget(GadgetType type) {
    return catalogue().item(type);
}

ItemCatalogue<GadgetConfig>& GadgetConfig::catalogue() {
    static ItemCatalogue<GadgetConfig> instance(&GadgetConfig::build);
    return instance;
}

void GadgetConfig::destroyGadgets() {
    catalogue().destroy();
}

void GadgetConfig::refreshPurchasesFromStore() {
    catalogue().refreshPurchasesFromStore();
}

void GadgetConfig::setIsPurchased(bool flag) {
    if (!flag && isOwnedFromStart(type)) return;
    if (changeStoredFlag(purchased, flag, getKeyPurchase())) Achievement::didPurchaseGadget();
}

// The answer comes from the profile and not from this object, so setIsEquipped can ask again after
// the slots have changed.
bool GadgetConfig::isEquipped() const {
    return GameManager::getInstance()->isGadgetEnabled(type);
}

void GadgetConfig::setIsEquipped(bool equipped) {
    GameManager* profile = GameManager::getInstance();
    const int value = static_cast<int>(type);
    if (equipped) {
        // A gadget already in a slot keeps that one: a second slot would waste a place and
        // survive one unequip.
        if (!isEquipped()) {
            // The first empty slot is taken: with slots 5, 0, 9, 0 the gadget goes into the
            // second. If all four are occupied the loop ends without writing, and no other gadget
            // is pushed out.
            for (int GameManager::*slot : kSlots) {
                if (profile->*slot != 0) continue;
                profile->*slot = value;
                break;
            }
        }
        profile->save();
        // Asked again because the slots may have been full; the achievement is told only if the
        // gadget is really in place. A gadget that was equipped already is reported again.
        if (isEquipped()) Achievement::didEquipGadget();
        return;
    }
    // Clears the first slot that holds this gadget. The gap stays until a later equip fills it; if
    // no slot matches, the profile is saved unchanged.
    for (int GameManager::*slot : kSlots) {
        if (profile->*slot != value) continue;
        profile->*slot = 0; // the other slots keep their places
        break;
    }
    profile->save();
}

#pragma once
// The base of every catalogue item: avatars, vehicles, gadgets and weapons.
//
// Items are type objects: each kind builds its items once, on the first call of its list
// operation, from the parameter table, the strings file and the stored settings, and keeps them
// until a director reset or destroyCatalogues() (ItemCatalogue holds them). Callers share the
// items and get copies of the lists. The owned flag and the new mark are read from the stored
// settings when an item is built; afterwards the setters keep the object and the store equal.
// Game thread only.
#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/ItemPrice.h"
#include "engine/base/Value.h"

class AvatarConfig;
class VehicleConfig;
class GadgetConfig;
class WeaponConfig;

enum class ItemKind { Avatar, Vehicle, Gadget, Weapon };

class ItemConfig {
public:
    std::string key;  // "AvatarMambo", "WeaponPistol"...: the parameter entry and the stored keys' prefix
    std::string name; // display text, in the language in force when the item was built
    std::string description; // display text; empty for weapons
    std::string image;       // preview or icon frame
    int unlockRank = 1;      // rank type from which the item is unlocked; 0: only by buying it
    const ItemKind kind;
    ItemPrice lockedPrice;   // asked while locked
    ItemPrice unlockedPrice; // asked once unlocked

    // Free when purchased; otherwise the locked or the unlocked price by isLocked().
    virtual ItemPrice getPrice() const;
    // Not when purchased; always with unlockRank 0; otherwise while the current rank's type is
    // below unlockRank.
    virtual bool isLocked() const;
    virtual bool isPurchased() const = 0;
    virtual void setIsPurchased(bool purchased) = 0;
    virtual bool isEquipped() const = 0;
    virtual void setIsEquipped(bool equipped) = 0;
    bool isNew() const { return markedNew; }
    // Stores the mark when it changes.
    void setIsNew(bool isNew);

    bool isAvatar() const { return kind == ItemKind::Avatar; }
    bool isVehicle() const { return kind == ItemKind::Vehicle; }
    bool isGadget() const { return kind == ItemKind::Gadget; }
    bool isWeapon() const { return kind == ItemKind::Weapon; }

    std::string getKeyPurchase() const { return key + "Purchased"; }
    std::string getKeyIsNew() const { return key + "IsNew"; }

    // The item as its own kind; null when it is of another.
    AvatarConfig* asAvatar();
    VehicleConfig* asVehicle();
    GadgetConfig* asGadget();
    WeaponConfig* asWeapon();

    // The once-per-installation import of an older save: every old key holding "Purchased" is
    // stored as true, and weapon levels and free loads are raised to the old ones where those
    // are greater (a level clamped to 0..5 first).
    static void loadOldData(const engine::ValueMap& oldData);

    // Forgets every catalogue so the next list call builds it again from the store and the
    // parameter table: a restart, for the host and the tests. Pointers handed out before dangle.
    // A director reset does the same.
    static void destroyCatalogues();
    // Makes the next director reset destroy the catalogues; ItemCatalogue calls it on building.
    static void registerCatalogueReset();

    virtual ~ItemConfig() = default;
    ItemConfig(const ItemConfig&) = delete;
    ItemConfig& operator=(const ItemConfig&) = delete;

protected:
    explicit ItemConfig(ItemKind itemKind) : kind(itemKind) {}

    bool markedNew = false; // read from the store by each kind when it builds the item

    // Reads lockedPrice, unlockedPrice and unlockRank from the entry of `key` in the parameter
    // table's map `tableKey`. A missing entry reads as free prices and rank 0, with a log line.
    void readItemEntry(const char* tableKey);
    // Text of a strings-file key, copied.
    static std::string localized(const std::string& textKey);
    // When `flag` differs from `field`: takes it, stores it under `storedKey`, commits, and
    // answers true. Otherwise writes nothing and answers false.
    static bool changeStoredFlag(bool& field, bool flag, const std::string& storedKey);

    // Ascending unlockRank, equal ranks keeping the given order, rank-0 items last.
    template <typename Item> static std::vector<Item*> inCatalogueOrder(const std::vector<Item*>& items);
};

template <typename Item> std::vector<Item*> ItemConfig::inCatalogueOrder(const std::vector<Item*>& items) {
    std::vector<Item*> ordered;
    ordered.reserve(items.size());
    for (Item* item : items) {
        if (item->unlockRank == 0) continue;
        const auto later = std::find_if(ordered.begin(), ordered.end(), [item](const Item* placed) {
            return placed->unlockRank > item->unlockRank;
        });
        ordered.insert(later, item);
    }
    for (Item* item : items)
        if (item->unlockRank == 0) ordered.push_back(item);
    return ordered;
}

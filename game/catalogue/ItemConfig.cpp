/*
 * Answers what a catalogue item costs and whether it is locked, fills those answers from the
 * parameter table, and keeps flags, an imported old save and the built catalogues in step. Each
 * kind fills its items through readItemEntry() or its own table; afterwards getPrice() and
 * isLocked() work from the stored fields and the current rank. Flag changes go through
 * changeStoredFlag(), so object and store move together. The import writes to the store first and
 * only then brings already built items up to date.
 */
#include "catalogue/ItemConfig.h"

#include <climits>
#include <cmath>

#include "career/MilitarRange.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/base/Log.h"

namespace {

// An old save's value as a whole number. Only numbers and booleans count; anything else in an
// old file is not a number to trust and reads as 0.
int oldInteger(const engine::Value& value) {
    // Booleans become 1 or 0. Fractions lose their decimals, so 3.9 reads as 3.
    switch (value.getType()) {
    case engine::Value::Type::Int:
        return value.asInt();
    case engine::Value::Type::Bool:
        return value.asBool() ? 1 : 0;
    case engine::Value::Type::Float:
    case engine::Value::Type::Double: {
        const double d = value.asDouble();
        // NaN would pass through the clamp unchanged, and casting it to int is undefined, so
        // non-finite values leave here.
        if (!std::isfinite(d)) return 0;
        // The clamp has to come before the cast, which is undefined outside int's range: 1e12
        // becomes INT_MAX.
        return static_cast<int>(std::clamp(d, double(INT_MIN), double(INT_MAX)));
    }
    default:
        return 0;
    }
}

} // namespace

// Both questions are virtual calls, so a kind with its own lock rule, such as weapons, is priced
// by that rule.
ItemPrice ItemConfig::getPrice() const {
    if (isPurchased()) return ItemPrice();
    return isLocked() ? lockedPrice : unlockedPrice;
}

bool ItemConfig::isLocked() const {
    if (isPurchased()) return false;
    if (unlockRank == 0) return true; // unlocked only by buying it
    // Reaching the rank is enough: with unlockRank 3, rank type 2 is still locked and 3 is not.
    return static_cast<int>(MilitarRange::getCurrentRange()->type) < unlockRank;
}

// The casts here and below are unchecked and rely on `kind`, which the constructor fixes, matching
// the real class.
AvatarConfig* ItemConfig::asAvatar() {
    return isAvatar() ? static_cast<AvatarConfig*>(this) : nullptr;
}
VehicleConfig* ItemConfig::asVehicle() {
    return isVehicle() ? static_cast<VehicleConfig*>(this) : nullptr;
}
GadgetConfig* ItemConfig::asGadget() {
    return isGadget() ? static_cast<GadgetConfig*>(this) : nullptr;
}
WeaponConfig* ItemConfig::asWeapon() {
    return isWeapon() ? static_cast<WeaponConfig*>(this) : nullptr;
}

void ItemConfig::setIsNew(bool isNew) {
    changeStoredFlag(markedNew, isNew, getKeyIsNew());
}

void ItemConfig::readItemEntry(const char* tableKey) {
    const engine::Value& table = ParamManager::getInstance()->getValueForKey(tableKey);
    const engine::Value& entry = engine::valueForKey(table.asValueMap(), key);
    if (entry.getType() != engine::Value::Type::Map) {
        engine::log("ItemConfig: no entry for %s in \"%s\"; free, unlocked only by buying it", key.c_str(),
                    tableKey);
        // Overwrites all three fields, because unlockRank otherwise keeps its default of 1 and the
        // item would count as unlocked by rank.
        lockedPrice = unlockedPrice = ItemPrice();
        unlockRank = 0;
        return;
    }
    const engine::ValueMap& fields = entry.asValueMap();
    for (const char* priceKey : {"locked", "unlocked"})
        if (engine::valueForKey(fields, priceKey).getType() != engine::Value::Type::Map)
            engine::log("ItemConfig: %s in \"%s\" has no \"%s\" price; read as free", key.c_str(), tableKey,
                        priceKey);
    lockedPrice = ItemPrice(engine::valueForKey(fields, "locked").asValueMap());
    unlockedPrice = ItemPrice(engine::valueForKey(fields, "unlocked").asValueMap());
    const int rank = engine::valueForKey(fields, "level").asInt();
    if (rank < 0) {
        engine::log("ItemConfig: %s in \"%s\" has a negative \"level\" %d; unlocked from the first rank",
                    key.c_str(), tableKey, rank);
        // 0 is taken for "only by buying it", so a negative rank becomes 1, the lowest value that
        // still goes by rank.
        unlockRank = 1;
    } else {
        unlockRank = rank;
    }
}

std::string ItemConfig::localized(const std::string& textKey) {
    return std::string(LocalizedString(textKey.c_str()));
}

bool ItemConfig::changeStoredFlag(bool& field, bool flag, const std::string& storedKey) {
    // Callers use the false answer to skip follow-up work, such as achievements, when nothing
    // changed.
    if (field == flag) return false;
    field = flag;
    SDCloudUserDefaults::setBoolForKey(flag, storedKey);
    SDCloudUserDefaults::synchronize();
    return true;
}

void ItemConfig::loadOldData(const engine::ValueMap& oldData) {
    SDCloudUserDefaults::Batch batch; // every imported key in one replacement of the file
    // Whatever the old value: the old application wrote these keys only for what was bought.
    for (const auto& entry : oldData)
        if (entry.first.find("Purchased") != std::string::npos)
            SDCloudUserDefaults::setBoolForKey(true, entry.first);

    // Levels and loads only ever rise: with level 3 now, an old 2 is ignored and an old 9 is
    // clamped to 5 and taken. Object and store are set together, which is why weapons need no
    // refresh at the end.
    for (WeaponConfig* weapon : WeaponConfig::getWeapons()) {
        const engine::Value& oldLevel = engine::valueForKey(oldData, weapon->getKeyLevel());
        if (!oldLevel.isNull()) {
            const int level = WeaponConfig::clampLevel(oldInteger(oldLevel));
            if (level > weapon->level) {
                weapon->level = level;
                SDCloudUserDefaults::setIntegerForKey(level, weapon->getKeyLevel());
            }
        }
        const engine::Value& oldLoads = engine::valueForKey(oldData, weapon->getKeyConsumable());
        if (!oldLoads.isNull()) {
            const int loads = oldInteger(oldLoads);
            // A negative old count needs no check of its own, since it cannot exceed a count that
            // is kept at 0 or more.
            if (loads > weapon->consumables) {
                weapon->consumables = loads;
                SDCloudUserDefaults::setIntegerForKey(loads, weapon->getKeyConsumable());
            }
        }
    }
    SDCloudUserDefaults::synchronize();

    // Items built before the import would otherwise disagree with the store until a restart.
    AvatarConfig::refreshPurchasesFromStore();
    VehicleConfig::refreshPurchasesFromStore();
    GadgetConfig::refreshPurchasesFromStore();
}

void ItemConfig::registerCatalogueReset() {
    // The static's initialiser runs once per process, so the hook is added a single time although
    // every catalogue build calls this.
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("itemCatalogues", nullptr,
                                                       [] { destroyCatalogues(); });
        return true;
    }();
    (void)hooked;
}

void ItemConfig::destroyCatalogues() {
    // Avatars point at weapons: both go together.
    AvatarConfig::destroyAvatars();
    // A catalogue that was never built is just cleared while empty, so the call is harmless at any
    // time.
    VehicleConfig::destroyVehicles();
    GadgetConfig::destroyGadgets();
    WeaponConfig::destroyWeapons();
}

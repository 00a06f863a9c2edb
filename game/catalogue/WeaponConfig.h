#pragma once
// The twelve weapons. A weapon is never bought or equipped: it is unlocked while some unlocked
// avatar carries it (the pistol always is), and what the player buys are its upgrades, levels
// 0 to 5. It also counts its stored free loads. Every change is written to the stored settings
// at once: "%sLevel", "%sConsumable" and "%sIsNew" after the weapon's key. Game thread only.
#include <array>
#include <string>
#include <vector>

#include "catalogue/ItemCatalogue.h"
#include "catalogue/ItemConfig.h"
#include "catalogue/WeaponFeature.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "kinds/WeaponType.h"

class AvatarConfig;

class WeaponConfig : public ItemConfig {
public:
    static constexpr int kMaxLevel = 5;
    static constexpr int kNumLevels = kMaxLevel + 1;

    // The twelve weapons in type order, built on the first call; a copy of the shared list.
    static std::vector<WeaponConfig*> getWeapons();
    static WeaponConfig* getWeapon(WeaponType type); // null outside 1..12

    std::string getKeyLevel() const { return key + "Level"; }
    std::string getKeyConsumable() const { return key + "Consumable"; }

    // References into features: read a number without copying the upgrade text.
    const WeaponFeature& getCurrentFeature() const;
    // The feature of the next level; at level 5 there is none, and the current one is given.
    const WeaponFeature& getNextFeature() const;
    int getMaxAmmo() const { return getCurrentFeature().maxAmmo; }
    int getFirePower() const { return getCurrentFeature().firePower; }
    float getFireRate() const { return getCurrentFeature().fireRate; }
    // At level 5 these give the current numbers.
    int getNextUpgradeMaxAmmo() const { return getNextFeature().maxAmmo; }
    int getNextUpgradeFirePower() const { return getNextFeature().firePower; }
    float getNextUpgradeFireRate() const { return getNextFeature().fireRate; }
    std::string getNextUpgradeDescription() const; // empty at level 5
    std::string getLastUpgradeDescription() const; // level 5's, for a fully upgraded weapon
    ItemPrice getNextUpgradePrice() const;         // free at level 5

    // One level up, stored, then the upgrade achievements run; nothing at level 5. The caller
    // takes the price.
    void upgrade();
    void deleteUpgrades(); // back to level 0, stored

    int getNumConsumables() const { return consumables; }
    void addConsumable(int count); // never below 0, never past the largest int
    void removeConsumable();       // one less, never below 0
    void removeAllConsumables();
    // Stores the free loads on a worker thread and waits for it: written when the call returns.
    void saveConsumables();

    // The avatars of the avatar list, in its order, that carry this weapon.
    std::vector<AvatarConfig*> getAvatarsUsingThisWeapon() const;

    // The pistol never is; any other weapon is locked while no unlocked avatar carries it.
    bool isLocked() const override;
    bool isPurchased() const override { return false; }
    void setIsPurchased(bool) override {}
    bool isEquipped() const override { return false; }
    void setIsEquipped(bool) override {}

    WeaponType type;
    int level = 0; // 0..5; guns and the soldier read it directly
    GunType gunType = GunType::None;
    GameEntityType powerUpType = GameEntityType::None; // the pick-up that loads it; None for the pistol
    std::array<WeaponFeature, kNumLevels> features;    // index = level
    int consumables = 0;                               // stored free loads

    // Any level into 0..5: a damaged store or an old save may hold anything.
    static int clampLevel(int level);

private:
    WeaponConfig(WeaponType type, const std::array<ItemPrice, kNumLevels>& upgradePrices);
    void storeLevel();

    static ItemCatalogue<WeaponConfig>& catalogue();
    static void build(ItemCatalogue<WeaponConfig>& catalogue);
    static void destroyWeapons();
    friend class ItemConfig;
};

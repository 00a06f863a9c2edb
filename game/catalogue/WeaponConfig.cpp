/*
 * Builds the weapons with the numbers, texts and prices of their six levels, and keeps each
 * weapon's level and free loads in the store. The level selects one of the prepared features, so
 * upgrading only moves an index and saves it. Prices are read once per build and shared by all
 * weapons. Weapons have no rank of their own: whether one is locked follows from the avatars that
 * can use it.
 */
#include "catalogue/WeaponConfig.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <system_error>
#include <thread>

#include "catalogue/AvatarConfig.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/base/Log.h"
#include "rewards/Achievement.h"

namespace {

// Full values for a level, not additions to the one before: the heavy machine gun goes from 64 to
// 80 rounds at level 1 with power and rate repeated.
struct LevelNumbers {
    int maxAmmo;
    int firePower;
    float fireRate; // seconds
};

// `key` prefixes the stored settings, so changing its spelling would lose what players have saved.
// It can differ from `textName`, as the homing missile's does, so neither can be derived from the
// other.
struct WeaponRow {
    WeaponType type;
    const char* key;
    const char* textName; // in "WEAPON_%s_NAME" and "WEAPON_%s_UPGRADE_%d"
    const char* icon;
    GunType gunType;
    GameEntityType powerUpType;
    LevelNumbers levels[WeaponConfig::kNumLevels];
};

// Level 5 repeats level 4's numbers: what it adds lies in the guns and the soldier.
// clang-format off
const WeaponRow kWeapons[] = {
    {WeaponType::Pistol, "WeaponPistol", "PISTOL", "armoryIconHandGun.png", GunType::Pistol, GameEntityType::None,
     {{-1, 15, 0.175f}, {-1, 17, 0.175f}, {-1, 17, 0.16f}, {-1, 20, 0.16f}, {-1, 20, 0.14f}, {-1, 20, 0.14f}}},
    {WeaponType::HeavyMachineGun, "WeaponHeavyMachineGun", "HEAVY_MACHINE_GUN", "armoryIconHeavyMachineGun.png", GunType::HeavyMachineGun, GameEntityType::PowerUpHeavyMachineGun,
     {{64, 16, 0.1f}, {80, 16, 0.1f}, {80, 20, 0.1f}, {80, 20, 0.075f}, {112, 20, 0.075f}, {112, 20, 0.075f}}},
    {WeaponType::RocketLauncher, "WeaponRocketLauncher", "ROCKET_LAUNCHER", "armoryIconRocketLauncher.png", GunType::Rocket, GameEntityType::PowerUpRocketLauncher,
     {{32, 32, 0.3f}, {32, 36, 0.3f}, {40, 36, 0.3f}, {40, 36, 0.24f}, {40, 40, 0.24f}, {40, 40, 0.24f}}},
    {WeaponType::FlameShot, "WeaponFlameShot", "FLAME_SHOT", "armoryIconFlameShot.png", GunType::FlameShot, GameEntityType::PowerUpFlameShot,
     {{48, 32, 0.2f}, {48, 32, 0.17f}, {48, 38, 0.17f}, {64, 38, 0.17f}, {64, 38, 0.12f}, {64, 38, 0.12f}}},
    {WeaponType::SpreadGun, "WeaponSpreadGun", "SPREAD_GUN", "armoryIconSpreadGun.png", GunType::SpreadGun, GameEntityType::PowerUpSpreadGun,
     {{40, 16, 0.2f}, {40, 18, 0.2f}, {48, 18, 0.2f}, {48, 18, 0.17f}, {48, 21, 0.17f}, {48, 21, 0.17f}}},
    {WeaponType::Laser, "WeaponLaser", "LASER", "armoryIconLaser.png", GunType::Laser, GameEntityType::PowerUpLaser,
     {{48, 25, 0.2f}, {48, 25, 0.16f}, {54, 25, 0.16f}, {54, 32, 0.16f}, {60, 32, 0.16f}, {60, 32, 0.16f}}},
    {WeaponType::Cluster, "WeaponCluster", "CLUSTER", "armoryIconCluster.png", GunType::Cluster, GameEntityType::PowerUpCluster,
     {{30, 32, 0.6f}, {30, 32, 0.54f}, {40, 32, 0.54f}, {40, 36, 0.54f}, {40, 36, 0.4f}, {40, 36, 0.4f}}},
    {WeaponType::HommingMissile, "WeaponHommingMissile", "HOMING_MISSILE", "armoryIconHomingMissile.png", GunType::HomingMissile, GameEntityType::PowerUpHomingMissile,
     {{48, 25, 0.2f}, {60, 25, 0.2f}, {60, 25, 0.15f}, {72, 25, 0.15f}, {72, 32, 0.15f}, {72, 32, 0.15f}}},
    {WeaponType::Plasma, "WeaponPlasma", "PLASMA", "armoryIconPlasma.png", GunType::Plasma, GameEntityType::PowerUpPlasma,
     {{48, 25, 0.19f}, {48, 25, 0.16f}, {60, 25, 0.16f}, {60, 25, 0.14f}, {60, 32, 0.14f}, {60, 32, 0.14f}}},
    {WeaponType::Cannon, "WeaponCannon", "CANNON", "armoryIconCannon.png", GunType::Cannon, GameEntityType::PowerUpCannon,
     {{40, 16, 0.2f}, {40, 16, 0.18f}, {40, 20, 0.18f}, {48, 20, 0.18f}, {48, 20, 0.15f}, {48, 20, 0.15f}}},
    {WeaponType::Football, "WeaponFootball", "FOOTBALL", "armoryIconFootball.png", GunType::Football, GameEntityType::PowerUpFootball,
     {{50, 16, 0.2f}, {50, 18, 0.2f}, {60, 18, 0.2f}, {60, 18, 0.17f}, {60, 21, 0.17f}, {60, 21, 0.17f}}},
    {WeaponType::RedLaser, "WeaponRedLaser", "RED_LASER", "armoryIconRedLaser.png", GunType::RedLaser, GameEntityType::PowerUpRedLaser,
     {{48, 25, 0.2f}, {48, 25, 0.16f}, {54, 25, 0.16f}, {54, 32, 0.16f}, {60, 32, 0.16f}, {60, 32, 0.16f}}},
};
// clang-format on

const WeaponRow* rowFor(WeaponType type) {
    for (const WeaponRow& row : kWeapons)
        if (row.type == type) return &row;
    // The constructor dereferences the answer unchecked, so a weapon may be built only for a type
    // that has a row; build() keeps to this by walking the rows.
    return nullptr;
}

// Level 0 is free; level k costs "WeaponUpgrade" "k", the same for every weapon.
std::array<ItemPrice, WeaponConfig::kNumLevels> readUpgradePrices() {
    // Value-initialised, so every level starts free and the early return below needs no filling
    // in.
    std::array<ItemPrice, WeaponConfig::kNumLevels> prices{};
    const engine::Value& table = ParamManager::getInstance()->getValueForKey("WeaponUpgrade");
    if (table.getType() != engine::Value::Type::Map) {
        engine::log("WeaponConfig: no \"WeaponUpgrade\" in the parameter table; upgrades are free");
        return prices;
    }
    for (int level = 1; level <= WeaponConfig::kMaxLevel; ++level) {
        const engine::Value& price = engine::valueForKey(table.asValueMap(), std::to_string(level));
        // A missing level is only logged and the loop goes on, so the other levels keep their
        // prices.
        if (price.getType() != engine::Value::Type::Map)
            engine::log(
                "WeaponConfig: no \"WeaponUpgrade\" \"%d\" in the parameter table; that level is free",
                level);
        prices[level] = ItemPrice(price.asValueMap());
    }
    return prices;
}

// Stores and commits off the game thread, as every save of the game does, and waits for it.
template <typename Writes> void runSave(Writes&& writes) {
    // Starting a thread can fail when the system has none to give; the save then runs on the
    // calling thread instead of being lost. The worker gets its own copy of `writes`, which leaves
    // the original usable for that case.
    try {
        std::thread worker(writes);
        // Waiting keeps saves in the order they were made and means the write is done when the
        // caller goes on.
        worker.join();
        return;
    } catch (const std::system_error& error) {
        engine::log("WeaponConfig: no save thread (%s), saving on the calling thread", error.what());
    }
    writes();
}

} // namespace

// Stored and imported levels pass through here, which keeps a level usable as an index into
// `features`.
int WeaponConfig::clampLevel(int level) {
    return std::clamp(level, 0, kMaxLevel);
}

WeaponConfig::WeaponConfig(WeaponType weaponType, const std::array<ItemPrice, kNumLevels>& upgradePrices)
    : ItemConfig(ItemKind::Weapon), type(weaponType) {
    description.clear();
    const WeaponRow& row = *rowFor(weaponType);
    key = row.key;
    name = localized(std::string("WEAPON_") + row.textName + "_NAME");
    // Not what decides the lock, as isLocked() is overridden to ask the avatars.
    unlockRank = 1;
    image = row.icon;
    gunType = row.gunType;
    powerUpType = row.powerUpType;

    for (int k = 0; k < kNumLevels; ++k) {
        const LevelNumbers& numbers = row.levels[k];
        std::string text;
        // Level 0 is the starting state, not an upgrade, so its text stays empty.
        if (k > 0) text = localized(std::string("WEAPON_") + row.textName + "_UPGRADE_" + std::to_string(k));
        // The pistol's first upgrade costs what its level 0 does: nothing.
        const bool freeFirstStep = weaponType == WeaponType::Pistol && k == 1;
        // upgradePrices[0] is the free price that readUpgradePrices() never fills. From level 2 on
        // the pistol pays what every other weapon does.
        features[k] = WeaponFeature(std::move(text), freeFirstStep ? upgradePrices[0] : upgradePrices[k],
                                    numbers.maxAmmo, numbers.firePower, numbers.fireRate);
    }

    const int storedLevel = SDCloudUserDefaults::getIntegerForKey(getKeyLevel());
    // A stored 7 reads as 5 and a stored -2 as 0. The store itself keeps the odd value until the
    // level is next saved.
    level = clampLevel(storedLevel);
    if (level != storedLevel)
        engine::log("WeaponConfig: stored %s %d is outside 0..%d, read as %d", getKeyLevel().c_str(),
                    storedLevel, kMaxLevel, level);
    const int storedLoads = SDCloudUserDefaults::getIntegerForKey(getKeyConsumable());
    consumables = std::max(storedLoads, 0);
    if (consumables != storedLoads)
        engine::log("WeaponConfig: stored %s %d is negative, read as 0", getKeyConsumable().c_str(),
                    storedLoads);
    markedNew = SDCloudUserDefaults::getBoolForKey(getKeyIsNew());
}

std::vector<WeaponConfig*> WeaponConfig::getWeapons() {
    return catalogue().items();
}

void WeaponConfig::build(ItemCatalogue<WeaponConfig>& weapons) {
    const auto prices = readUpgradePrices();
    std::vector<WeaponConfig*> byType;
    for (const WeaponRow& row : kWeapons)
        byType.push_back(weapons.own(std::unique_ptr<WeaponConfig>(new WeaponConfig(row.type, prices))));
    // Weapons stay in table order, without the sorting by rank that vehicles get.
    weapons.setList(std::move(byType));
}

WeaponConfig* WeaponConfig::getWeapon(WeaponType type) {
    return catalogue().item(type);
}

ItemCatalogue<WeaponConfig>& WeaponConfig::catalogue() {
    static ItemCatalogue<WeaponConfig> instance(&WeaponConfig::build);
    return instance;
}

void WeaponConfig::destroyWeapons() {
    catalogue().destroy();
}

const WeaponFeature& WeaponConfig::getCurrentFeature() const {
    // Clamped again so the index stays inside the array whatever `level` holds.
    return features[clampLevel(level)];
}

const WeaponFeature& WeaponConfig::getNextFeature() const {
    // From level 4 this gives level 5, and at level 5 it gives level 5 again. The description and
    // price below therefore test for the top level first.
    return features[std::min(clampLevel(level) + 1, kMaxLevel)];
}

std::string WeaponConfig::getNextUpgradeDescription() const {
    if (level >= kMaxLevel) return std::string();
    return getNextFeature().description;
}

std::string WeaponConfig::getLastUpgradeDescription() const {
    // Describes the top level whatever the current one is.
    return features[kMaxLevel].description;
}

ItemPrice WeaponConfig::getNextUpgradePrice() const {
    // A free price does not prove that an upgrade is left: it also comes back at the top level,
    // while the pistol's first step is truly free. Compare the level to tell them apart.
    if (level >= kMaxLevel) return ItemPrice();
    return getNextFeature().price;
}

void WeaponConfig::storeLevel() {
    SDCloudUserDefaults::setIntegerForKey(level, getKeyLevel());
    SDCloudUserDefaults::synchronize();
}

// Takes no payment. A caller that charges has to read getNextUpgradePrice() beforehand, since
// afterwards it names the price of the level beyond.
void WeaponConfig::upgrade() {
    if (level >= kMaxLevel) return;
    level = clampLevel(level + 1);
    // Saved before the achievement runs, so the new level is already in the store by then.
    storeLevel();
    Achievement::didUpgradeWeapon();
}

// Resets the level alone; free loads stay as they are.
void WeaponConfig::deleteUpgrades() {
    level = 0;
    storeLevel();
}

void WeaponConfig::addConsumable(int count) {
    // Added in 64 bits because two large ints could overflow. A negative count takes loads away
    // but stops at 0: 2 loads and a count of -5 give 0, not -3.
    const long long total = static_cast<long long>(consumables) + count;
    consumables = static_cast<int>(std::clamp<long long>(total, 0, INT_MAX));
    saveConsumables();
}

void WeaponConfig::removeConsumable() {
    // With no loads left the count stays 0, though it is still written.
    consumables = std::max(consumables - 1, 0);
    saveConsumables();
}

void WeaponConfig::removeAllConsumables() {
    consumables = 0;
    saveConsumables();
}

void WeaponConfig::saveConsumables() {
    // Count and key are captured by value, so the worker never touches the weapon itself.
    runSave([count = consumables, storedKey = getKeyConsumable()] {
        SDCloudUserDefaults::setIntegerForKey(count, storedKey);
        SDCloudUserDefaults::synchronize();
    });
}

// Worked out afresh on each call, in the avatars' list order, and including avatars that are still
// locked or not bought.
std::vector<AvatarConfig*> WeaponConfig::getAvatarsUsingThisWeapon() const {
    std::vector<AvatarConfig*> users;
    for (AvatarConfig* avatar : AvatarConfig::getAvatars())
        if (avatar->isWeaponAvailable(type)) users.push_back(avatar);
    return users;
}

// Replaces the base class's rank rule, and getPrice() follows it too. One unlocked avatar able to
// use the weapon is enough; if there is none, the weapon stays locked.
bool WeaponConfig::isLocked() const {
    if (type == WeaponType::Pistol) return false;
    // An avatar reached by rank but not bought yet already unlocks its weapons.
    for (AvatarConfig* avatar : AvatarConfig::getAvatars())
        if (!avatar->isLocked() && avatar->isWeaponAvailable(type)) return false;
    return true;
}

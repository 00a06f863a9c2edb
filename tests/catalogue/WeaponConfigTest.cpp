/*
 * Checks the weapons: order and lookup by type, when they count as unlocked, the numbers and
 * prices of levels 0 to 5, and the stock of free loads. Weapons are not bought or equipped
 * themselves; apart from the pistol, the avatars carrying them decide whether they are unlocked.
 * Upgrades and changes of the stock are written to the store at once, so the tests compare item
 * and store and then restart to see the number come back. Damaged or extreme numbers go in through
 * the store and the public level field.
 */
#include "CatalogueFixture.h"

#include <climits>

#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Reports the type number if there is no such weapon. EXPECT is used because the ASSERT macros
// return without a value and so compile only in functions returning void.
WeaponConfig* weapon(WeaponType type) {
    WeaponConfig* found = WeaponConfig::getWeapon(type);
    EXPECT_NE(found, nullptr) << static_cast<int>(type);
    return found;
}

// Lets loops run over plain numbers and also makes 0 and 13, which have no weapon.
WeaponType weaponType(int t) {
    return static_cast<WeaponType>(t);
}

// The price of reaching a level, straight from the game's table.
ItemPrice tablePrice(const ValueMap& table, int level) {
    // Prices are keyed by the level being reached, written as text: going from level 0 to 1 reads
    // "1". No weapon appears in the path, so the weapons share these prices.
    const ValueMap& price =
        engine::valueForKey(engine::valueForKey(table, "WeaponUpgrade").asValueMap(), std::to_string(level))
            .asValueMap();
    return ItemPrice(engine::valueForKey(price, "coins").asInt(), engine::valueForKey(price, "gems").asInt());
}

// Leaves out description and price, because level 5 repeats the numbers of level 4 but has an
// upgrade text of its own.
void expectSameNumbers(const WeaponFeature& a, const WeaponFeature& b) {
    EXPECT_EQ(a.maxAmmo, b.maxAmmo);
    EXPECT_EQ(a.firePower, b.firePower);
    EXPECT_EQ(a.fireRate, b.fireRate);
}

TEST_F(CatalogueTest, WeaponsAreListedInTypeOrderWithTheirGunAndPowerUp) {
    const auto weapons = WeaponConfig::getWeapons();
    ASSERT_EQ(weapons.size(), 12u);
    const GunType guns[] = {GunType::Pistol,    GunType::HeavyMachineGun, GunType::Rocket,
                            GunType::FlameShot, GunType::SpreadGun,       GunType::Laser,
                            GunType::Cluster,   GunType::HomingMissile,   GunType::Plasma,
                            GunType::Cannon,    GunType::Football,        GunType::RedLaser};
    for (int t = 1; t <= 12; ++t) {
        // Types start at 1 and list positions at 0, so type t stands at t - 1.
        const WeaponConfig* w = weapons[t - 1];
        SCOPED_TRACE(w->key);
        EXPECT_EQ(static_cast<int>(w->type), t);
        EXPECT_EQ(w->gunType, guns[t - 1]);
        // The pistol maps to 0 and the others follow in step, from 9 for type 2 to 19 for type 12.
        EXPECT_EQ(static_cast<int>(w->powerUpType), t == 1 ? 0 : t + 7);
        EXPECT_TRUE(w->isWeapon());
        EXPECT_TRUE(w->description.empty());
        EXPECT_EQ(w->unlockRank, 1);
        EXPECT_TRUE(w->getPrice().isFree());
        EXPECT_FALSE(w->isPurchased());
        EXPECT_FALSE(w->isEquipped());
    }
    // The key has a double m where the image and the text id have one. Keys are part of the names
    // in the store, so changing this one would cut off levels already saved under it.
    EXPECT_EQ(weapon(WeaponType::HommingMissile)->key, "WeaponHommingMissile");
    EXPECT_EQ(weapon(WeaponType::HommingMissile)->image, "armoryIconHomingMissile.png");
    EXPECT_EQ(weapon(WeaponType::HommingMissile)->name, LocalizedString("WEAPON_HOMING_MISSILE_NAME"));
    EXPECT_EQ(weapon(WeaponType::Pistol)->image, "armoryIconHandGun.png");
    EXPECT_EQ(WeaponConfig::getWeapon(weaponType(0)), nullptr);
    EXPECT_EQ(WeaponConfig::getWeapon(weaponType(13)), nullptr);
}

// Both setters are ignored, and the purchase key does not reach the store either.
TEST_F(CatalogueTest, WeaponsNeitherBuyNorEquip) {
    WeaponConfig* laser = weapon(WeaponType::Laser);
    laser->setIsPurchased(true);
    laser->setIsEquipped(true);
    EXPECT_FALSE(laser->isPurchased());
    EXPECT_FALSE(laser->isEquipped());
    EXPECT_FALSE(isStored(laser->getKeyPurchase()));
}

// One unlocked avatar is enough to unlock what it carries, whether it was bought or its rank was
// reached. Rank 2 keeps the other avatars locked at the start, which leaves types 1 to 5 open.
TEST_F(CatalogueTest, AWeaponIsUnlockedWhileSomeUnlockedAvatarCarriesIt) {
    engine::ValueMap avatars;
    for (const char* key :
         {"AvatarRous", "AvatarVincent", "AvatarArnold", "AvatarJacqueline", "AvatarAmber", "AvatarSambinho",
          "AvatarHan", "AvatarDrakhelis", "AvatarSammy", "AvatarKing", "AvatarWukong", "AvatarLeader",
          "AvatarLifeguard", "AvatarPresident", "AvatarZombie"})
        avatars[key] = entry(0, 10, 1000, 0, 2);
    useParameters({{"Avatars", Value(avatars)}});

    // Only the first avatar: its four weapons and the pistol.
    for (int t = 1; t <= 12; ++t)
        EXPECT_EQ(weapon(weaponType(t))->isLocked(), t > 5) << t;

    // Buying an avatar unlocks what it carries.
    AvatarConfig::getAvatar(AvatarType::Han)->setIsPurchased(true);
    // Han carries these three but not the cannon, which stays locked until the rank rises below.
    for (WeaponType t : {WeaponType::Plasma, WeaponType::Laser, WeaponType::RedLaser})
        EXPECT_FALSE(weapon(t)->isLocked()) << static_cast<int>(t);
    EXPECT_TRUE(weapon(WeaponType::Cannon)->isLocked());

    // So does reaching the avatars' rank, before any of them is bought.
    reachRank(2);
    for (int t = 1; t <= 12; ++t)
        EXPECT_FALSE(weapon(weaponType(t))->isLocked()) << t;
}

// Comparing whole vectors checks the order as well as the members. The pistol is on no avatar's
// list and is unlocked all the same, so an empty result does not mean a locked weapon.
TEST_F(CatalogueTest, AvatarsUsingAWeaponFollowTheAvatarList) {
    const auto avatars = AvatarConfig::getAvatars();
    EXPECT_EQ(weapon(WeaponType::HeavyMachineGun)->getAvatarsUsingThisWeapon(), avatars);
    EXPECT_TRUE(weapon(WeaponType::Pistol)->getAvatarsUsingThisWeapon().empty());

    std::vector<AvatarConfig*> expected;
    for (AvatarConfig* avatar : avatars)
        if (avatar->isWeaponAvailable(WeaponType::Football)) expected.push_back(avatar);
    // Stops the test before expected[0] is read from a list that might be empty.
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(expected[0]->type, AvatarType::Sambinho);
    EXPECT_EQ(weapon(WeaponType::Football)->getAvatarsUsingThisWeapon(), expected);
}

// The level is written straight into the item, without an upgrade, since the getters look their
// numbers up by the current level. The heavy machine gun shows the repeat: 112, 20 and 0.075 at
// level 4 and again at 5.
TEST_F(CatalogueTest, LevelNumbersAndTheLastLevelRepeatingTheOneBefore) {
    const struct {
        WeaponType type;
        int level;
        int maxAmmo;
        int firePower;
        float fireRate;
    } cases[] = {
        {WeaponType::Pistol, 0, -1, 15, 0.175f},
        {WeaponType::Pistol, 3, -1, 20, 0.16f},
        {WeaponType::Pistol, 5, -1, 20, 0.14f},
        {WeaponType::HeavyMachineGun, 0, 64, 16, 0.1f},
        {WeaponType::HeavyMachineGun, 4, 112, 20, 0.075f},
        {WeaponType::HeavyMachineGun, 5, 112, 20, 0.075f},
        {WeaponType::Cluster, 0, 30, 32, 0.6f},
        {WeaponType::Plasma, 0, 48, 25, 0.19f},
        {WeaponType::RedLaser, 3, 54, 32, 0.16f},
    };
    for (const auto& c : cases) {
        WeaponConfig* w = weapon(c.type);
        SCOPED_TRACE(w->key + " level " + std::to_string(c.level));
        w->level = c.level;
        EXPECT_EQ(w->getMaxAmmo(), c.maxAmmo);
        EXPECT_EQ(w->getFirePower(), c.firePower);
        EXPECT_EQ(w->getFireRate(), c.fireRate);
    }
    for (int level = 0; level <= 5; ++level)
        EXPECT_EQ(weapon(WeaponType::Pistol)->features[level].maxAmmo, -1);
    for (const WeaponConfig* w : WeaponConfig::getWeapons()) {
        SCOPED_TRACE(w->key);
        expectSameNumbers(w->features[5], w->features[4]);
        // No upgrade leads to level 0, so it has no text.
        EXPECT_TRUE(w->features[0].description.empty());
    }
}

// Each round checks the offer before taking it: at level 2, price, text and numbers are those of
// level 3. After the upgrade the new level must already be in the store.
TEST_F(CatalogueTest, UpgradesClimbToTheLastLevelAtTheTablesPrices) {
    const ValueMap table = gameParameters();
    WeaponConfig* gun = weapon(WeaponType::HeavyMachineGun);
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE("from level " + std::to_string(level));
        EXPECT_EQ(gun->level, level);
        EXPECT_EQ(gun->getNextUpgradePrice(), tablePrice(table, level + 1));
        EXPECT_EQ(gun->getNextUpgradeDescription(),
                  LocalizedString(("WEAPON_HEAVY_MACHINE_GUN_UPGRADE_" + std::to_string(level + 1)).c_str()));
        EXPECT_EQ(gun->getNextUpgradeMaxAmmo(), gun->features[level + 1].maxAmmo);
        EXPECT_EQ(gun->getNextUpgradeFirePower(), gun->features[level + 1].firePower);
        EXPECT_EQ(gun->getNextUpgradeFireRate(), gun->features[level + 1].fireRate);
        gun->upgrade();
        EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("WeaponHeavyMachineGunLevel"), level + 1);
    }
    EXPECT_EQ(gun->level, 5);
    // A sixth upgrade changes neither the item nor the store.
    gun->upgrade();
    EXPECT_EQ(gun->level, 5);
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("WeaponHeavyMachineGunLevel"), 5);

    // At the last level there is nothing further to buy.
    EXPECT_TRUE(gun->getNextUpgradePrice().isFree());
    EXPECT_TRUE(gun->getNextUpgradeDescription().empty());
    // The numbers fall back to the current ones, whereas the price is free and the text empty. A
    // free price at level 5 therefore does not mean that an upgrade is on offer.
    EXPECT_EQ(gun->getNextUpgradeMaxAmmo(), gun->getMaxAmmo());
    EXPECT_EQ(gun->getNextUpgradeFirePower(), gun->getFirePower());
    EXPECT_EQ(gun->getNextUpgradeFireRate(), gun->getFireRate());
    EXPECT_EQ(gun->getLastUpgradeDescription(), LocalizedString("WEAPON_HEAVY_MACHINE_GUN_UPGRADE_5"));

    restart();
    gun = weapon(WeaponType::HeavyMachineGun);
    EXPECT_EQ(gun->level, 5);
    // The reset has to be stored as well, or the next restart would bring level 5 back.
    gun->deleteUpgrades();
    EXPECT_EQ(gun->level, 0);
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("WeaponHeavyMachineGunLevel"), 0);
}

// The exception covers the pistol's first step only: from level 1 it pays the table's price for
// level 2. The heavy machine gun at the end shows that others still pay the price for level 1.
TEST_F(CatalogueTest, ThePistolsFirstUpgradeIsFree) {
    const ValueMap table = gameParameters();
    WeaponConfig* pistol = weapon(WeaponType::Pistol);
    EXPECT_TRUE(pistol->getNextUpgradePrice().isFree());
    pistol->upgrade();
    EXPECT_EQ(pistol->getNextUpgradePrice(), tablePrice(table, 2));
    EXPECT_FALSE(pistol->getNextUpgradePrice().isFree());
    EXPECT_EQ(weapon(WeaponType::HeavyMachineGun)->getNextUpgradePrice(), tablePrice(table, 1));
}

TEST_F(CatalogueTest, MissingUpgradePricesMakeUpgradesFreeWithOneLogLine) {
    // Level 2 alone has a price, and its missing gems read as 0, giving 700 coins and 0 gems.
    // Levels 1 and 5 are logged once each, although the weapons share the gap.
    useParameters({{"WeaponUpgrade", Value(ValueMap{{"2", Value(ValueMap{{"coins", Value(700)}})}})}});
    WeaponConfig* laser = weapon(WeaponType::Laser);
    EXPECT_TRUE(laser->getNextUpgradePrice().isFree());
    laser->upgrade();
    EXPECT_EQ(laser->getNextUpgradePrice(), ItemPrice(700, 0));
    EXPECT_EQ(countLogLines("no \"WeaponUpgrade\" \"1\""), 1);
    EXPECT_EQ(countLogLines("no \"WeaponUpgrade\" \"5\""), 1);

    useParameters({});
    EXPECT_TRUE(weapon(WeaponType::Laser)->getNextUpgradePrice().isFree());
    EXPECT_EQ(countLogLines("no \"WeaponUpgrade\" in the parameter table"), 1);
}

TEST_F(CatalogueTest, ADamagedStoredLevelIsClampedAndNeverReadsPastTheLastLevel) {
    const struct {
        int stored;
        int level;
        bool logged;
    } cases[] = {{9, 5, true},       {INT_MAX, 5, true}, {-4, 0, true},
                 {INT_MIN, 0, true}, {5, 5, false},      {3, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        SDCloudUserDefaults::setIntegerForKey(c.stored, "WeaponPlasmaLevel");
        // The order matters: the restart makes the next lookup build the weapon from the number
        // just stored, and clearing the log in between leaves only the lines of that build to be
        // checked.
        restart();
        clearLog();
        WeaponConfig* plasma = weapon(WeaponType::Plasma);
        EXPECT_EQ(plasma->level, c.level);
        EXPECT_EQ(logContains("WeaponPlasmaLevel"), c.logged);
        expectSameNumbers(plasma->getCurrentFeature(), plasma->features[c.level]);
        // A stored 3 reads features 3 and 4. A stored 9 becomes level 5, and there the next
        // feature is 5 as well.
        expectSameNumbers(plasma->getNextFeature(), plasma->features[std::min(c.level + 1, 5)]);
    }
    // The next feature at the last level is the current one.
    WeaponConfig* plasma = weapon(WeaponType::Plasma);
    plasma->level = 5;
    // Text and price are the last level's own here, unlike getNextUpgradeDescription and
    // getNextUpgradePrice, which come out empty and free at this level.
    EXPECT_EQ(plasma->getNextFeature().description, plasma->getCurrentFeature().description);
    EXPECT_EQ(plasma->getNextFeature().price, plasma->getCurrentFeature().price);
    // Code that writes the level itself cannot make the features read past the table either.
    plasma->level = 40;
    // The limit is applied when a feature is read: 40 gives the last one, and -3 below gives the
    // first.
    expectSameNumbers(plasma->getCurrentFeature(), plasma->features[5]);
    expectSameNumbers(plasma->getNextFeature(), plasma->features[5]);
    plasma->level = -3;
    expectSameNumbers(plasma->getCurrentFeature(), plasma->features[0]);
}

TEST_F(CatalogueTest, FreeLoadsAreStoredAtOnceAndNeverGoNegative) {
    WeaponConfig* cannon = weapon(WeaponType::Cannon);
    // Taking from an empty stock leaves 0 but still writes it, so the key exists afterwards.
    cannon->removeConsumable();
    EXPECT_EQ(cannon->getNumConsumables(), 0);
    EXPECT_TRUE(isStored("WeaponCannonConsumable"));
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("WeaponCannonConsumable"), 0);

    cannon->addConsumable(3);
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("WeaponCannonConsumable"), 3);
    cannon->removeConsumable();
    EXPECT_EQ(cannon->getNumConsumables(), 2);
    restart();
    cannon = weapon(WeaponType::Cannon);
    EXPECT_EQ(cannon->getNumConsumables(), 2);
    cannon->removeAllConsumables();
    EXPECT_EQ(cannon->getNumConsumables(), 0);
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("WeaponCannonConsumable"), 0);

    // The stock stops at the largest int; INT_MAX + 5 would overflow, which is undefined for
    // signed numbers.
    cannon->addConsumable(INT_MAX);
    cannon->addConsumable(5);
    EXPECT_EQ(cannon->getNumConsumables(), INT_MAX);
    // INT_MAX + INT_MIN is -1, and a stock below zero is raised to 0.
    cannon->addConsumable(INT_MIN);
    EXPECT_EQ(cannon->getNumConsumables(), 0);

    // A negative count in the store is raised to 0 in the same way when the weapon is built.
    SDCloudUserDefaults::setIntegerForKey(-6, "WeaponCannonConsumable");
    restart();
    EXPECT_EQ(weapon(WeaponType::Cannon)->getNumConsumables(), 0);
}

} // namespace

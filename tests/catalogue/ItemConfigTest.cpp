/*
 * Checks the item catalogue from the outside: prices and unlock ranks from a parameter table,
 * owned and new marks from the key-value store, list order, the import of an old save, and casts
 * from the base item to its kind. A typical test fills the table or the store first and asks for
 * an item afterwards, because a built item keeps what it read until a restart or reset. For the
 * same reason items are looked up again after a restart. The stored flags run through one table of
 * cases, so the four kinds face the same steps.
 */
#include "CatalogueFixture.h"

#include <string>
#include <utility>
#include <vector>

#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/SDCloudUserDefaults.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Every item that reads an entry, with the parameter map holding it.
std::vector<std::pair<ItemConfig*, const char*>> itemsWithEntries() {
    // Leaves out one avatar, one vehicle and two gadgets: they are owned from the start and ignore
    // whatever the table says about them.
    std::vector<std::pair<ItemConfig*, const char*>> items;
    for (AvatarConfig* avatar : AvatarConfig::getAvatars())
        if (avatar->type != AvatarType::Mambo) items.push_back({avatar, "Avatars"});
    for (VehicleConfig* vehicle : VehicleConfig::getVehicles())
        if (vehicle->type != VehicleType::Boat) items.push_back({vehicle, "Vehicles"});
    for (GadgetConfig* gadget : GadgetConfig::getGadgets())
        if (gadget->type != GadgetType::DoubleMoney && gadget->type != GadgetType::Joker)
            items.push_back({gadget, "Gadgets"});
    return items;
}

// Reduces a list to its keys in the same order, so a failed comparison prints readable names
// instead of pointers.
std::vector<std::string> keysOf(const std::vector<AvatarConfig*>& avatars) {
    std::vector<std::string> keys;
    for (const AvatarConfig* avatar : avatars)
        keys.push_back(avatar->key);
    return keys;
}

// Works out each expected value from the game's own table instead of fixed numbers, so a changed
// price in the data does not fail the test. What it pins is the path to a value: the map of the
// kind, then the item's key, then "locked", "unlocked" or "level".
TEST_F(CatalogueTest, PricesAndUnlockRanksComeFromTheParameterTable) {
    const ValueMap table = gameParameters();
    const auto items = itemsWithEntries();
    // Guards the loop below, which would pass without checking anything if the lists came back
    // empty.
    EXPECT_EQ(items.size(), 15u + 12u + 14u);
    for (const auto& [item, tableKey] : items) {
        SCOPED_TRACE(item->key);
        const ValueMap& fields =
            engine::valueForKey(engine::valueForKey(table, tableKey).asValueMap(), item->key).asValueMap();
        // With no fields, both sides of the comparisons below could agree on nothing, so the test
        // stops here.
        ASSERT_FALSE(fields.empty());
        const ValueMap& locked = engine::valueForKey(fields, "locked").asValueMap();
        const ValueMap& unlocked = engine::valueForKey(fields, "unlocked").asValueMap();
        EXPECT_EQ(item->lockedPrice, ItemPrice(engine::valueForKey(locked, "coins").asInt(),
                                               engine::valueForKey(locked, "gems").asInt()));
        EXPECT_EQ(item->unlockedPrice, ItemPrice(engine::valueForKey(unlocked, "coins").asInt(),
                                                 engine::valueForKey(unlocked, "gems").asInt()));
        EXPECT_EQ(item->unlockRank, engine::valueForKey(fields, "level").asInt());
    }
}

// The entry differs from the expected result in each field, so free prices and rank 1 can only
// come from the entry being ignored.
TEST_F(CatalogueTest, ItemsOwnedFromTheStartIgnoreTheirEntriesAndAreFree) {
    // The arguments are locked coins, locked gems, unlocked coins, unlocked gems and rank: 900
    // coins and 90 gems before rank 30, 800 and 80 from then on.
    const Value rich = entry(900, 90, 800, 80, 30);
    useParameters({{"Avatars", Value(ValueMap{{"AvatarMambo", rich}})},
                   {"Vehicles", Value(ValueMap{{"VehicleBoat", rich}})},
                   {"Gadgets", Value(ValueMap{{"GadgetDoubleMoney", rich}, {"GadgetJoker", rich}})}});
    // Stored before the first lookup, because an item reads its marks once, when it is built.
    SDCloudUserDefaults::setBoolForKey(true, "AvatarMamboIsNew");
    SDCloudUserDefaults::setBoolForKey(true, "VehicleBoatIsNew");

    const struct {
        ItemConfig* item;
    } cases[] = {{AvatarConfig::getAvatar(AvatarType::Mambo)},
                 {VehicleConfig::getVehicle(VehicleType::Boat)},
                 {GadgetConfig::getGadget(GadgetType::DoubleMoney)},
                 {GadgetConfig::getGadget(GadgetType::Joker)}};
    for (const auto& c : cases) {
        // Has to come before the trace line, which already dereferences the item.
        ASSERT_NE(c.item, nullptr);
        SCOPED_TRACE(c.item->key);
        EXPECT_TRUE(c.item->isPurchased());
        EXPECT_FALSE(c.item->isLocked());
        EXPECT_TRUE(c.item->getPrice().isFree());
        EXPECT_TRUE(c.item->lockedPrice.isFree());
        EXPECT_TRUE(c.item->unlockedPrice.isFree());
        EXPECT_EQ(c.item->unlockRank, 1);
    }
    // The first avatar and vehicle read no stored mark at all.
    EXPECT_FALSE(AvatarConfig::getAvatar(AvatarType::Mambo)->isNew());
    EXPECT_FALSE(VehicleConfig::getVehicle(VehicleType::Boat)->isNew());
}

// An item is locked while it is not owned and the current rank is below its unlock rank; the price
// is then the locked one, otherwise the unlocked one, or free once owned. Rous, with rank 3, costs
// 30 gems at rank 2 and 3000 coins at rank 3. Rank 0 means that no rank unlocks the item, so
// Arnold still costs 50 gems at rank 41.
TEST_F(CatalogueTest, PriceAndLockFollowTheCurrentRankAndOwnership) {
    useParameters({{"Avatars", Value(ValueMap{{"AvatarRous", entry(0, 30, 3000, 0, 3)},
                                              {"AvatarVincent", entry(0, 40, 4000, 0, 4)},
                                              {"AvatarArnold", entry(0, 50, 5000, 0, 0)}})}});
    const struct {
        int rank;
        AvatarType avatar;
        bool locked;
        ItemPrice price;
    } cases[] = {
        {1, AvatarType::Rous, true, {0, 30}},    {2, AvatarType::Rous, true, {0, 30}},
        {3, AvatarType::Rous, false, {3000, 0}}, {41, AvatarType::Rous, false, {3000, 0}},
        {3, AvatarType::Vincent, true, {0, 40}}, {4, AvatarType::Vincent, false, {4000, 0}},
        {1, AvatarType::Arnold, true, {0, 50}},  {41, AvatarType::Arnold, true, {0, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank) + " avatar " +
                     std::to_string(static_cast<int>(c.avatar)));
        // The cases also go down in rank: after 41 the next one wants 3. Marks left by the case
        // before would keep the higher rank, so all 41 are removed first.
        for (int r = 1; r <= 41; ++r)
            SDCloudUserDefaults::removeObjectForKey("MilitarRange" + std::to_string(r) + "Rewarded");
        reachRank(c.rank);
        // There is no restart between the cases, so a lock state or price fixed when the item was
        // built would fail in the later ones.
        const AvatarConfig* avatar = AvatarConfig::getAvatar(c.avatar);
        EXPECT_EQ(avatar->isLocked(), c.locked);
        EXPECT_EQ(avatar->getPrice(), c.price);
    }

    // Owned: free and unlocked, even the one that no rank unlocks.
    for (AvatarType type : {AvatarType::Vincent, AvatarType::Arnold}) {
        // The rank is still 41 from the last case. Without ownership Vincent would cost 4000 coins
        // here and Arnold would be locked.
        AvatarConfig* avatar = AvatarConfig::getAvatar(type);
        avatar->setIsPurchased(true);
        EXPECT_FALSE(avatar->isLocked());
        EXPECT_TRUE(avatar->getPrice().isFree());
    }
}

// Four faults share one table: no entry, an entry without its "unlocked" part, negative amounts
// and a negative rank. A damaged field falls back alone and the sound ones beside it still count:
// Shark keeps its 20 gems and rank 2 while the missing price reads as free.
TEST_F(CatalogueTest, FaultyEntriesReadAsSafeValuesWithALogLine) {
    ValueMap noUnlocked = entry(0, 20, 2000, 0, 2).asValueMap();
    noUnlocked.erase("unlocked");
    useParameters({{"Vehicles", Value(ValueMap{{"VehicleShark", Value(noUnlocked)},
                                               {"VehiclePirate", entry(-500, 10, 1000, -3, 2)},
                                               {"VehicleSurf", entry(0, 10, 1000, 0, -4)}})}});

    const VehicleConfig* hippo = VehicleConfig::getVehicle(VehicleType::Hippo); // no entry at all
    // A missing entry gives rank 0, the value that no rank unlocks, so the item is locked although
    // both prices read as free.
    EXPECT_EQ(hippo->unlockRank, 0);
    EXPECT_TRUE(hippo->isLocked());
    EXPECT_TRUE(hippo->lockedPrice.isFree());
    EXPECT_TRUE(hippo->unlockedPrice.isFree());
    EXPECT_EQ(countLogLines("no entry for VehicleHippo"), 1);

    const VehicleConfig* shark = VehicleConfig::getVehicle(VehicleType::Shark);
    EXPECT_EQ(shark->lockedPrice, ItemPrice(0, 20));
    EXPECT_TRUE(shark->unlockedPrice.isFree());
    EXPECT_EQ(shark->unlockRank, 2);
    EXPECT_TRUE(logContains("VehicleShark in \"Vehicles\" has no \"unlocked\" price"));

    // A negative amount would pay for buying; a negative rank is not a rank.
    const VehicleConfig* pirate = VehicleConfig::getVehicle(VehicleType::Pirate);
    // Just the negative amount becomes zero: -500 coins with 10 gems gives 0 and 10, and 1000
    // coins with -3 gems gives 1000 and 0. Two bad amounts make the two log lines expected below.
    EXPECT_EQ(pirate->lockedPrice, ItemPrice(0, 10));
    EXPECT_EQ(pirate->unlockedPrice, ItemPrice(1000, 0));
    EXPECT_EQ(countLogLines("ItemPrice: negative"), 2);
    // A negative rank turns into 1 and not into 0, so Surf opens at rank 1 instead of at no rank.
    EXPECT_EQ(VehicleConfig::getVehicle(VehicleType::Surf)->unlockRank, 1);
    EXPECT_TRUE(logContains("VehicleSurf in \"Vehicles\" has a negative \"level\""));
}

// The order goes by unlock rank, then by type. Rank 1 gives Mambo and Arnold, 2 Sambinho, 3 Rous
// and Jacqueline, 8 Zombie and 9 the eight from Han to President. Vincent and Amber have rank 0
// and come last, where a plain sort by number would put them first.
TEST_F(CatalogueTest, ListsAreInRankOrderWithEqualRanksInTypeOrderAndRankZeroLast) {
    // Avatar 0 is rank 1 whatever the table says.
    useParameters({{"Avatars", entriesWithRanks({{"AvatarRous", 3},
                                                 {"AvatarVincent", 0},
                                                 {"AvatarArnold", 1},
                                                 {"AvatarJacqueline", 3},
                                                 {"AvatarAmber", 0},
                                                 {"AvatarSambinho", 2},
                                                 {"AvatarHan", 9},
                                                 {"AvatarDrakhelis", 9},
                                                 {"AvatarSammy", 9},
                                                 {"AvatarKing", 9},
                                                 {"AvatarWukong", 9},
                                                 {"AvatarLeader", 9},
                                                 {"AvatarLifeguard", 9},
                                                 {"AvatarPresident", 9},
                                                 {"AvatarZombie", 8}})}});
    const std::vector<std::string> expected = {
        "AvatarMambo",      "AvatarArnold",    "AvatarSambinho", "AvatarRous",
        "AvatarJacqueline", "AvatarZombie",    "AvatarHan",      "AvatarDrakhelis",
        "AvatarSammy",      "AvatarKing",      "AvatarWukong",   "AvatarLeader",
        "AvatarLifeguard",  "AvatarPresident", "AvatarVincent",  "AvatarAmber"};
    EXPECT_EQ(keysOf(AvatarConfig::getAvatars()), expected);
    // Later calls hand out the same items in the same order.
    EXPECT_EQ(AvatarConfig::getAvatars(), AvatarConfig::getAvatars());
}

// Gives twelve vehicles the same rank 1 as the boat, so the tie rule alone decides and each
// position must equal the type's number. A sort that does not promise to keep equal elements in
// order, such as std::sort comparing ranks only, could break this.
TEST_F(CatalogueTest, EqualRanksKeepTypeOrder) {
    engine::ValueMap vehicles;
    for (const char* key :
         {"VehicleShark", "VehiclePirate", "VehicleSurf", "VehicleHippo", "VehiclePolice", "VehicleSubmarine",
          "VehicleYacht", "VehicleCarriage", "VehicleBike", "VehicleDragon", "VehicleCar", "VehicleCloud"})
        vehicles[key] = entry(0, 10, 1000, 0, 1);
    useParameters({{"Vehicles", Value(vehicles)}});
    const auto list = VehicleConfig::getVehicles();
    ASSERT_EQ(list.size(), 13u);
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(static_cast<int>(list[i]->type), static_cast<int>(i));
}

// One stored flag of one item: how to set it, read it, and where it is stored.
struct FlagCase {
    const char* label;
    // A lookup function and not a pointer, since a restart makes the catalogue build its items
    // again and each case has to fetch its item anew.
    ItemConfig* (*item)();
    bool isNewMark; // else the owned flag
};

// This and the four functions after it return the base type so that they fit FlagCase::item. A
// function returning AvatarConfig* would not convert to that pointer type.
ItemConfig* rous() {
    return AvatarConfig::getAvatar(AvatarType::Rous);
}
ItemConfig* shark() {
    return VehicleConfig::getVehicle(VehicleType::Shark);
}
ItemConfig* magnet() {
    return GadgetConfig::getGadget(GadgetType::Magnet);
}
ItemConfig* joker() {
    return GadgetConfig::getGadget(GadgetType::Joker);
}
ItemConfig* laser() {
    return WeaponConfig::getWeapon(WeaponType::Laser);
}

// There is no owned case for the joker, which is owned from the start and would fail the first
// check, nor for the laser, because weapons ignore setIsPurchased.
const FlagCase kFlagCases[] = {
    {"avatar owned", rous, false}, {"avatar new", rous, true},      {"vehicle owned", shark, false},
    {"vehicle new", shark, true},  {"gadget owned", magnet, false}, {"gadget new", magnet, true},
    {"joker new", joker, true},    {"weapon new", laser, true},
};

// Asks the item and not the store, so a test can tell the item's own copy from the stored one.
bool readFlag(const ItemConfig* item, bool isNewMark) {
    return isNewMark ? item->isNew() : item->isPurchased();
}
void writeFlag(ItemConfig* item, bool isNewMark, bool value) {
    if (isNewMark)
        item->setIsNew(value);
    else
        item->setIsPurchased(value);
}
// Has to pick the same flag as readFlag and writeFlag for a given isNewMark, or the tests would
// watch the wrong key.
std::string storedKey(const ItemConfig* item, bool isNewMark) {
    return isNewMark ? item->getKeyIsNew() : item->getKeyPurchase();
}

// Both values have to travel through the store. The second round matters because a false that was
// not written would let the earlier true come back after the restart.
TEST_F(CatalogueTest, StoredFlagsSurviveARestart) {
    for (const FlagCase& c : kFlagCases) {
        SCOPED_TRACE(c.label);
        ItemConfig* item = c.item();
        EXPECT_FALSE(readFlag(item, c.isNewMark));
        writeFlag(item, c.isNewMark, true);
        EXPECT_TRUE(readFlag(item, c.isNewMark));
        // Checked before the restart: the setter has to store the flag at once and not leave it to
        // a later save.
        EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(storedKey(item, c.isNewMark)));

        restart();
        item = c.item();
        EXPECT_TRUE(readFlag(item, c.isNewMark));
        writeFlag(item, c.isNewMark, false);

        restart();
        EXPECT_FALSE(readFlag(c.item(), c.isNewMark));
    }
    // Literal keys pin the stored format. In the loop above, writing and checking use the same key
    // functions, so a changed key would go unnoticed there while existing saves lost their marks.
    EXPECT_EQ(rous()->getKeyPurchase(), "AvatarRousPurchased");
    EXPECT_EQ(laser()->getKeyIsNew(), "WeaponLaserIsNew");
}

// A setter compares the new value with the item's own copy and skips the store when they match.
// After an outside edit the item and the store can therefore disagree, and the item's copy counts
// until a restart.
TEST_F(CatalogueTest, SettingAFlagToWhatItHoldsWritesNothing) {
    for (const FlagCase& c : kFlagCases) {
        SCOPED_TRACE(c.label);
        ItemConfig* item = c.item();
        writeFlag(item, c.isNewMark, true);
        // Taken out of the store behind the item's back: a write would bring it back.
        SDCloudUserDefaults::removeObjectForKey(storedKey(item, c.isNewMark));
        writeFlag(item, c.isNewMark, true);
        EXPECT_TRUE(readFlag(item, c.isNewMark));
        EXPECT_FALSE(isStored(storedKey(item, c.isNewMark)));
    }
}

// The import goes by the key alone: a key containing "Purchased" is stored as true and its value
// is not looked at, so false, 1, "no" and 0 all end up owned. The word may stand in the middle, as
// in SomeFuturePurchasedThing. New marks and money are not taken over.
TEST_F(CatalogueTest, ImportMarksEveryOldPurchaseKeyOwnedWhateverItsValue) {
    const ValueMap old = {{"AvatarRousPurchased", Value(false)},  {"VehicleYachtPurchased", Value(1)},
                          {"GadgetMagnetPurchased", Value("no")}, {"SomeFuturePurchasedThing", Value(0)},
                          {"AvatarHanIsNew", Value(true)},        {"gameManagerMoney", Value(500)}};
    ItemConfig::loadOldData(old);

    for (const char* key : {"AvatarRousPurchased", "VehicleYachtPurchased", "GadgetMagnetPurchased",
                            "SomeFuturePurchasedThing"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(key));
    }
    // Uses isStored because a false from getBoolForKey could also mean that a false was stored.
    for (const char* key : {"AvatarHanIsNew", "gameManagerMoney"})
        EXPECT_FALSE(isStored(key)) << key;

    EXPECT_TRUE(AvatarConfig::getAvatar(AvatarType::Rous)->isPurchased());
    EXPECT_TRUE(VehicleConfig::getVehicle(VehicleType::Yacht)->isPurchased());
    EXPECT_FALSE(AvatarConfig::getAvatar(AvatarType::Han)->isNew());
}

// The items exist when the import runs, and built items do not read the store again, so writing
// the store alone would not be enough. The pointers taken before the import have to show the new
// state themselves.
TEST_F(CatalogueTest, ImportReachesItemsBuiltBeforeIt) {
    AvatarConfig* rousAvatar = AvatarConfig::getAvatar(AvatarType::Rous);
    GadgetConfig* sniper = GadgetConfig::getGadget(GadgetType::Sniper);
    ASSERT_FALSE(rousAvatar->isPurchased());
    ItemConfig::loadOldData({{"AvatarRousPurchased", Value(true)}, {"GadgetSniperPurchased", Value(true)}});
    EXPECT_TRUE(rousAvatar->isPurchased());
    EXPECT_TRUE(sniper->isPurchased());
    EXPECT_FALSE(VehicleConfig::getVehicle(VehicleType::Shark)->isPurchased());
}

// Level and free loads each end as the larger of the current and the old number, so an import does
// not take progress away. The level is also capped at 5, which turns 42 into 5. Reals lose their
// fraction, so 3.9 gives 3, and text is ignored, so "4" leaves level 1 as it is.
TEST_F(CatalogueTest, ImportOnlyRaisesWeaponLevelsAndFreeLoads) {
    const struct {
        const char* label;
        int currentLevel;
        // A null Value means that the key is left out of the old save, not that it holds null.
        Value oldLevel;
        int level;
        int currentLoads;
        Value oldLoads;
        int loads;
    } cases[] = {
        {"lower old values", 3, Value(2), 3, 5, Value(2), 5},
        {"higher old values", 1, Value(4), 4, 0, Value(7), 7},
        {"equal old values", 2, Value(2), 2, 3, Value(3), 3},
        {"old level past the last", 0, Value(42), 5, 0, Value(1), 1},
        {"negative old values", 2, Value(-7), 2, 1, Value(-9), 1},
        {"old values as reals", 0, Value(3.9), 3, 0, Value(2.0f), 2},
        {"old values as text", 1, Value("4"), 1, 1, Value("8"), 1},
        {"no old values", 2, Value(), 2, 4, Value(), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SDCloudUserDefaults::setIntegerForKey(c.currentLevel, "WeaponCannonLevel");
        SDCloudUserDefaults::setIntegerForKey(c.currentLoads, "WeaponCannonConsumable");
        // Drops the items built in the case before, so the cannon is built from the two numbers
        // just stored.
        ItemConfig::destroyCatalogues();
        ValueMap old;
        if (!c.oldLevel.isNull()) old["WeaponCannonLevel"] = c.oldLevel;
        if (!c.oldLoads.isNull()) old["WeaponCannonConsumable"] = c.oldLoads;

        ItemConfig::loadOldData(old);
        const WeaponConfig* cannon = WeaponConfig::getWeapon(WeaponType::Cannon);
        // Item and store are both compared, since either could be updated without the other.
        EXPECT_EQ(cannon->level, c.level);
        EXPECT_EQ(cannon->consumables, c.loads);
        EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("WeaponCannonLevel"), c.level);
        EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("WeaponCannonConsumable"), c.loads);
    }
    // The other weapons were not in the old save and stay untouched.
    EXPECT_FALSE(isStored("WeaponPlasmaLevel"));
}

} // namespace

// Pairs each item with the kind of the list it came from. A cast to one of the other kinds must
// give null, so callers can test the result of the cast instead of the kind.
TEST_F(CatalogueTest, AnItemHasOneKindAndCastsOnlyToIt) {
    std::vector<std::pair<ItemConfig*, ItemKind>> items;
    for (ItemConfig* item : AvatarConfig::getAvatars())
        items.emplace_back(item, ItemKind::Avatar);
    for (ItemConfig* item : VehicleConfig::getVehicles())
        items.emplace_back(item, ItemKind::Vehicle);
    for (ItemConfig* item : GadgetConfig::getGadgets())
        items.emplace_back(item, ItemKind::Gadget);
    for (ItemConfig* item : WeaponConfig::getWeapons())
        items.emplace_back(item, ItemKind::Weapon);
    for (const auto& [item, kind] : items) {
        SCOPED_TRACE(item->key);
        EXPECT_EQ(item->kind, kind);
        EXPECT_EQ(item->asAvatar() != nullptr, kind == ItemKind::Avatar);
        EXPECT_EQ(item->asVehicle() != nullptr, kind == ItemKind::Vehicle);
        EXPECT_EQ(item->asGadget() != nullptr, kind == ItemKind::Gadget);
        EXPECT_EQ(item->asWeapon() != nullptr, kind == ItemKind::Weapon);
        // Each bool counts as 0 or 1, so a sum of 1 means that exactly one kind answers yes.
        EXPECT_EQ(item->isAvatar() + item->isVehicle() + item->isGadget() + item->isWeapon(), 1);
    }
    // The loop compares the casts with null only; here the cast also has to return the same
    // object.
    EXPECT_EQ(AvatarConfig::getAvatars().front()->asAvatar(), AvatarConfig::getAvatars().front());
}

TEST_F(CatalogueTest, ListsAreSharedUntilAResetBuildsThemAgain) {
    AvatarConfig* avatar = AvatarConfig::getAvatar(AvatarType::Rous);
    EXPECT_EQ(AvatarConfig::getAvatars(), AvatarConfig::getAvatars());
    EXPECT_EQ(AvatarConfig::getAvatar(AvatarType::Rous), avatar);
    // None and the first number past the last type belong to no item and give null, not a
    // neighbouring one.
    EXPECT_EQ(WeaponConfig::getWeapon(WeaponType::None), nullptr);
    EXPECT_EQ(AvatarConfig::getAvatar(static_cast<AvatarType>(AvatarConfig::kNumAvatars)), nullptr);

    // Goes around the built item, which keeps its old answer until the restart below.
    SDCloudUserDefaults::setBoolForKey(true, avatar->getKeyPurchase());
    EXPECT_FALSE(avatar->isPurchased()) << "built items read the store once";
    restart();
    EXPECT_TRUE(AvatarConfig::getAvatar(AvatarType::Rous)->isPurchased());
    EXPECT_EQ(AvatarConfig::getAvatars().size(), static_cast<size_t>(AvatarConfig::kNumAvatars));
}

/*
 * Checks the gadget catalogue: what is owned at the start, lookup by type, the order of the list
 * and the four equipment slots. The slots live in the GameManager profile as gadget type numbers,
 * with 0 for an empty one. One helper reads them from memory and another from the store, so
 * comparing the two shows whether an equip or unequip was saved.
 */
#include "CatalogueFixture.h"

#include <array>

#include "catalogue/GadgetConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"

namespace {

using engine::Value;
using engine::ValueMap;

using Slots = std::array<int, 4>;

// Arrays compare position by position, so a gadget that sits in the wrong slot fails a test just
// as a missing one does.
Slots slots() {
    const GameManager* profile = GameManager::getInstance();
    return {profile->_gadget1, profile->_gadget2, profile->_gadget3, profile->_gadget4};
}

Slots storedSlots() {
    return {SDCloudUserDefaults::getIntegerForKey("gameManagerGadget1"),
            SDCloudUserDefaults::getIntegerForKey("gameManagerGadget2"),
            SDCloudUserDefaults::getIntegerForKey("gameManagerGadget3"),
            SDCloudUserDefaults::getIntegerForKey("gameManagerGadget4")};
}

// Meant for types that exist: a failed lookup is reported, but the null pointer is still returned
// and the callers use it directly. The checks for absent types therefore call
// GadgetConfig::getGadget() themselves.
GadgetConfig* gadget(GadgetType type) {
    GadgetConfig* found = GadgetConfig::getGadget(type);
    EXPECT_NE(found, nullptr) << static_cast<int>(type);
    return found;
}

constexpr int kMagnet = static_cast<int>(GadgetType::Magnet);
constexpr int kSniper = static_cast<int>(GadgetType::Sniper);
constexpr int kJoker = static_cast<int>(GadgetType::Joker);
constexpr int kAmmo = static_cast<int>(GadgetType::MoreAmmo1);

TEST_F(CatalogueTest, FreshInstallationOwnsDoubleMoneyAndTheJokerOnly) {
    const auto gadgets = GadgetConfig::getGadgets();
    ASSERT_EQ(gadgets.size(), 16u);
    for (const GadgetConfig* g : gadgets) {
        SCOPED_TRACE(g->key);
        // The two gadgets owned from the start are also the only free ones, so one flag serves
        // both expectations.
        const bool fromStart = g->type == GadgetType::DoubleMoney || g->type == GadgetType::Joker;
        EXPECT_EQ(g->isPurchased(), fromStart);
        EXPECT_EQ(g->getPrice().isFree(), fromStart);
        EXPECT_TRUE(g->isGadget());
        EXPECT_EQ(g->name.find("GADGET_"), std::string::npos);
    }
    // Valid types run from 1 to 18 with 3 and 6 left out, which makes the sixteen entries. No
    // gadget has type 0, so that number is free to mark an empty slot.
    for (int t : {0, 3, 6, 19, -1})
        EXPECT_EQ(GadgetConfig::getGadget(static_cast<GadgetType>(t)), nullptr) << t;
    for (int t : {1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
        EXPECT_EQ(static_cast<int>(gadget(static_cast<GadgetType>(t))->type), t);
    // Image names cannot be derived from the type names: Crusher uses "MineCrusher" and MorePower2
    // uses "WeaponPower2".
    EXPECT_EQ(gadget(GadgetType::Crusher)->image, "gadgetMineCrusher.png");
    EXPECT_EQ(gadget(GadgetType::MorePower2)->image, "gadgetWeaponPower2.png");
}

TEST_F(CatalogueTest, TheJokerSitsInTheMiddleWhateverTheRanks) {
    // The fourteen gadgets other than DoubleMoney and Joker, which get no entry in the tables
    // built below.
    const char* const keys[] = {"GadgetAccelerator", "GadgetMagnet",          "GadgetCrusher",
                                "GadgetSniper",      "GadgetFirstWeaponFree", "GadgetMorePower1",
                                "GadgetMorePower2",  "GadgetMorePower3",      "GadgetMoreSpeed1",
                                "GadgetMoreSpeed2",  "GadgetMoreSpeed3",      "GadgetMoreAmmo1",
                                "GadgetMoreAmmo2",   "GadgetMoreAmmo3"};
    // The rank functions give 2 to 15, 40 down to 27, all 0 and all 1, so the list is tried in
    // both sort directions and with nothing but ties.
    const struct {
        const char* label;
        int (*rank)(int index);
    } cases[] = {
        {"ascending", [](int i) { return i + 2; }},
        {"descending", [](int i) { return 40 - i; }},
        {"none by rank", [](int) { return 0; }},
        {"all equal", [](int) { return 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ValueMap entries;
        for (int i = 0; i < 14; ++i)
            entries[keys[i]] = entry(0, 10, 1000, 0, c.rank(i));
        // The table has to be replaced before the list is fetched, so that the order reflects the
        // ranks of this case.
        useParameters({{"Gadgets", Value(entries)}});
        const auto list = GadgetConfig::getGadgets();
        ASSERT_EQ(list.size(), 16u);
        // Index 7 of 16 has seven gadgets before it and eight after it.
        EXPECT_EQ(list[7]->type, GadgetType::Joker);
    }
}

TEST_F(CatalogueTest, GadgetsFillTheFirstEmptySlotAndLeaveTheOthersInPlace) {
    // The order of these calls decides the slots: each gadget goes to the first empty one, so
    // Magnet lands in slot 1 and MoreAmmo1 in slot 4.
    gadget(GadgetType::Magnet)->setIsEquipped(true);
    gadget(GadgetType::Sniper)->setIsEquipped(true);
    gadget(GadgetType::Joker)->setIsEquipped(true);
    gadget(GadgetType::MoreAmmo1)->setIsEquipped(true);
    EXPECT_EQ(slots(), (Slots{kMagnet, kSniper, kJoker, kAmmo}));
    EXPECT_EQ(storedSlots(), slots());

    // Four full slots: a fifth gadget changes nothing.
    gadget(GadgetType::Crusher)->setIsEquipped(true);
    EXPECT_EQ(slots(), (Slots{kMagnet, kSniper, kJoker, kAmmo}));
    EXPECT_FALSE(gadget(GadgetType::Crusher)->isEquipped());

    // Unequipping leaves a hole and does not move Joker and MoreAmmo1 forward. Crusher, refused a
    // moment ago, then goes into that hole in slot 2.
    gadget(GadgetType::Sniper)->setIsEquipped(false);
    EXPECT_EQ(slots(), (Slots{kMagnet, 0, kJoker, kAmmo}));
    EXPECT_FALSE(gadget(GadgetType::Sniper)->isEquipped());
    gadget(GadgetType::Crusher)->setIsEquipped(true);
    EXPECT_EQ(slots(), (Slots{kMagnet, static_cast<int>(GadgetType::Crusher), kJoker, kAmmo}));

    restart();
    EXPECT_EQ(slots(), (Slots{kMagnet, static_cast<int>(GadgetType::Crusher), kJoker, kAmmo}));
    EXPECT_TRUE(gadget(GadgetType::Crusher)->isEquipped());
}

TEST_F(CatalogueTest, AGadgetInASlotTakesNoSecondOne) {
    gadget(GadgetType::Magnet)->setIsEquipped(true);
    // The repeated call must notice Magnet in slot 1 and leave slot 2 empty. With a second copy
    // there, the single unequip below would still leave one on.
    gadget(GadgetType::Magnet)->setIsEquipped(true);
    EXPECT_EQ(slots(), (Slots{kMagnet, 0, 0, 0}));
    // One unequip takes it off for good.
    gadget(GadgetType::Magnet)->setIsEquipped(false);
    EXPECT_EQ(slots(), (Slots{0, 0, 0, 0}));
    EXPECT_FALSE(gadget(GadgetType::Magnet)->isEquipped());
}

TEST_F(CatalogueTest, EquipAndUnequipAlwaysSaveTheProfile) {
    GameManager* profile = GameManager::getInstance();
    // Unlike avatars, gadgets save the profile even when the slots stay as they were, as in the
    // first three cases. In the third, slot 1 is empty but Magnet is already in slot 2, so it must
    // neither move nor be copied.
    const struct {
        const char* label;
        Slots before;
        GadgetType gadget;
        bool equip;
        Slots after;
    } cases[] = {
        {"unequip a gadget in no slot", {kMagnet, 0, 0, 0}, GadgetType::Sniper, false, {kMagnet, 0, 0, 0}},
        {"equip into full slots",
         {kMagnet, kSniper, kJoker, kAmmo},
         GadgetType::Crusher,
         true,
         {kMagnet, kSniper, kJoker, kAmmo}},
        {"equip one already in a slot", {0, kMagnet, 0, 0}, GadgetType::Magnet, true, {0, kMagnet, 0, 0}},
        {"unequip the last slot",
         {kMagnet, kSniper, kJoker, kAmmo},
         GadgetType::MoreAmmo1,
         false,
         {kMagnet, kSniper, kJoker, 0}},
    };
    // Rises by one per case, from 1 to 4. With a fixed amount, the save of an earlier case would
    // make a later one pass without saving.
    int money = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The slots are set in memory without going through the gadgets, so they reach the store
        // only if the call under test saves them.
        profile->_gadget1 = c.before[0];
        profile->_gadget2 = c.before[1];
        profile->_gadget3 = c.before[2];
        profile->_gadget4 = c.before[3];
        profile->_money = ++money; // shows whether a save ran
        gadget(c.gadget)->setIsEquipped(c.equip);
        EXPECT_EQ(slots(), c.after);
        EXPECT_EQ(storedSlots(), c.after);
        EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerMoney"), money);
    }
}

TEST_F(CatalogueTest, GadgetsOwnedFromTheStartCannotBeGivenUp) {
    for (GadgetType type : {GadgetType::DoubleMoney, GadgetType::Joker}) {
        // The request must be ignored without a trace: the gadget stays owned and no purchase flag
        // is written under its key.
        gadget(type)->setIsPurchased(false);
        EXPECT_TRUE(gadget(type)->isPurchased());
        EXPECT_FALSE(isStored(gadget(type)->getKeyPurchase()));
    }
}

} // namespace

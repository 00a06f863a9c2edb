// A card's button as the shop's economy: what each tap buys, upgrades, equips or takes off,
// what it costs, what it reports, and what the store holds afterwards.
#include "ShopFixture.h"

#include <functional>

#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "shop/ShopItem.h"

namespace {

// Finds the first avatar in catalogue order that isn't owned and has the wanted lock state,
// leaving out those whose unlockRank is 0. The lock state depends on the current rank, which SetUp
// raises so that both kinds exist. Returns null if nothing matches.
AvatarConfig* unownedAvatar(bool locked) {
    for (AvatarConfig* avatar : AvatarConfig::getAvatars())
        if (!avatar->isPurchased() && avatar->isLocked() == locked && avatar->unlockRank != 0) return avatar;
    return nullptr;
}

// Takes the first gadget not owned at the time of the call. Called after fillSlots, it therefore
// returns one that isn't in any filled slot.
GadgetConfig* unownedGadget() {
    for (GadgetConfig* gadget : GadgetConfig::getGadgets())
        if (!gadget->isPurchased()) return gadget;
    return nullptr;
}

// Builds the text the recorder is expected to hold, such as "didBuyAvatar 3": callback name, one
// space, then the type as a number.
std::string report(const char* what, int type) {
    return std::string(what) + " " + std::to_string(type);
}

// Returns the slot counted from 1, or 0 if the gadget is in none. Slots hold the type's integer
// value, so the type is cast before comparing.
int slotOf(GadgetType type) {
    const GameManager* p = GameManager::getInstance();
    const int slots[] = {p->_gadget1, p->_gadget2, p->_gadget3, p->_gadget4};
    for (int i = 0; i < 4; ++i)
        if (slots[i] == static_cast<int>(type)) return i + 1;
    return 0;
}

// Makes the first `count` gadgets of the catalogue owned and equipped, gadget i going into slot i
// + 1. The count must not exceed 4 or the catalogue's size. Slots past the count are left as they
// were.
void fillSlots(int count) {
    GameManager* p = GameManager::getInstance();
    // Pointers to members let the loop write the four separate fields by index.
    int GameManager::*slots[] = {&GameManager::_gadget1, &GameManager::_gadget2, &GameManager::_gadget3,
                                 &GameManager::_gadget4};
    const auto gadgets = GadgetConfig::getGadgets();
    for (int i = 0; i < count; ++i) {
        gadgets[i]->setIsPurchased(true);
        p->*slots[i] = static_cast<int>(gadgets[i]->type);
    }
}

class ShopBuyingTest : public ShopTest {
protected:
    // The base set-up runs first and the rank is written on top of it. The loop stops at 4 because
    // a collected reward moves the player to the following rank, so rewards 1 to 4 mean rank 5.
    void SetUp() override {
        ShopTest::SetUp();
        // Rank 5: some avatars unlocked and not owned, others still locked.
        for (int rank = 1; rank < 5; ++rank)
            SDCloudUserDefaults::setBoolForKey(true, "MilitarRange" + std::to_string(rank) + "Rewarded");
    }
    // A card of `item` on the running scene, reporting to `reports`.
    ShopItem* cardFor(ItemConfig* item) {
        // The card is loaded and given its delegate before it joins the scene. Tests keep the
        // returned pointer only until they call removeFromParent.
        ShopItem* card = ShopItem::create();
        EXPECT_NE(card, nullptr);
        card->loadConfig(item);
        card->delegate = &recorder;
        scene()->addChild(card);
        return card;
    }
    RecordingShopDelegate recorder;
};

// One tap each; the balances before, what the tap must leave and report.
TEST_F(ShopBuyingTest, EachTapBuysEquipsOrRefusesAsTheItemsStateSays) {
    // One row of the table. The loop runs setUp, taps the card, then calls reports and check with
    // the item setUp returned. The expected reports are computed from that item because its type
    // is known only once setUp has picked it.
    struct Case {
        const char* what;
        std::function<ItemConfig*()> setUp; // the item tapped, after arranging the profile
        std::function<std::vector<std::string>(ItemConfig*)> reports;
        std::function<void(ItemConfig*)> check;
    };
    // The case lambdas capture this pointer by reference, so the loop can point it at the current
    // manager after each restart.
    GameManager* profile = GameManager::getInstance();
    // Filled by setUp and read by check in the first case, since the price has to be noted before
    // the tap changes the item's state.
    ItemPrice paid; // the price the case expects to be taken
    const Case cases[] = {
        {"an exact balance buys the avatar and leaves 0",
         [&] {
             AvatarConfig* avatar = unownedAvatar(false);
             paid = avatar->getPrice();
             // Exactly the price in both currencies, so a comparison that demanded more than the
             // price would refuse the purchase.
             setBalances(paid.coins, paid.gems);
             return avatar;
         },
         [](ItemConfig* item) {
             const int type = static_cast<int>(item->asAvatar()->type);
             // The order is part of the check: the purchase is reported before the equip that
             // follows from it.
             return std::vector<std::string>{report("didBuyAvatar", type), report("didEquipAvatar", type)};
         },
         [&](ItemConfig* item) {
             EXPECT_TRUE(item->isPurchased());
             EXPECT_TRUE(item->isEquipped());
             EXPECT_EQ(profile->_money, 0);
             EXPECT_EQ(profile->_specialCoins, 0);
             EXPECT_EQ(profile->_moneySpent, paid.coins);
             EXPECT_EQ(profile->_specialCoinsSpent, paid.gems);
         }},
        {"both balances short: only the coins are reported",
         [&] {
             AvatarConfig* avatar = unownedAvatar(false);
             // Both currencies are one short, 299 of 300 and 6 of 7. One report is expected, which
             // fixes that coins are looked at before special coins.
             avatar->unlockedPrice = ItemPrice(300, 7);
             setBalances(299, 6);
             return avatar;
         },
         [](ItemConfig*) { return std::vector<std::string>{"didNotEnoughCoins"}; },
         [&](ItemConfig* item) {
             EXPECT_FALSE(item->isPurchased());
             EXPECT_EQ(profile->_money, 299);
             EXPECT_EQ(profile->_moneySpent, 0);
         }},
        {"coins enough, special coins one short",
         [&] {
             VehicleConfig* vehicle = VehicleConfig::getVehicles()[3];
             // Both prices are set alike, so the outcome is the same whether the vehicle counts as
             // locked or not.
             vehicle->unlockedPrice = vehicle->lockedPrice = ItemPrice(300, 7);
             setBalances(300, 6);
             return vehicle;
         },
         [](ItemConfig*) { return std::vector<std::string>{"didNotEnoughSpecialCoins"}; },
         [&](ItemConfig* item) {
             EXPECT_FALSE(item->isPurchased());
             // The 300 coins would have covered their part, but a refused purchase must not take
             // one currency and then fail on the other.
             EXPECT_EQ(profile->_money, 300);
         }},
        {"a free price buys with no balance",
         [&] {
             VehicleConfig* vehicle = VehicleConfig::getVehicles()[3];
             // A default price is expected to cost nothing in either currency, so zero balances
             // are enough and the tap buys and equips as usual.
             vehicle->unlockedPrice = vehicle->lockedPrice = ItemPrice();
             setBalances(0, 0);
             return vehicle;
         },
         [](ItemConfig* item) {
             const int type = static_cast<int>(item->asVehicle()->type);
             return std::vector<std::string>{report("didBuyVehicle", type), report("didEquipVehicle", type)};
         },
         [&](ItemConfig* item) {
             EXPECT_TRUE(item->isPurchased());
             EXPECT_TRUE(item->isEquipped());
             EXPECT_EQ(profile->_money, 0);
         }},
        {"a locked avatar at its locked price",
         [&] {
             AvatarConfig* avatar = unownedAvatar(true);
             // The two prices use different currencies to show which one was charged. At the
             // locked price, 50 - 40 leaves 10 special coins and the 100 coins stay untouched; the
             // unlocked price of 8000 coins could not be paid at all.
             avatar->lockedPrice = ItemPrice(0, 40);
             avatar->unlockedPrice = ItemPrice(8000, 0);
             setBalances(100, 50);
             return avatar;
         },
         [](ItemConfig* item) {
             const int type = static_cast<int>(item->asAvatar()->type);
             return std::vector<std::string>{report("didBuyAvatar", type), report("didEquipAvatar", type)};
         },
         [&](ItemConfig*) {
             EXPECT_EQ(profile->_money, 100);
             EXPECT_EQ(profile->_specialCoins, 10);
             EXPECT_EQ(profile->_specialCoinsSpent, 40);
         }},
        {"an equipped avatar: nothing",
         [&] {
             setBalances(5000, 5);
             // Looks up whichever avatar the profile has equipped, so the case doesn't depend on
             // which one is the default.
             return AvatarConfig::getAvatar(static_cast<AvatarType>(profile->_avatar));
         },
         [](ItemConfig*) { return std::vector<std::string>{}; },
         [&](ItemConfig* item) {
             EXPECT_TRUE(item->isEquipped());
             EXPECT_EQ(profile->_money, 5000);
         }},
        {"an equipped gadget comes off",
         [&] {
             fillSlots(2);
             // Index 1 is the gadget fillSlots put into slot 2, so _gadget2 is the field to be
             // cleared.
             return GadgetConfig::getGadgets()[1];
         },
         [](ItemConfig* item) {
             return std::vector<std::string>{
                 report("didUnequipGadget", static_cast<int>(item->asGadget()->type))};
         },
         [&](ItemConfig* item) {
             EXPECT_FALSE(item->isEquipped());
             // 0 marks an empty slot. The remaining gadget isn't moved.
             EXPECT_EQ(profile->_gadget2, 0);
             EXPECT_NE(profile->_gadget1, 0) << "the other keeps its slot";
         }},
        {"a gadget bought with three slots taken goes into the fourth",
         [&] {
             // The slots are filled first, so that unownedGadget can't pick one of the gadgets
             // already in them.
             fillSlots(3);
             GadgetConfig* gadget = unownedGadget();
             setBalances(gadget->getPrice().coins, gadget->getPrice().gems);
             return gadget;
         },
         [](ItemConfig* item) {
             const int type = static_cast<int>(item->asGadget()->type);
             return std::vector<std::string>{report("didBuyGadget", type), report("didEquipGadget", type)};
         },
         [&](ItemConfig* item) { EXPECT_EQ(slotOf(item->asGadget()->type), 4); }},
        {"a gadget bought with four slots taken stays unequipped",
         [&] {
             // Full slots don't block the purchase. They only stop the equip, so the buy report is
             // expected alone.
             fillSlots(4);
             GadgetConfig* gadget = unownedGadget();
             setBalances(gadget->getPrice().coins, gadget->getPrice().gems);
             return gadget;
         },
         [](ItemConfig* item) {
             return std::vector<std::string>{
                 report("didBuyGadget", static_cast<int>(item->asGadget()->type))};
         },
         [&](ItemConfig* item) {
             EXPECT_TRUE(item->isPurchased());
             EXPECT_FALSE(item->isEquipped());
         }},
        {"an owned gadget with a free slot goes on",
         [&] {
             // With slot 1 taken, the gadget must land in slot 2, the first free one. No balance
             // is arranged, as the gadget is already owned and only has to be put on.
             fillSlots(1);
             GadgetConfig* gadget = unownedGadget();
             gadget->setIsPurchased(true);
             return gadget;
         },
         [](ItemConfig* item) {
             return std::vector<std::string>{
                 report("didEquipGadget", static_cast<int>(item->asGadget()->type))};
         },
         [&](ItemConfig* item) { EXPECT_EQ(slotOf(item->asGadget()->type), 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorder is shared by all the cases, so the previous case's reports have to go
        // before this tap.
        recorder.reports.clear();
        ItemConfig* item = c.setUp();
        ASSERT_NE(item, nullptr);
        ShopItem* card = cardFor(item);
        card->didTapButton();
        EXPECT_EQ(recorder.reports, c.reports(item));
        c.check(item);
        // The card goes before the restart, because it still points at an item of the old
        // catalogue. The purchase key below is likewise read from the item while that pointer can
        // still be used.
        card->removeFromParent();
        // The next case starts from a fresh profile and catalogue.
        SDCloudUserDefaults::removeObjectForKey(item->getKeyPurchase());
        GameManager::getInstance()->deleteAll();
        restart();
        // Fetched again after the restart; every later lambda sees the new value through its
        // reference.
        profile = GameManager::getInstance();
    }
}

TEST_F(ShopBuyingTest, TheFifthLevelTintsTheSpecialValueAndLeavesNoButton) {
    WeaponConfig* weapon = WeaponConfig::getWeapon(WeaponType::HeavyMachineGun);
    // Sets the level directly to one below the last, so a single tap reaches level 5.
    weapon->level = 4;
    // Read before the tap, because the price belongs to the level the weapon has now. Ten coins
    // more than that are given, so the remainder of 10 shows exactly one charge.
    const ItemPrice price = weapon->getNextUpgradePrice();
    setBalances(price.coins + 10, price.gems);
    ShopItem* card = cardFor(weapon);
    card->didTapButton();
    EXPECT_EQ(recorder.reports, std::vector<std::string>{report("didUpgradeWeapon", 2)});
    EXPECT_EQ(weapon->level, 5);
    EXPECT_EQ(GameManager::getInstance()->_money, 10);
    EXPECT_FALSE(card->getButton()->isVisible());
    EXPECT_EQ(card->getWeaponSpecialValueLabel()->getColor(), engine::Color3B(96, 255, 0));
    // A little longer than the one-second tint, so the colour has returned to white by the time it
    // is read.
    advance(1.1);
    EXPECT_EQ(card->getWeaponSpecialValueLabel()->getColor(), engine::Color3B::WHITE) << "tinted back in 1 s";
    card->removeFromParent(); // it shows an item the restart forgets

    restart();
    // The weapon is looked up again and not read through the old pointer, so level 5 here comes
    // from what was stored.
    EXPECT_EQ(WeaponConfig::getWeapon(WeaponType::HeavyMachineGun)->level, 5) << "stored";
    EXPECT_EQ(GameManager::getInstance()->_moneySpent, price.coins);

    // Nothing is left to buy: a tap that still comes takes nothing.
    card = cardFor(WeaponConfig::getWeapon(WeaponType::HeavyMachineGun));
    // Drops the upgrade's report, so an empty list speaks for the second tap alone.
    recorder.reports.clear();
    card->didTapButton();
    EXPECT_TRUE(recorder.reports.empty());
    EXPECT_EQ(GameManager::getInstance()->_money, 10);
}

TEST_F(ShopBuyingTest, ACardWithoutDelegateStillBuysAndTheStoreHoldsItAll) {
    GadgetConfig* gadget = unownedGadget();
    const ItemPrice price = gadget->getPrice();
    // Different remainders, 1 coin and 2 special coins, would reveal a charge made to the wrong
    // currency.
    setBalances(price.coins + 1, price.gems + 2);
    ShopItem* card = cardFor(gadget);
    // cardFor has already set the recorder, so it is taken off again before the tap.
    card->delegate = nullptr;
    card->didTapButton();
    // Copied out while the gadget is still valid; after the restart the type is the only way to
    // find its new config object.
    const GadgetType type = gadget->type;
    card->removeFromParent(); // it shows an item the restart forgets

    restart();
    GadgetConfig* stored = GadgetConfig::getGadget(type);
    EXPECT_TRUE(stored->isPurchased());
    EXPECT_TRUE(stored->isEquipped());
    EXPECT_EQ(GameManager::getInstance()->_money, 1);
    EXPECT_EQ(GameManager::getInstance()->_specialCoins, 2);
}

} // namespace

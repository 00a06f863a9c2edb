// A process killed at random instants while it buys a gadget in the shop: the stored file must
// hold the gadget owned, in its slot, with its price paid, or none of the three, never a mix.
#include "ShopFixture.h"

#include <chrono>
#include <functional>
#include <random>
#include <unistd.h>

#include "catalogue/GadgetConfig.h"
#include "common/ChildProcess.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/scene/Scene.h"
#include "shop/ShopItem.h"

namespace {

constexpr int kCoins = 5000;
constexpr int kSpecialCoins = 50;

using ShopKillTest = ShopTest;

// The child buys the gadget (into the empty first slot), reports, then sells it back in one
// batch, and again, until it is killed.
TEST_F(ShopKillTest, AKilledPurchaseLeavesTheItemOwnedAndPaidOrNeither) {
    GadgetConfig* gadget = nullptr;
    for (GadgetConfig* each : GadgetConfig::getGadgets())
        if (!each->isPurchased()) gadget = each;
    ASSERT_NE(gadget, nullptr);
    const GadgetType type = gadget->type;
    const std::string owned = gadget->getKeyPurchase();
    const ItemPrice price = gadget->getPrice();
    ASSERT_FALSE(price.isFree());
    GameManager* profile = GameManager::getInstance();
    profile->_money = kCoins;
    profile->_specialCoins = kSpecialCoins;
    profile->save();

    std::mt19937 draw(45u);
    // Kills spread over several buy-and-sell rounds of the child, however slow a build makes
    // one round (a sanitizer's is several milliseconds), so both ends are met.
    std::uniform_int_distribution<int> extraMicroseconds(0, 20000);
    int bought = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        restart();
        const testsupport::KilledChild child = testsupport::killAfterReport(
            [&](const std::function<void(int)>& report) {
                GameManager* inChild = GameManager::getInstance();
                GadgetConfig* item = GadgetConfig::getGadget(type);
                ShopItem* card = ShopItem::create();
                if (!card) ::_exit(1);
                card->retain();
                for (int n = 0;; ++n) {
                    if (!item->isPurchased()) {
                        card->loadConfig(item);
                        card->didTapButton();
                    }
                    report(n);
                    SDCloudUserDefaults::Batch batch;
                    item->setIsEquipped(false);
                    item->setIsPurchased(false);
                    inChild->_money += price.coins;
                    inChild->_moneySpent -= price.coins;
                    inChild->_specialCoins += price.gems;
                    inChild->_specialCoinsSpent -= price.gems;
                    inChild->save();
                }
            },
            0, std::chrono::microseconds(extraMicroseconds(draw)));
        if (!child.lastReport) ADD_FAILURE() << "the child never bought";
        ASSERT_TRUE(child.signalled);

        const engine::ValueMap file = readStoredSettings();
        const bool isOwned = engine::valueForKey(file, owned).asBool();
        bought += isOwned ? 1 : 0;
        EXPECT_EQ(engine::valueForKey(file, "gameManagerGadget1").asInt(),
                  isOwned ? static_cast<int>(type) : 0);
        EXPECT_EQ(engine::valueForKey(file, "gameManagerMoney").asInt(),
                  kCoins - (isOwned ? price.coins : 0));
        EXPECT_EQ(engine::valueForKey(file, "gameManagerMoneySpent").asInt(), isOwned ? price.coins : 0);
        EXPECT_EQ(engine::valueForKey(file, "gameManagerSpecialCoins").asInt(),
                  kSpecialCoins - (isOwned ? price.gems : 0));
        EXPECT_EQ(engine::valueForKey(file, "gameManagerSpecialCoinsSpent").asInt(),
                  isOwned ? price.gems : 0);
        if (HasFailure()) break;
    }
    // Both ends were reached: the kills fell inside purchases and inside the sales back.
    EXPECT_GT(bought, 0);
    EXPECT_LT(bought, 300);
}

} // namespace

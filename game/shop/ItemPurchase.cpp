/*
 * Settles a purchase in memory and reports it to analytics. pay moves both amounts of a price from
 * the balances to the spent totals, without testing that the balances cover them, so the caller
 * checks first. reportItemBought needs the locked state from before the purchase.
 */
#include "shop/ItemPurchase.h"

#include <climits>
#include <string>

#include "catalogue/ItemConfig.h"
#include "core/profile/GameManager.h"
#include "core/services/GAHelper.h"

namespace ItemPurchase {

int addSpent(int total, int amount) {
    // The test subtracts, so it cannot itself overflow: with total INT_MAX - 5 and amount 10 it
    // returns INT_MAX.
    return amount > 0 && total > INT_MAX - amount ? INT_MAX : total + amount;
}

void pay(GameManager* profile, const ItemPrice& price) {
    profile->_money -= price.coins;
    profile->_moneySpent = addSpent(profile->_moneySpent, price.coins);
    profile->_specialCoins -= price.gems;
    profile->_specialCoinsSpent = addSpent(profile->_specialCoinsSpent, price.gems);
}

const char* kindName(const ItemConfig* item) {
    switch (item->kind) {
    case ItemKind::Avatar:
        return "Avatar";
    case ItemKind::Vehicle:
        return "Vehicle";
    case ItemKind::Gadget:
        return "Gadget";
    case ItemKind::Weapon:
        return "Weapon";
    }
    return "";
}

void reportItemBought(const ItemConfig* item, const ItemPrice& price, bool wasLocked) {
    const std::string kind = kindName(item);
    const std::string itemType = wasLocked ? "Unlock" : kind;
    GAHelper::addResourceEvent(GAResourceType::Sink, "Coin", price.coins, itemType, item->key);
    GAHelper::addResourceEvent(GAResourceType::Sink, "Gem", price.gems, itemType, item->key);
    GAHelper::addResourceEvent(GAResourceType::Source, kind, 1, "Purchase", item->key);
}

} // namespace ItemPurchase

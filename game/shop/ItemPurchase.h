#pragma once
// What every purchase of a catalogue item does alike, in the shop and in the two-player setup:
// the price taken from the profile's balances and added to its spent totals (held at the largest
// int rather than wrapping round), and the analytics of an avatar, vehicle or gadget bought.
// Neither saves: the caller saves inside the batch that also holds the owned flag.
#include "catalogue/ItemPrice.h"

class GameManager;
class ItemConfig;

namespace ItemPurchase {

int addSpent(int total, int amount);
// Balances down by the price, spent totals up.
void pay(GameManager* profile, const ItemPrice& price);
// "Avatar", "Vehicle", "Gadget" or "Weapon".
const char* kindName(const ItemConfig* item);
// The two sinks (item type "Unlock" when it was locked by rank, else its kind) and the source.
void reportItemBought(const ItemConfig* item, const ItemPrice& price, bool wasLocked);

} // namespace ItemPurchase

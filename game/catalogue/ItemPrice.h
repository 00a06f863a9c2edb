#pragma once
// What an item or an upgrade costs, in coins and in special coins. A plain value, copied freely.
#include "engine/base/Value.h"

struct ItemPrice {
    int coins = 0;
    int gems = 0; // special coins

    ItemPrice() = default;
    ItemPrice(int coins, int gems) : coins(coins), gems(gems) {}
    // From a parameter-table map with the integer keys "coins" and "gems". A missing key prices
    // that amount at 0; a negative amount is refused with a log line and priced at 0.
    explicit ItemPrice(const engine::ValueMap& map);

    bool isFree() const { return coins == 0 && gems == 0; }

    bool operator==(const ItemPrice& other) const { return coins == other.coins && gems == other.gems; }
    bool operator!=(const ItemPrice& other) const { return !(*this == other); }
};

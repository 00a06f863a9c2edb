/*
 * Turns a parameter-table map into a price, reading each amount separately so that a bad one
 * leaves the other intact.
 */
#include "catalogue/ItemPrice.h"

#include "engine/base/Log.h"

namespace {

int readAmount(const engine::ValueMap& map, const char* key) {
    const engine::Value& value = engine::valueForKey(map, key);
    // A missing amount is ordinary and stays silent, unlike a negative one.
    if (value.isNull()) return 0;
    const int amount = value.asInt();
    if (amount < 0) {
        // A negative price would pay the player for buying.
        engine::log("ItemPrice: negative \"%s\" %d refused, priced at 0", key, amount);
        return 0;
    }
    return amount;
}

} // namespace

ItemPrice::ItemPrice(const engine::ValueMap& map)
    : coins(readAmount(map, "coins")), gems(readAmount(map, "gems")) {}

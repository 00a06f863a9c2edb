/*
 * Builds parameter-table entries as nested value maps and sets the player's rank through the
 * rewarded flags of the rank list.
 */
#include "CatalogueFixture.h"

#include "career/MilitarRange.h"

engine::Value CatalogueTest::entry(int lockedCoins, int lockedGems, int unlockedCoins, int unlockedGems,
                                   int level) {
    auto price = [](int coins, int gems) {
        return engine::Value(
            engine::ValueMap{{"coins", engine::Value(coins)}, {"gems", engine::Value(gems)}});
    };
    return engine::Value(engine::ValueMap{{"locked", price(lockedCoins, lockedGems)},
                                          {"unlocked", price(unlockedCoins, unlockedGems)},
                                          {"level", engine::Value(level)}});
}

// Each entry costs 10 gems while locked and 1000 coins once unlocked. A key given twice keeps its
// last rank.
engine::Value CatalogueTest::entriesWithRanks(std::initializer_list<std::pair<const char*, int>> ranks) {
    engine::ValueMap entries;
    for (const auto& [key, rank] : ranks)
        entries[key] = entry(0, 10, 1000, 0, rank);
    return engine::Value(entries);
}

// Flags are cleared as well as set, so the rank can also go down: reachRank(3) rewards the levels
// below 3 and takes the reward from 3 upwards.
void CatalogueTest::reachRank(int type) {
    for (MilitarRange* rank : MilitarRange::getRanges())
        rank->setRewarded(rank->level < type);
}

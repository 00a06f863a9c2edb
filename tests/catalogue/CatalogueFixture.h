#pragma once
// Catalogue tests: the game fixture with builders of parameter-table entries and a way to reach
// a rank.
#include <initializer_list>
#include <utility>

#include "common/GameFixture.h"
#include "engine/base/Value.h"

class CatalogueTest : public GameTest {
protected:
    // An item entry of the parameter table.
    static engine::Value entry(int lockedCoins, int lockedGems, int unlockedCoins, int unlockedGems,
                               int level);
    // A map of item entries that differ only in their unlock rank.
    static engine::Value entriesWithRanks(std::initializer_list<std::pair<const char*, int>> ranks);

    // Rewards every rank below `type` and no other, so that `type` is the current rank.
    void reachRank(int type);
};

#pragma once
// Catalogue tests: the engine fixture (assets on the game's search paths, a fresh settings store
// in the test's folder) with English texts and fresh profile, parameter table and catalogues.
#include <initializer_list>
#include <string>
#include <utility>

#include "common/EngineFixture.h"
#include "engine/base/Value.h"

class CatalogueTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // What a restart leaves: the store re-opened from its file, the profile and the catalogues
    // forgotten, so the next use reads everything again.
    void restart();

    // Puts a parameter table of the test's own in front of the game's and forgets the loaded one.
    void useParameters(const engine::ValueMap& table);
    // The game's own parameter table, read straight from its file.
    engine::ValueMap gameParameters();

    // An item entry of the parameter table.
    static engine::Value entry(int lockedCoins, int lockedGems, int unlockedCoins, int unlockedGems,
                               int level);
    // A map of item entries that differ only in their unlock rank.
    static engine::Value entriesWithRanks(std::initializer_list<std::pair<const char*, int>> ranks);

    // Rewards every rank below `type`, so that `type` is the current rank.
    void reachRank(int type);

    int countLogLines(const std::string& fragment) const;
    // Whether the settings store holds the key at all.
    static bool isStored(const std::string& key);
};

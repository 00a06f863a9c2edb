#pragma once
// Run-state tests: the game fixture with rand() and the 32-bit generator seeded and the wall clock
// at noon, and ways to shape the profile, the parameter table and the run.
#include <memory>
#include <string>

#include "common/GameFixture.h"
#include "engine/base/Value.h"
#include "play/GameState.h"

class GameManager;

class RunStateTest : public GameTest {
protected:
    static constexpr unsigned kSeed = 20261227u;
    static constexpr double kNoon = 1766836800.0; // 2025-12-27 12:00 UTC

    void SetUp() override;

    // A run state for the profile as it stands now.
    std::unique_ptr<GameState> makeRun(int numPlayers = 1);
    static GameManager& profile();

    // The game's own parameter table with one top-level entry's sub-entry replaced, put in front
    // of the game's and the loaded one forgotten. A float of kNotFinite is written as "nan".
    static constexpr double kNotFinite = 123456.75;
    void setParameter(const std::string& table, const std::string& entry, const engine::Value& value);

    // Rewards every rank below `type` and no other, so that `type` is the current rank.
    static void reachRank(int type);
    // The current stage becomes the record at that place of the chain (0 the entry stage), more
    // than 2 s into it, so that it may spawn.
    static Level& moveToStage(GameState& run, size_t place, float elapsed = 2.5f);

private:
    engine::ValueMap _parameters;
    bool _ownTable = false; // its folder is on the search paths
};

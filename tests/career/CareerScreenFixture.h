#pragma once
// The career's screens (missions form and pop-up, mission-accomplished screen, unlock pop-up) in
// the screen fixture's running scene with their sheets registered: ranks reached and missions set through
// their own flags, and the stored file read back as a restart would find it.
#include <string>
#include <vector>

#include "common/ScreenFixture.h"
#include "engine/base/Value.h"

class Mission;

class CareerScreenTest : public ScreenTest {
public:
    // For the tables' set-up functions, which get the fixture.
    engine::ValueMap gameParametersForTest() { return gameParameters(); }
    void useParametersForTest(const engine::ValueMap& table) { useParameters(table); }

protected:
    void SetUp() override;
    void TearDown() override;

    static std::string rankKey(int rank) { return "MilitarRange" + std::to_string(rank) + "Rewarded"; }
    // Every rank below `level` rewarded: `level` is the current rank.
    static void reachRank(int level);
    // The current rank's missions, the first `accomplished` accomplished and the first `rewarded`
    // of those rewarded.
    static std::vector<Mission*> setUpMissions(int accomplished, int rewarded);
    // The settings file as it is on disk now.
    engine::ValueMap storedFile() const;
    // The audio log's plays of `file` (a prefix) since the last clearSounds, in order.
    static std::vector<double> playsOf(const std::string& file);
    static void clearSounds();
};

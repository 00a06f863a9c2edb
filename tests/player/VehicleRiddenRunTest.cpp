#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "catalogue/VehicleConfig.h"
#include "tests/player/CharacterFixture.h"

namespace {
// Each kind equipped by player 1 and ridden by the real soldier through a few seconds of a
// seeded run on the real play layer: cruising, holding the run button, jumps (and a second one in
// mid-air where the vehicle allows it), a dive, with what the run spawns.
class VehicleRiddenRunTest : public CharacterTest, public testing::WithParamInterface<int> {
protected:
    static bool isFault(std::string line) {
        // Frames of other objects' sheets (crates, guns, banknotes) are theirs to check; a
        // vehicle's own missing frame is a fault.
        if (line.find("sprite frame") != std::string::npos || line.find("frames of") != std::string::npos)
            return line.find("vehicle") != std::string::npos ||
                   line.find("gunOvercharge") != std::string::npos;
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        for (const char* word : {"missing", "error", "unknown", "not found", "cannot", "failed", "refused"})
            if (line.find(word) != std::string::npos) return true;
        return false;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            layer->update(kStep);
            step();
        }
    }
};

TEST_P(VehicleRiddenRunTest, RidesThroughASeededRunWithoutAFaultLogged) {
    const auto type = static_cast<VehicleType>(GetParam());
    VehicleConfig* config = VehicleConfig::getVehicle(type);
    ASSERT_NE(config, nullptr);
    config->setIsEquipped(true);
    startRun();
    ASSERT_EQ(character->getVehicleType(), type);
    ASSERT_NE(character->getVehicle(), nullptr);
    clearLog();
    character->start();
    frames(240); // the crate opens, the run is in play
    ASSERT_TRUE(state->runStarted);
    holdRunButton();
    frames(60);
    for (int jump = 0; jump < 3; ++jump) {
        character->jump();
        frames(20);
        character->jump(); // mid-air: only the surf board takes it
        frames(70);
        character->dive();
        frames(60);
    }
    frames(120);
    for (const std::string& line : logLines())
        EXPECT_FALSE(isFault(line)) << line;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, VehicleRiddenRunTest, testing::Range(0, 13));
} // namespace

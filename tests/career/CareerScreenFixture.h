#pragma once
// The career's screens (missions form and pop-up, mission-accomplished screen, unlock pop-up) in
// a running scene: the career fixture with the screens' sheets registered, taps and the back key
// as a phone gives them, ranks reached and missions set through their own flags, and the stored
// file read back as a restart would find it.
#include <string>
#include <vector>

#include "CareerFixture.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {
class Node;
class Scene;
} // namespace engine
class Mission;

class CareerScreenTest : public CareerTest {
public:
    // For the tables' set-up functions, which get the fixture.
    engine::ValueMap gameParametersForTest() { return gameParameters(); }
    void useParametersForTest(const engine::ValueMap& table) { useParameters(table); }

protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene() const { return _scene; }
    // A whole tap on the middle of a node's content, one frame between began and ended.
    void tapNode(const engine::Node* node);
    void backKey();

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

private:
    engine::Scene* _scene = nullptr;
};

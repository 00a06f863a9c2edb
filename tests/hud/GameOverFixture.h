#pragma once
// The game-over and pause screens as a player meets them: a play scene running (with a finished
// run, or a run under way) and the sheets of the screens registered, taps at window points, the
// back key through the scene's routing, the sounds played, and headless captures kept under
// build/<preset>/captures/ for a person to look at.
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
struct RecordedFrame;
} // namespace engine
class GameOverLayer;
class GameScene;
class GameState;
class ResourceScene;

class GameOverTest : public GameTest {
protected:
    void SetUp() override;

    // A play scene with a finished run of that many players, running; its state to set up.
    GameScene* runFinishedRun(int players = 1, bool elite = false);
    // A play scene with a run under way (not started by the clock: the test drives it).
    GameScene* runRun(int players = 1, bool elite = false);
    GameState* state() const;
    GameScene* scene() const { return _scene; }
    // The screen as the play scene adds it (z 5, no tag), one frame later.
    GameOverLayer* showGameOver();
    // Writes a picture at the run's screenshot path (the game's own capture stands in).
    void giveScreenshot();
    // Rewards ranks until the current one holds the open first-upgrade mission; its row, 0 to 3.
    static int reachUpgradeMissionRank();

    void tap(const engine::Vec2& windowPoint);
    static engine::Vec2 centreOf(const engine::Node* node);
    void backKey();
    // The world position of the node's anchor.
    static engine::Vec2 worldOf(const engine::Node* node);

    // The scene a switch asked for (the scene manager's next one), null when none.
    static ResourceScene* nextScene();
    static size_t playsOf(const std::string& sound);
    static void clearSounds();

    const engine::RecordedFrame& capture(const std::string& name);

private:
    GameScene* _scene = nullptr;
};

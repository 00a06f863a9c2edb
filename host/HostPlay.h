#pragma once
// What the host does to play the game that a player in another program (a test or a bench
// playing in its own process) does the same way, so that both play alike.
#include "InputScript.h"

namespace engine {
class Director;
class GLView;
} // namespace engine

namespace host {

// Headless with a seed, the game's wall clock starts here (2027-01-15), so a replay stamps the
// same times.
constexpr double kSeededEpoch = 1800000000.0;

// The game's wall clock (touch stamps, dates) from now on: `start` (seconds since the epoch) plus
// the director's game time, so it follows the frames, not the machine.
void followFramesWithWallClock(engine::Director* director, double start);

// A script's or the autoplay's event, handed to the view as a finger or the back key gives it.
void inject(engine::GLView* view, const InputEvent& event);

} // namespace host

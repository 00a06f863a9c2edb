#pragma once
// What the host does to play the game that a player in another program (a test or a bench
// playing in its own process) does the same way, so that both play alike.
#include <chrono>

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

// Headless frames come faster than a phone's: before each one the player waits for the texture
// loader's jobs not yet posted to the game thread and the screen captures being written, as a
// phone's slower frames would, so that a frame takes the same results whatever the machine's
// speed (the ones that were in when it began) and the autoplay sees the end-of-run capture in the
// same frame. With `firstPrefetches` it also waits for the files asked ahead First to be decoded
// (what a scene shows soonest: its equipment, the fonts), which a phone's frames leave the time
// to finish: the game never sees them until it asks, so that changes no picture, only that their
// first use finds them ready. True once nothing is left; false when `limit` passed first.
constexpr std::chrono::milliseconds kBackgroundLoadWait{10000};
bool waitForBackgroundLoads(engine::Director* director, bool firstPrefetches,
                            std::chrono::milliseconds limit = kBackgroundLoadWait);

} // namespace host

#pragma once
// Sprites of the play objects by frame name, with their frame animations. A frame the loaded
// sheets do not hold gives an empty sprite (logged by the engine), so the object keeps its shape
// and its child tags.
#include <string>

namespace engine {
class Action;
class Sprite;
} // namespace engine

// The sprite of the frame, or an empty one; autoreleased.
engine::Sprite* createWorldSprite(const std::string& frameName);
// The frames of the pattern 1..count at the delay, forever; null when none of the frames exists.
engine::Action* createLoopAnimation(const std::string& pattern, int count, float delayPerFrame);

#pragma once
// Frame lists from a frame-name pattern and actions that play animations.
//
// A pattern is a printf-style format with exactly one integer conversion, the frame number
// ("coinCoin%.2d.png" gives "coinCoin01.png" for 1); frames are numbered from 1 and looked up
// in the engine's sprite-frame cache. A frame the cache does not hold is left out of the list
// with one log line per list, so an animation with a missing frame plays the ones it has.
// A pattern that is not of that form gives an empty list (one log line).
#include <string>

#include "engine/base/Vector.h"

namespace engine {
class Action;
class ActionInterval;
class Animation;
class SpriteFrame;
} // namespace engine

class AnimationHelper {
public:
    // 1, 2, ..., count. The list holds its frames. 0 (or less) gives an empty list.
    static engine::Vector<engine::SpriteFrame*> getSpriteFrames(const std::string& pattern, int count);
    // count, count - 1, ..., 1.
    static engine::Vector<engine::SpriteFrame*> getSpriteFramesReverse(const std::string& pattern, int count);
    // 1, 2, ..., count, then count - 1 down to 2: a ping-pong loop that does not repeat its first
    // and last frames at the turn (2 x count - 2 frames; one frame for a count of 1).
    static engine::Vector<engine::SpriteFrame*> getSpriteFramesPyramid(const std::string& pattern, int count);

    // Autoreleased actions; null for a null animation.
    static engine::ActionInterval* createActionAnimation(engine::Animation* animation);
    static engine::Action* createActionAnimationRepeatForever(engine::Animation* animation);
    static engine::ActionInterval* createActionAnimationRepeat(engine::Animation* animation, int times);

    // The frame name the pattern gives for a number; "" when the pattern is not of the form above.
    static std::string frameName(const std::string& pattern, int number);

    AnimationHelper() = delete;
};

/*
 * Builds lists of sprite frames from numbered frame names and wraps animations in actions. The
 * three list methods differ only in the order of the numbers they prepare; framesWithNumbers then
 * checks the pattern, makes each name through frameName and looks it up in the sprite-frame cache.
 * isFramePattern guards both places, because the pattern is handed to snprintf with exactly one
 * int.
 */
#include "core/ui/AnimationHelper.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/CompoundActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Exactly one conversion, d or i with flags, width and precision given as digits ("%%" is a
// literal percent): anything else would read arguments that are not there.
bool isFramePattern(const std::string& pattern) {
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        ++i;
        // The index stands on the second '%', and the loop's increment moves past it, so "%%" does
        // not count as a conversion.
        if (i < pattern.size() && pattern[i] == '%') continue;
        while (i < pattern.size() && std::strchr("-+ #0", pattern[i]))
            ++i;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
            ++i;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
                ++i;
        }
        // A length modifier ends up here too: "%ld" is refused because the number is passed as an
        // int. So is a '%' at the very end of the pattern.
        if (i >= pattern.size() || (pattern[i] != 'd' && pattern[i] != 'i')) return false;
        ++conversions;
    }
    return conversions == 1;
}

engine::Vector<engine::SpriteFrame*> framesWithNumbers(const std::string& pattern,
                                                       const std::vector<int>& numbers) {
    engine::Vector<engine::SpriteFrame*> frames;
    // Tested before the pattern, so a count of zero returns quietly even with a bad pattern.
    if (numbers.empty()) return frames;
    if (!isFramePattern(pattern)) {
        engine::log("AnimationHelper: \"%s\" is not a frame-name pattern", pattern.c_str());
        return frames;
    }
    frames.reserve(numbers.size());
    auto* cache = engine::SpriteFrameCache::getInstance();
    std::string firstMissing;
    int missing = 0;
    for (int number : numbers) {
        const std::string name = AnimationHelper::frameName(pattern, number);
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) {
            frames.pushBack(frame);
        } else {
            // Only the first missing name is kept; the others are just counted for the single
            // warning after the loop.
            if (missing++ == 0) firstMissing = name;
        }
    }
    if (missing > 0)
        engine::logWarning("AnimationHelper: %d frames of \"%s\" are missing, the first %s", missing,
                           pattern.c_str(), firstMissing.c_str());
    return frames;
}

} // namespace

std::string AnimationHelper::frameName(const std::string& pattern, int number) {
    if (!isFramePattern(pattern)) return "";
    // The first snprintf call writes nothing and only measures. "coinCoin%.2d.png" with 1 needs 14
    // characters, so the buffer gets 15 to hold the terminator, and the resize takes that last one
    // off again.
    const int length = std::snprintf(nullptr, 0, pattern.c_str(), number);
    if (length < 0) return "";
    std::string name(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(name.data(), name.size(), pattern.c_str(), number);
    name.resize(static_cast<size_t>(length));
    return name;
}

engine::Vector<engine::SpriteFrame*> AnimationHelper::getSpriteFrames(const std::string& pattern, int count) {
    std::vector<int> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.push_back(i);
    return framesWithNumbers(pattern, numbers);
}

engine::Vector<engine::SpriteFrame*> AnimationHelper::getSpriteFramesReverse(const std::string& pattern,
                                                                             int count) {
    std::vector<int> numbers;
    for (int i = count; i >= 1; --i)
        numbers.push_back(i);
    return framesWithNumbers(pattern, numbers);
}

engine::Vector<engine::SpriteFrame*> AnimationHelper::getSpriteFramesPyramid(const std::string& pattern,
                                                                             int count) {
    std::vector<int> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.push_back(i);
    // Stops at 2 because the loop starts over with 1: a count of 4 gives 1 2 3 4 3 2. For counts
    // of 1 and 2 this loop adds nothing.
    for (int i = count - 1; i >= 2; --i)
        numbers.push_back(i);
    return framesWithNumbers(pattern, numbers);
}

engine::ActionInterval* AnimationHelper::createActionAnimation(engine::Animation* animation) {
    return engine::Animate::create(animation);
}

engine::Action* AnimationHelper::createActionAnimationRepeatForever(engine::Animation* animation) {
    engine::Animate* animate = engine::Animate::create(animation);
    // The inner action is tested first, so a failed create gives null here instead of a null
    // action being wrapped.
    return animate ? engine::RepeatForever::create(animate) : nullptr;
}

engine::ActionInterval* AnimationHelper::createActionAnimationRepeat(engine::Animation* animation,
                                                                     int times) {
    engine::Animate* animate = engine::Animate::create(animation);
    return animate ? engine::Repeat::create(animate, times) : nullptr;
}

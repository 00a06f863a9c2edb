/*
 * Builds an animation from a frame list, correcting odd timing values instead of refusing them.
 */
#include "engine/scene/Animation.h"

#include <cmath>

#include "engine/scene/SpriteFrame.h"

namespace engine {

Animation::~Animation() = default;

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delayPerFrame,
                                             unsigned loops) {
    return createRef(new (std::nothrow) Animation(),
                     [&](Animation* a) { return a->init(frames, delayPerFrame, loops); });
}

bool Animation::init(const Vector<SpriteFrame*>& frames, float delayPerFrame, unsigned loops) {
    _frames = frames;
    // NaN, infinity and negative delays all become 0, so getDuration() is then 0 however many
    // frames there are.
    _delayPerUnit = std::isfinite(delayPerFrame) && delayPerFrame > 0.0f ? delayPerFrame : 0.0f;
    _loops = loops > 0 ? loops : 1;
    return true;
}

} // namespace engine

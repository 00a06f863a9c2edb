/*
 * Maps the progress given to update() onto a frame number and touches the sprite only when that
 * number changes. Starting a run casts the target to a sprite once and remembers the frame it was
 * showing, so stop() can put it back when the animation asks for that.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return createRef(new (std::nothrow) Animate(),
                     [&](Animate* a) { return a->initWithAnimation(animation); });
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: null animation");
        return false;
    }
    _animation = animation;
    return ActionInterval::initWithDuration(animation->getDuration() *
                                            static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _shownIndex = -1;
    _originalFrame.reset();
    // Checked once here rather than on every update.
    _sprite = dynamic_cast<Sprite*>(target);
    if (target && !_sprite) {
        log("Animate: node \"%s\" is not a sprite; nothing is animated", target->getName().c_str());
        return;
    }
    if (_sprite) _originalFrame = _sprite->getSpriteFrame();
}

void Animate::update(float t) {
    if (!_sprite || !_target) return;
    const auto& frames = _animation->getFrames();
    const long count = static_cast<long>(frames.size());
    if (count == 0) return;
    // Counts the frames of all loops in one run. With 4 frames and 2 loops, t = 0.6 gives
    // floor(4.8) = 4, and 4 % 4 = 0 is the first frame of the second loop.
    const long total = count * static_cast<long>(_animation->getLoops());
    long index = t >= 1.0f ? total - 1 : static_cast<long>(std::floor(t * static_cast<float>(total)));
    // An easing may pass a t below 0, where floor() gives a negative index; the clamp holds the
    // first frame then.
    index = std::clamp(index, 0L, total - 1) % count;
    if (index == _shownIndex) return;
    _shownIndex = index;
    _sprite->setSpriteFrame(frames.at(static_cast<size_t>(index)));
}

void Animate::stop() {
    if (_sprite && _target && _animation->getRestoreOriginalFrame() && _originalFrame)
        _sprite->setSpriteFrame(_originalFrame.get());
    _sprite = nullptr;
    _originalFrame.reset();
    ActionInterval::stop();
}

} // namespace engine

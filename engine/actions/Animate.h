#pragma once
// Plays a frame animation on a sprite: at progress t it shows frame floor(t * n) of the n
// frames of all loops (the last one at t = 1) through Sprite::setSpriteFrame, and leaves
// the last frame showing (unless the animation asks for the original frame back). Lasts
// frames x delay x loops. Holds its animation, so removing the animation from the cache
// while it plays lets it finish. On a node that is not a sprite it does nothing (one log
// line).
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation); // null for a null animation
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Animate() = default;

    RefPtr<Animation> _animation;
    Sprite* _sprite = nullptr; // the target as a sprite, while started
    RefPtr<SpriteFrame> _originalFrame;
    long _shownIndex = -1; // the frame index last set, -1 before the first
};

} // namespace engine

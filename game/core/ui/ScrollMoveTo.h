#pragma once
// The scroll layer's animation: moves the scroll offset of the ScrollLayer it runs on (not a
// node position) from where it is at start to the target. On any other node it does nothing.
#include "engine/actions/IntervalActions.h"

class ScrollLayer;

class ScrollMoveTo : public engine::MoveTo {
public:
    // Autoreleased; null when the move cannot be made (the engine logs why).
    static ScrollMoveTo* create(float duration, const engine::Vec2& targetOffset);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override; // t may pass 1 under an overshooting easing

protected:
    ScrollMoveTo() = default;

private:
    ScrollLayer* _scroll = nullptr; // the target, when it is a scroll layer
};

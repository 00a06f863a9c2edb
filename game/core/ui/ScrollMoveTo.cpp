#include "core/ui/ScrollMoveTo.h"

#include <new>

#include "core/ui/ScrollLayer.h"

ScrollMoveTo* ScrollMoveTo::create(float duration, const engine::Vec2& targetOffset) {
    return engine::createRef(new (std::nothrow) ScrollMoveTo(),
                             [&](ScrollMoveTo* a) { return a->initWithDuration(duration, targetOffset); });
}

void ScrollMoveTo::startWithTarget(engine::Node* target) {
    // The interval's start only: the node's position is not what this move animates.
    engine::ActionInterval::startWithTarget(target);
    _scroll = dynamic_cast<ScrollLayer*>(target);
    _startPosition = _scroll ? _scroll->getScrollOffset() : engine::Vec2::ZERO;
    _positionDelta = _endPosition - _startPosition;
}

void ScrollMoveTo::update(float t) {
    if (!_target || !_scroll) return;
    // The end lands exactly on the target, so a settled list reads as in range.
    _scroll->setScrollOffset(t == 1.0f ? _endPosition : _startPosition + _positionDelta * t);
}

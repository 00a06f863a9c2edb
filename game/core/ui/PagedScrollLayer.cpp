/*
 * Turns the plain scroll layer into a carousel by replacing its placement step and its handling of
 * a lifted finger. When the base changes the offset it calls performScroll, which derives each
 * entry's scale, position and z-order afresh from the display position, so no per-entry state is
 * kept.
 */
#include "core/ui/PagedScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"

bool PagedScrollLayer::init() {
    if (!ScrollLayer::init()) return false;
    maxScale = 1.0f;
    minScale = 0.0f;
    return true;
}

float PagedScrollLayer::getScaleTransformWithPosition(const engine::Vec2& position) const {
    const float length = alongAxis(engine::Vec2(getScrollSize().width, getScrollSize().height));
    const float distance = std::abs(alongAxis(position) - alongAxis(getScrollMargin()));
    // With maxScale 1, minScale 0.5 and a length of 400, an entry 100 from the margin gets 0.75;
    // one 300 away gets 0.25, which the clamp raises to 0.5.
    const float s = length != 0.0f ? maxScale * (1.0f - distance / length) : maxScale;
    // min first, so limits given the wrong way round still give one of them, never NaN.
    return std::max(std::min(s, maxScale), minScale);
}

engine::Vec2 PagedScrollLayer::getPositionTransformWithPosition(const engine::Vec2& position) const {
    const float s = getScaleTransformWithPosition(position);
    const float k = maxScale != 0.0f ? s / maxScale : 0.0f;
    const float margin = alongAxis(getScrollMargin());
    // Shrinks the gap to the margin by the same ratio as the size: margin 200, entry at 300 and k
    // = 0.75 give 275.
    const float along = margin + (alongAxis(position) - margin) * k;
    return isVerticalScroll() ? engine::Vec2(position.x, along) : engine::Vec2(along, position.y);
}

void PagedScrollLayer::performScroll() {
    const engine::Vector<engine::Node*>& entries = getEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::Node* entry = entries.at(i);
        const engine::Vec2 p = getPositionForIndexInScroll(static_cast<int>(i)) - getScrollOffset();
        const float s = getScaleTransformWithPosition(p);
        entry->setPosition(getPositionTransformWithPosition(p));
        entry->setScale(s);
        entry->setLocalZOrder(static_cast<int>(s * 100.0f));
    }
    // This override replaces the base version completely, so it must report the index itself or
    // the delegate would hear nothing while scrolling.
    reportIndex();
}

void PagedScrollLayer::menuRecursiveTouchEnded(engine::Touch* touch, engine::Event* event,
                                               engine::Node* node) {
    // The base walk comes back through this virtual method for each child; only the call for the
    // layer itself decides what the tap means.
    if (node != this || !touch) {
        ScrollLayer::menuRecursiveTouchEnded(touch, event, node);
        return;
    }
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const engine::Vector<engine::Node*> entries = getEntries(); // held for the walk
    int index = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Overlapping neighbours: the lower index wins.
        if (entries.at(i)->getBoundingBox().containsPoint(p)) {
            index = static_cast<int>(i);
            break;
        }
    }
    // On no entry, or on the one being settled on (lifting the finger started the snap):
    // its buttons fire.
    if (index < 0 || index == getScrollIndex()) {
        ScrollLayer::menuRecursiveTouchEnded(touch, event, node);
        return;
    }
    const float i = static_cast<float>(index);
    const float n = static_cast<float>(entries.size());
    const float padding = getScrollPadding();
    relaxScrollToOffset(isVerticalScroll() ? engine::Vec2(0.0f, padding * (n - i))
                                           : engine::Vec2(padding * i, 0.0f));
    // Cancelled here, the menus in the tapped entry are no longer tracked, so their buttons do not
    // fire.
    menuRecursiveTouchCancelled(touch, event, entries.at(static_cast<size_t>(index)));
}

/*
 * Holds a menu item's callback with its enabled and selected flags, and tests points against its
 * content size. The flag setters change no picture here; subclasses override them for that. A Menu
 * hit-tests with containsWorldPoint(), marks the item selected, and calls activate() at the end of
 * the touch.
 */
#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& callback) {
    return createRef(new (std::nothrow) MenuItem(),
                     [&](MenuItem* item) { return item->initWithCallback(callback); });
}

bool MenuItem::init() {
    return initWithCallback(nullptr);
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    _callback = callback;
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    _enabled = enabled;
}

void MenuItem::selected() {
    _selected = true;
}

void MenuItem::unselected() {
    _selected = false;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    RefPtr<MenuItem> holdItem(this);
    RefPtr<Node> holdMenu(getParent());
    Callback callback = _callback; // the callback may rebind or drop itself
    callback(this);
}

Rect MenuItem::rect() const {
    // At position (100, 50) with size 40 x 20 and the middle anchor, the origin is (80, 40).
    const Vec2 origin = getPosition() - getAnchorPointInPoints();
    return Rect(origin, getContentSize());
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // Uses the inverse of the full world transform, so scaled or rotated items are tested where
    // they are drawn.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

} // namespace engine

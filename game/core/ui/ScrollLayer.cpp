/*
 * Scrolls a row or column of entries by moving the nodes themselves: performScroll puts each entry
 * at its layout position minus _offset, the one piece of scroll state. Changes to the layout
 * values or the entries run fitScroll, which starts again from the initial offset. Menus inside
 * have their own listeners paused and get touches by hand from this layer, until a drag cancels
 * them and moves the offset instead. Lifting the finger starts a tagged relax action that carries
 * the offset to a target in range, while the delegate hears of index changes, start and finish.
 */
#include "core/ui/ScrollLayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text/TimeUtil.h"
#include "core/ui/NodeVisibility.h"
#include "core/ui/ScrollLayerDelegate.h"
#include "core/ui/ScrollMoveTo.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Menu.h"

namespace {

// Anything closer than this to the content rectangle counts as in range: float noise of
// animations and drags is not an overscroll.
constexpr float kRangeTolerance = 1e-3f;

engine::EventDispatcher* dispatcher() {
    return engine::Director::getInstance()->getEventDispatcher();
}

// Zero inside the rectangle, else the straight distance to its nearest point: 30 past the right
// edge and 40 above the top gives 50.
float distanceToRect(const engine::Vec2& p, const engine::Rect& r) {
    const float dx = std::max({r.getMinX() - p.x, 0.0f, p.x - r.getMaxX()});
    const float dy = std::max({r.getMinY() - p.y, 0.0f, p.y - r.getMaxY()});
    return std::sqrt(dx * dx + dy * dy);
}

engine::Vec2 clampIntoRect(const engine::Vec2& p, const engine::Rect& r) {
    // std::clamp needs min <= max on both axes, which holds for the content rectangle because its
    // size is never negative.
    return engine::Vec2(std::clamp(p.x, r.getMinX(), r.getMaxX()), std::clamp(p.y, r.getMinY(), r.getMaxY()));
}

engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not overlap give zero size instead of a negative one, so nothing is
    // drawn.
    return engine::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void setScissor(const engine::Rect& r) {
    auto* director = engine::Director::getInstance();
    if (engine::GLView* view = director->getView())
        view->setScissorInPoints(r.origin.x, r.origin.y, r.size.width, r.size.height);
    else
        director->getRenderer()->setScissorRect(r);
}

// Rounding to the nearest whole number, halves away from zero; 0 for what is not a number.
int roundIndex(float value) {
    if (!std::isfinite(value)) return 0;
    // The bound keeps the rounded value well within int, where converting a huge float would be
    // undefined.
    const float clamped = std::clamp(value, -1.0e9f, 1.0e9f);
    return static_cast<int>(std::lround(clamped));
}

} // namespace

ScrollLayer::ScrollLayer() {
    // Reserving the full capacity up front spares a drag from allocating while samples come in.
    _samples.reserve(kMaxSamples);
}

ScrollLayer::~ScrollLayer() {
    // The callbacks capture a bare this, so the listener must not outlive the layer in the
    // dispatcher.
    if (_touchListener) dispatcher()->removeListener(_touchListener.get());
}

bool ScrollLayer::init() {
    if (!engine::Layer::init()) return false;
    // Until the owner sets a scroll size, the visible area is the layer's own content size.
    _scrollSize = getContentSize();

    _touchListener = engine::TouchListener::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    dispatcher()->addListener(_touchListener.get(), this);

    // Runs when the renderer reaches the command, not during visit, so the scissor state it saves
    // is the one in force at that point of the drawing. Intersecting with it keeps a list inside
    // another clipped area from drawing outside that area.
    _scissorOn.func = [this] {
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        _savedScissorEnabled = renderer->isScissorEnabled();
        _savedScissorRect = renderer->getScissorRect();
        setScissor(_savedScissorEnabled ? intersection(_savedScissorRect, _clipRect) : _clipRect);
        renderer->setScissorEnabled(true);
    };
    _scissorOff.func = [this] {
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        // Puts back what _scissorOn saved; the two must run as a pair, as the saved state lives in
        // members.
        if (_savedScissorEnabled) setScissor(_savedScissorRect);
        renderer->setScissorEnabled(_savedScissorEnabled);
    };
    return true;
}

// --- Configuration ---------------------------------------------------------------------------

void ScrollLayer::setIsVerticalScroll(bool vertical) {
    // Like the setters below, this ends in fitScroll, which sends the list back to its initial
    // offset, so changing a layout value in the middle of a scroll loses the position.
    _vertical = vertical;
    fitScroll();
}

void ScrollLayer::setScrollSize(const engine::Size& size) {
    _scrollSize = size;
    fitScroll();
}

void ScrollLayer::setScrollMargin(const engine::Vec2& margin) {
    _margin = margin;
    fitScroll();
}

void ScrollLayer::setScrollPadding(float padding) {
    _padding = padding;
    fitScroll();
}

void ScrollLayer::setIsPagedScroll(bool paged) {
    _paged = paged;
    fitScroll();
}

void ScrollLayer::autoMargin() {
    const size_t n = _entries.size();
    if (n == 0) return;
    const float length = _vertical ? _scrollSize.height : _scrollSize.width;
    // Centres the entries only when they leave room to spare. With a length of 500, padding 100
    // and 3 entries the margin becomes (500 - 200) / 2 = 150, placing them at 150, 250 and 350;
    // with 5 entries the old margin stays. Nothing moves here: the entries take the new margin at
    // the next layout.
    if (length <= _padding * static_cast<float>(n)) return;
    const float along = (length - _padding * static_cast<float>(n - 1)) / 2.0f;
    if (_vertical)
        _margin = engine::Vec2(_scrollSize.width / 2.0f, along);
    else
        _margin = engine::Vec2(along, _scrollSize.height / 2.0f);
}

// --- Entries -----------------------------------------------------------------------------------

void ScrollLayer::addChildInScroll(engine::Node* node) {
    if (!node) return;
    addChildInScroll(node, node->getLocalZOrder(), node->getTag());
}

void ScrollLayer::addChildInScroll(engine::Node* node, int localZOrder) {
    if (!node) return;
    addChildInScroll(node, localZOrder, node->getTag());
}

void ScrollLayer::addChildInScroll(engine::Node* node, int localZOrder, int tag) {
    // A node that already has a parent is ignored without a log line.
    if (!node || node->getParent()) return;
    addChild(node, localZOrder, tag);
    // After addChild: entering the stage resumes the listeners.
    dispatcher()->pauseListenersForNode(node, true);
    // The order of adding is the index order, whatever the z-order.
    _entries.pushBack(node);
    fitScroll();
}

void ScrollLayer::addChildMenuInScroll(engine::Menu* menu) {
    if (!menu) return;
    addChildMenuInScroll(menu, menu->getLocalZOrder(), menu->getTag(), true);
}

void ScrollLayer::addChildMenuInScroll(engine::Menu* menu, int localZOrder) {
    if (!menu) return;
    addChildMenuInScroll(menu, localZOrder, menu->getTag(), true);
}

void ScrollLayer::addChildMenuInScroll(engine::Menu* menu, int localZOrder, int tag, bool itemsAsEntries) {
    if (!menu || menu->getParent()) return;
    addChild(menu, localZOrder, tag);
    dispatcher()->pauseListenersForNode(menu, true);
    // With the menu at the layer's origin, its items' positions read the same as the layer's own
    // coordinates, so items and direct children can share one layout.
    menu->setPosition(engine::Vec2::ZERO);
    if (itemsAsEntries) {
        // The items stay children of the menu; _entries only lists them so that scrolling moves
        // them one by one.
        for (engine::Node* item : menu->getChildren())
            _entries.pushBack(item);
    } else {
        _entries.pushBack(menu);
    }
    fitScroll();
}

bool ScrollLayer::isEntry(const engine::Node* node) const {
    for (const engine::Node* entry : _entries)
        if (entry == node) return true;
    return false;
}

void ScrollLayer::removeChild(engine::Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    // Dropping the child from _entries and from the parent could release its last reference while
    // it is still being used below.
    engine::RefPtr<engine::Node> hold(child);
    const bool wasEntry = isEntry(child);
    _entries.eraseObject(child);
    // A menu's items may be entries without being children of this layer, so they have to leave
    // the list together with their menu.
    if (dynamic_cast<engine::Menu*>(child)) {
        for (engine::Node* item : child->getChildren())
            _entries.eraseObject(item);
    }
    engine::Layer::removeChild(child, cleanup);
    if (wasEntry) fitScroll();
}

void ScrollLayer::removeChildByTag(int tag, bool cleanup) {
    // Goes through removeChild so that the entry list is kept in step.
    if (engine::Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void ScrollLayer::removeAllChildren(bool cleanup) {
    // Cleared first, so the fitScroll below has no removed nodes left to place.
    _entries.clear();
    engine::Layer::removeAllChildren(cleanup);
    fitScroll();
}

void ScrollLayer::pauseContentListeners() {
    for (engine::Node* child : getChildren())
        dispatcher()->pauseListenersForNode(child, true);
}

void ScrollLayer::onEnter() {
    engine::Layer::onEnter();
    // The engine's enter resumed every listener below. Everything inside hears touches only
    // through this layer: the entries, and the menus whose items are the entries.
    pauseContentListeners();
}

// --- Geometry ----------------------------------------------------------------------------------

engine::Size ScrollLayer::getScrollContentSize() const {
    const size_t n = _entries.size();
    if (n == 0) return engine::Size::ZERO;
    // The result is the range the offset may cover, not the extent of the entries. Five entries
    // with padding 100 and margin 50 in a width of 300 give 400 + 100 - 300 = 200, so offsets run
    // from 0 to 200; entries that all fit give 0.
    const float row = _padding * static_cast<float>(n - 1);
    if (_vertical) return engine::Size(0.0f, std::max(row + 2.0f * _margin.y - _scrollSize.height, 0.0f));
    return engine::Size(std::max(row + 2.0f * _margin.x - _scrollSize.width, 0.0f), 0.0f);
}

engine::Rect ScrollLayer::getScrollContentRect() const {
    return engine::Rect(engine::Vec2::ZERO, getScrollContentSize());
}

engine::Vec2 ScrollLayer::getPositionForIndexInScroll(int index) const {
    const float i = static_cast<float>(index);
    if (!_vertical) return engine::Vec2(_margin.x + _padding * i, _margin.y);
    const float n = static_cast<float>(_entries.size());
    // Index 0 is at the top in both vertical cases. With 5 entries, padding 100, margin 50 and
    // height 300 its layout y is 450, and the initial offset of 200 shows it at 250. When
    // everything fits the offset is 0, so the same 250 comes straight from 300 - 50.
    if (getScrollContentSize().height > 0.0f)
        return engine::Vec2(_margin.x, _margin.y + _padding * (n - 1.0f - i));
    return engine::Vec2(_margin.x, _scrollSize.height - _margin.y - _padding * i);
}

engine::Vec2 ScrollLayer::getInitialScrollOffset() const {
    if (!_vertical) return engine::Vec2::ZERO;
    // A vertical list starts at the far end of its range, because that is where index 0 shows at
    // the top.
    return engine::Vec2(0.0f, getScrollContentSize().height);
}

int ScrollLayer::getScrollIndex() const {
    if (_padding == 0.0f || !std::isfinite(_padding)) return 0;
    // During a paged relax the index is that of the destination, so it does not flicker as the
    // animation passes or overshoots entries.
    if (_paged && isRelaxing()) {
        const int n = static_cast<int>(_entries.size());
        const int k = roundIndex(alongAxis(_relaxTarget) / _padding);
        return std::clamp(k, 0, std::max(n - 1, 0));
    }
    // Not clamped, so an overscrolled list can report an index outside the entries: offset -60
    // with padding 100 gives -1.
    return roundIndex(alongAxis(_offset) / _padding);
}

float ScrollLayer::getOutOfRangeDistance(const engine::Vec2& offset) const {
    return distanceToRect(offset, getScrollContentRect());
}

bool ScrollLayer::isInRange(const engine::Vec2& offset) const {
    return getOutOfRangeDistance(offset) <= kRangeTolerance;
}

engine::Vec2 ScrollLayer::getTotalScale() const {
    engine::Vec2 scale(1.0f, 1.0f);
    // Multiplies the scales from this node up to the root; rotation plays no part.
    for (const engine::Node* node = this; node; node = node->getParent()) {
        scale.x *= node->getScaleX();
        scale.y *= node->getScaleY();
    }
    return scale;
}

engine::Size ScrollLayer::getScaledScrollSize() const {
    const engine::Vec2 scale = getTotalScale();
    return engine::Size(_scrollSize.width * scale.x, _scrollSize.height * scale.y);
}

// --- Scrolling ---------------------------------------------------------------------------------

void ScrollLayer::fitScroll() {
    for (size_t i = 0; i < _entries.size(); ++i)
        _entries.at(i)->setPosition(getPositionForIndexInScroll(static_cast<int>(i)));
    _offset = getInitialScrollOffset();
    // performScroll is virtual, so a derived layer's own placement replaces the plain one set by
    // the loop above.
    performScroll();
}

void ScrollLayer::reportIndex() {
    const int index = getScrollIndex();
    if (index == _lastIndex) return;
    // Stored before the delegate is called: if the delegate scrolls from inside the callback, the
    // same index is not reported again.
    _lastIndex = index;
    if (delegate) delegate->didScrollToIndex(index);
}

void ScrollLayer::performScroll() {
    for (size_t i = 0; i < _entries.size(); ++i)
        _entries.at(i)->setPosition(getPositionForIndexInScroll(static_cast<int>(i)) - _offset);
    reportIndex();
}

void ScrollLayer::setScrollOffset(const engine::Vec2& offset) {
    // The offset is taken as given, in range or not; bringing it back is left to the relax
    // methods.
    _offset = offset;
    performScroll();
}

void ScrollLayer::runScrollToIndex(int index, bool animated) {
    const float i = static_cast<float>(index);
    const float n = static_cast<float>(_entries.size());
    // Vertical as the list's callers expect it: padding x (n - index).
    const engine::Vec2 target =
        _vertical ? engine::Vec2(0.0f, _padding * (n - i)) : engine::Vec2(_padding * i, 0.0f);
    if (animated) {
        relaxScrollToOffset(target);
        return;
    }
    // A relax still running would go on moving the offset away from the target set here.
    stopActionByTag(kRelaxActionTag);
    setScrollOffset(target);
}

void ScrollLayer::runEaseAnimation(bool fromOtherSide) {
    // Begins half a view away from offset zero, or half a view the other way, and lets the relax
    // carry the list to its initial offset as an entrance.
    engine::Vec2 start = onAxis((_vertical ? _scrollSize.height : _scrollSize.width) / 2.0f);
    if (fromOtherSide) start = -start;
    setScrollOffset(start);
    relaxScrollToOffset(getInitialScrollOffset());
}

void ScrollLayer::relaxScrollToOffset(const engine::Vec2& requested) {
    // At most one relax may drive the offset, so the previous one goes before a new target is
    // chosen.
    stopActionByTag(kRelaxActionTag);

    engine::Vec2 target = requested;
    engine::ActionInterval* move = nullptr;
    if (_paged) {
        const int n = static_cast<int>(_entries.size());
        int k = 0;
        // Snaps to the nearest whole entry and never past the ends. With padding 100 a target of
        // 260 rounds to entry 3 and becomes 300, but with just 3 entries the clamp gives entry 2
        // and 200.
        if (n > 0 && _padding != 0.0f) k = std::clamp(roundIndex(alongAxis(target) / _padding), 0, n - 1);
        target = onAxis(_padding * static_cast<float>(k));
        move = engine::EaseBackOut::create(ScrollMoveTo::create(kPagedRelaxDuration, target));
    } else if (isInRange(target)) {
        move = engine::EaseExponentialOut::create(ScrollMoveTo::create(kFreeRelaxDuration, target));
    } else {
        target = clampIntoRect(target, getScrollContentRect());
        // A fling that meets the end overshoots a little and settles; an overscrolled list
        // comes back without going past the end.
        auto* inner = ScrollMoveTo::create(kFreeRelaxDuration, target);
        move = isInRange(_offset)
                   ? static_cast<engine::ActionInterval*>(engine::EaseBackOut::create(inner))
                   : static_cast<engine::ActionInterval*>(engine::EaseExponentialOut::create(inner));
    }
    if (!move) return; // the engine logged why

    auto* relax =
        engine::Sequence::create(move, engine::CallFunc::create([this] { didScrollActionFinish(); }));
    if (!relax) return;
    // The tag is how a new touch or a later relax finds this action to stop it.
    relax->setTag(kRelaxActionTag);
    runAction(relax);
    // Recorded before the delegate is told, so a delegate that asks for the index at once gets the
    // destination.
    _relaxTarget = target;
    if (delegate) delegate->didBeganToScroll();
}

void ScrollLayer::didScrollActionFinish() {
    // Reached only when the relax plays to its end; one stopped by a finger or replaced by another
    // has a start report but no finish.
    if (delegate) delegate->didFinishScrollToIndex(getScrollIndex());
}

void ScrollLayer::relaxIfOutOfRange() {
    // Asks for the present offset, which relaxScrollToOffset then moves to the nearest allowed
    // one.
    if (!isInRange(_offset)) relaxScrollToOffset(_offset);
}

// --- Touches -----------------------------------------------------------------------------------

int64_t ScrollLayer::now() {
    // Time is kept in whole seconds, and onTouchEnded relies on this when it compares samples with
    // the second of the lift.
    return static_cast<int64_t>(std::floor(TimeUtil::nowSeconds()));
}

bool ScrollLayer::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!touch || !isNodeVisibleInTree(this)) return false;
    // The area the layer draws: its scroll size in its own space, whatever scales its
    // ancestors apply (they scale the drawing and the touch alike).
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    const bool inside = engine::Rect(engine::Vec2::ZERO, _scrollSize).containsPoint(p);
    if (inside) {
        menuRecursiveTouchBegan(touch, event, this);
        stopActionByTag(kRelaxActionTag); // a finger freezes a moving list where it is
    }
    _dragging = false;
    _touchInside = inside;
    _samples.clear();
    // The landing point is the first sample, and onTouchMoved measures the tap slop from it.
    _samples.emplace_back(touch->getLocationInView(), now());
    return inside;
}

void ScrollLayer::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (!touch) return;
    const engine::Vec2& location = touch->getLocationInView();
    if (!_dragging) {
        if (_samples.empty()) return;
        // No sample is added before a drag begins, so back() is still the landing point and slow
        // creeping adds up until it passes the slop.
        if (_samples.back().position.distance(location) < kTapSlop) return; // may still be a tap
    }
    // Runs on each move of a drag, but after the first one no menu is tracked and it returns at
    // once.
    menuRecursiveTouchCancelled(touch, event, this);
    _dragging = true;

    const engine::Vec2 d = location - touch->getPreviousLocationInView();
    // The signs make the entries follow the finger: they are drawn at layout minus offset, so a
    // move to the right must lower the offset, while the view's y grows downwards and is added as
    // it is.
    engine::Vec2 step = _vertical ? engine::Vec2(0.0f, d.y) : engine::Vec2(-d.x, 0.0f);
    if (_paged) {
        // A drag across the whole window moves two pages.
        const engine::Size window = engine::Director::getInstance()->getWindowSize();
        const float across = _vertical ? window.height : window.width;
        if (across > 0.0f) step = step * (2.0f * _padding / across);
    } else if (!isInRange(_offset)) {
        // The further out, the stiffer the drag.
        engine::Rect rect = getScrollContentRect();
        rect.size.width = std::max(rect.size.width, 1.0f);
        rect.size.height = std::max(rect.size.height, 1.0f);
        const float t = distanceToRect(_offset, rect);
        const float across = 2.0f * (_vertical ? _scrollSize.width : _scrollSize.height);
        // In a vertical list 400 wide that is 100 out of range, f = 300 / 800 = 0.375 and the step
        // shrinks to about 0.14 of the finger's move. At 400 out it reaches 0 and the list stops
        // following.
        const float f = across > 0.0f ? std::clamp((_scrollSize.width - t) / across, 0.0f, 1.0f) : 0.0f;
        step = step * (f * f);
    }
    _offset = _offset + step * dragFactor;
    performScroll();

    // Dropping the oldest sample bounds the list while keeping the recent ones that decide a
    // flick.
    if (_samples.size() >= kMaxSamples) _samples.erase(_samples.begin());
    _samples.emplace_back(location, now());
}

void ScrollLayer::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<engine::Node> hold(this); // a button may take the list away
    if (!_dragging) {
        // A tap. A paged layer snaps to the nearest entry; a free one only comes back into
        // range. Then the pressed button fires.
        if (_paged)
            relaxScrollToOffset(_offset);
        else
            relaxIfOutOfRange();
        // Must come after the relax has started: an override may compare the tapped entry with
        // getScrollIndex, and may start a relax of its own that replaces the first.
        menuRecursiveTouchEnded(touch, event, this);
        // Cancels the menus the walk did not reach, such as one removed from the tree during the
        // touch, so that none stays tracked.
        releaseTrackingMenus(touch, event);
        return;
    }

    // Only the samples of the second in which the finger lifted make a flick.
    const int64_t current = now();
    size_t first = _samples.size();
    for (size_t i = 0; i < _samples.size(); ++i) {
        if (_samples[i].time >= current) {
            first = i;
            break;
        }
    }
    size_t count = 0;
    for (size_t i = first; i < _samples.size(); ++i)
        if (_samples[i].time >= current) ++count;

    // Two samples or fewer in that second count as a slow release and give no fling.
    if (count >= 3) {
        size_t last = first;
        for (size_t i = first; i < _samples.size(); ++i)
            if (_samples[i].time >= current) last = i;
        const engine::Vec2 v = _samples[last].position - _samples[first].position;
        const float c = static_cast<float>(count);
        // The distance covered is multiplied by the number of samples: 4 samples over 60 to the
        // left in a horizontal list give a fling of 240 forwards.
        const float fling = alongAxis(engine::Vec2(-v.x * c, v.y * c));
        if (_paged) {
            const float limit = _padding * kPagedFlingLimit;
            // The absolute values keep the lower bound below the upper one even if the padding is
            // negative. relaxScrollToOffset then snaps the limited target to an entry.
            relaxScrollToOffset(_offset + onAxis(std::clamp(fling, -std::abs(limit), std::abs(limit))));
        } else {
            relaxScrollToOffset(_offset + onAxis(kFlingFactor * fling));
        }
    } else if (_paged) {
        relaxScrollToOffset(_offset);
    } else {
        relaxIfOutOfRange(); // a slow drag must not leave the list overscrolled
    }
    // The menus were cancelled when the drag began.
    releaseTrackingMenus(touch, event);
}

void ScrollLayer::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<engine::Node> hold(this);
    // A touch taken away never presses a button and never flings, however fast it was moving.
    menuRecursiveTouchCancelled(touch, event, this);
    releaseTrackingMenus(touch, event);
    relaxIfOutOfRange(); // nor must a touch the system took away
}

// --- Menus inside ------------------------------------------------------------------------------

bool ScrollLayer::isTracking(const engine::Menu* menu) const {
    for (const engine::Menu* m : _trackingMenus)
        if (m == menu) return true;
    return false;
}

void ScrollLayer::untrack(engine::Menu* menu) {
    _trackingMenus.eraseObject(menu);
}

void ScrollLayer::menuRecursiveTouchBegan(engine::Touch* touch, engine::Event* event, engine::Node* node) {
    if (!node) return;
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
        // A menu already following a touch is left alone, so a second call cannot track it twice.
        if (isTracking(menu)) return;
        engine::RefPtr<engine::Menu> hold(menu);
        // The menu's listener is awake only while the menu tracks a touch; if the menu declines,
        // it is paused again straight away. The walk ends at a menu and does not look inside it.
        dispatcher()->resumeListenersForNode(menu, false);
        if (menu->onTouchBegan(touch, event))
            _trackingMenus.pushBack(menu);
        else
            dispatcher()->pauseListenersForNode(menu, false);
        return;
    }
    const engine::Vector<engine::Node*> children = node->getChildren(); // held for the walk
    for (engine::Node* child : children)
        menuRecursiveTouchBegan(touch, event, child);
}

void ScrollLayer::menuRecursiveTouchEnded(engine::Touch* touch, engine::Event* event, engine::Node* node) {
    if (!node) return;
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
        if (!isTracking(menu)) return;
        engine::RefPtr<engine::Menu> hold(menu);
        // Untracked before the call, because the button's action may remove the menu or come back
        // into this layer; the reference above keeps the menu alive meanwhile.
        untrack(menu);
        menu->onTouchEnded(touch, event);
        dispatcher()->pauseListenersForNode(menu, false);
        return;
    }
    const engine::Vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children)
        menuRecursiveTouchEnded(touch, event, child);
}

void ScrollLayer::menuRecursiveTouchCancelled(engine::Touch* touch, engine::Event* event,
                                              engine::Node* node) {
    // With nothing tracked there is no menu to cancel, which spares the walk through the tree.
    if (!node || _trackingMenus.empty()) return;
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) {
        if (!isTracking(menu)) return;
        engine::RefPtr<engine::Menu> hold(menu);
        // Leaves the list first, as when a touch ends, so a call back into this layer does not
        // cancel the same menu again.
        untrack(menu);
        menu->onTouchCancelled(touch, event);
        dispatcher()->pauseListenersForNode(menu, false);
        return;
    }
    const engine::Vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children)
        menuRecursiveTouchCancelled(touch, event, child);
}

void ScrollLayer::releaseTrackingMenus(engine::Touch* touch, engine::Event* event) {
    // Works from the list instead of the tree, and so also finds menus that are no longer below
    // this layer. Each pass takes its menu off before calling it, which lets the loop come to an
    // end.
    while (!_trackingMenus.empty()) {
        engine::RefPtr<engine::Menu> menu(_trackingMenus.at(0));
        untrack(menu.get());
        menu->onTouchCancelled(touch, event);
        dispatcher()->pauseListenersForNode(menu.get(), false);
    }
}

// --- Drawing -----------------------------------------------------------------------------------

void ScrollLayer::visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) {
    if (!isVisible()) return;
    if (!clipWidth && !clipHeight) {
        engine::Layer::visit(renderer, parentTransform, flags);
        return;
    }
    const engine::Mat4 world = parentTransform * getNodeToParentTransform();
    const engine::Vec2 origin = world.transformPoint(engine::Vec2::ZERO);
    const engine::Size& content = getContentSize();
    // Each side is clipped to the scroll size or, when its flag is off, taken from the content
    // size; the world scale turns it into the units of the transformed origin.
    const float width = (clipWidth ? _scrollSize.width : content.width) * world.getScaleX();
    const float height = (clipHeight ? _scrollSize.height : content.height) * world.getScaleY();
    _clipRect = engine::Rect(origin.x, origin.y, width, height);

    // Queued before the children and matched by _scissorOff after them at the same global z-order,
    // so the clip surrounds what the children queue in between at that order.
    _scissorOn.init(getGlobalZOrder());
    renderer.addCommand(&_scissorOn);
    engine::Layer::visit(renderer, parentTransform, flags);
    _scissorOff.init(getGlobalZOrder());
    renderer.addCommand(&_scissorOff);
}

/*
 * Lays an invisible layer that claims touches through a swallowing listener, which asks the layer
 * at the start of a touch whether it is visible and is taken off the dispatcher with it.
 */
#include "core/ui/SwallowTouchesLayer.h"

#include <new>

#include "core/ui/NodeVisibility.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"

SwallowTouchesLayer* SwallowTouchesLayer::create() {
    return engine::createRef(new (std::nothrow) SwallowTouchesLayer());
}

bool SwallowTouchesLayer::init() {
    if (!engine::Layer::init()) return false;
    _touchListener = engine::TouchListener::create();
    if (!_touchListener) return false; // a blocker that blocks nothing must not be laid
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(_touchListener.get(), this);
    return true;
}

SwallowTouchesLayer::~SwallowTouchesLayer() {
    // The listener's callback holds a bare pointer to this layer, so it must not outlive it. The
    // pointer is null when init() failed early.
    if (_touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_touchListener.get());
}

bool SwallowTouchesLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // True claims the touch, and swallowing then keeps it from listeners further down; false lets
    // it pass on.
    return isNodeVisibleInTree(this);
}

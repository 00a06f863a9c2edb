/*
 * A modal pop-up veil that fades in, takes the touches meant for what lies below, and closes
 * itself. init sets up the fade and the touch listener; the end of a touch and the back key both
 * lead to close, which plays a sound and removes the layer from its parent.
 */
#include "core/ui/AutoRemoveLayerColor.h"

#include <new>

#include "core/media/SoundManager.h"
#include "core/ui/NodeVisibility.h"
#include "engine/Director.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"

const char* const AutoRemoveLayerColor::kCloseSound = "buttonClose.ogg";

AutoRemoveLayerColor* AutoRemoveLayerColor::create() {
    return engine::createRef(new (std::nothrow) AutoRemoveLayerColor());
}

bool AutoRemoveLayerColor::init() {
    if (!engine::LayerColor::init()) return false;
    // Without its listener the pop-up would not be modal: better no pop-up at all.
    _touchListener = engine::TouchListener::create();
    if (!_touchListener) return false;
    runAction(engine::FadeTo::create(kFadeInTime, kVeilOpacity));

    _touchListener->setSwallowTouches(true);
    // The callbacks hold a bare this, so they must not outlive the layer; the destructor removes
    // the listener for that reason.
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(_touchListener.get(), this);
    return true;
}

AutoRemoveLayerColor::~AutoRemoveLayerColor() {
    // The listener is null when init failed before or while creating it.
    if (_touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_touchListener.get());
}

bool AutoRemoveLayerColor::onTouchBegan(engine::Touch*, engine::Event*) {
    // True claims the touch, and with swallowing on it goes no further. A layer hidden itself or
    // by a parent declines, so it neither blocks touches nor closes.
    return isNodeVisibleInTree(this);
}

void AutoRemoveLayerColor::onTouchEnded(engine::Touch*, engine::Event*) {
    close();
}

void AutoRemoveLayerColor::didTapAndroidBackButton() {
    close();
}

void AutoRemoveLayerColor::close() {
    SoundManager::playEffect(kCloseSound, false, 1.0f);
    // Kept last because leaving the parent may release the layer, after which no member may be
    // used.
    removeFromParent();
}

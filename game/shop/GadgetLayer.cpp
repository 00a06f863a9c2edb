/*
 * Puts the gadget form in a modal layer and closes it on the first answer. The layer makes itself
 * the delegate of all four slots, so a choice arrives in didTapGadgetSlot and is passed on to its
 * own delegate. Touches that reach the layer's listener, and the back key, go to close instead.
 * Both ways end by removing the layer from its parent.
 */
#include "shop/GadgetLayer.h"

#include <new>

#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/LayerColor.h"
#include "shop/GadgetForm.h"
#include "shop/GadgetLayerDelegate.h"
#include "shop/GadgetSlot.h"

GadgetLayer* GadgetLayer::createWithReplacement(bool replacement) {
    return engine::createRef(new (std::nothrow) GadgetLayer(),
                             [&](GadgetLayer* layer) { return layer->initWithReplacement(replacement); });
}

bool GadgetLayer::initWithReplacement(bool replacement) {
    if (!engine::Layer::init()) return false;
    // Starts without a delegate; a choice made before the opener sets one closes the layer without
    // a sound.
    delegate = nullptr;
    // Without its form or its listener the layer would be an empty veil or not modal.
    _form = GadgetForm::createWithReplacement(replacement);
    _touchListener = engine::TouchListener::create();
    if (!_form || !_touchListener) return false;

    // Order -1 puts the veil behind the form, which is added at 0.
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity)), -1);

    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(_touchListener.get(), this);

    _form->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    addChild(_form, 0);
    for (int slot = 1; slot <= 4; ++slot)
        _form->getItem(slot)->delegate = this;
    return true;
}

// The listener's callbacks hold a bare pointer to this layer, so it must leave the dispatcher
// before the layer is gone.
GadgetLayer::~GadgetLayer() {
    if (_touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_touchListener.get());
}

bool GadgetLayer::onTouchBegan(engine::Touch*, engine::Event*) {
    // Claiming the touch is what brings its end to onTouchEnded and, with swallowing on, keeps it
    // from the nodes below.
    return true;
}

void GadgetLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    close();
}

void GadgetLayer::didTapAndroidBackButton() {
    close();
}

void GadgetLayer::didTapGadgetSlot(GadgetType gadget) {
    engine::RefPtr<GadgetLayer> hold(this); // its parent may be its last owner
    if (delegate) {
        // The delegate is told while the layer is still on its parent; removal comes last.
        delegate->willCloseWithGadgetSelection(gadget);
        SoundManager::playEffect("buttonOpen.ogg");
    }
    removeFromParent();
}

void GadgetLayer::close() {
    engine::RefPtr<GadgetLayer> hold(this);
    SoundManager::playEffect("buttonClose.ogg");
    removeFromParent();
}

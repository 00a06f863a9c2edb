/*
 * Covers the menu while the options clip is open, so that a tap beside the clip closes it instead
 * of pressing a button or starting a run. Its listener stays registered throughout; visibility,
 * set by the menu layer, is the only switch. It reaches the menu as its parent, so it must be a
 * direct child of a MenuLayer.
 */
#include "menus/MenuLayerSwallow.h"

#include <new>

#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "menus/MenuClip.h"
#include "menus/MenuLayer.h"

MenuLayerSwallow* MenuLayerSwallow::create() {
    return engine::createRef(new (std::nothrow) MenuLayerSwallow(),
                             [](MenuLayerSwallow* l) { return l->init(); });
}

bool MenuLayerSwallow::init() {
    if (!engine::Layer::init()) return false;
    _touchListener = engine::TouchListener::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(_touchListener.get(), this);
    return true;
}

MenuLayerSwallow::~MenuLayerSwallow() {
    engine::Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
}

// Hidden, it declines the touch, which is then free to reach the buttons and the tap to play.
bool MenuLayerSwallow::onTouchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}

void MenuLayerSwallow::onTouchEnded(engine::Touch*, engine::Event*) {
    if (auto* menu = dynamic_cast<MenuLayer*>(getParent())) menu->closeClip(true);
}

// With the clip already closed nothing happens, so no closing sound is heard.
void MenuLayerSwallow::didTapAndroidBackButton() {
    auto* menu = dynamic_cast<MenuLayer*>(getParent());
    MenuClip* clip = menu ? menu->getClip() : nullptr;
    if (clip && clip->isOpen()) menu->closeClip(true);
}

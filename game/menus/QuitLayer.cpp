/*
 * Puts the quit panel on a veil inside a touch-swallowing layer; show() builds the prompt and adds
 * it to the running scene, and the back key plays the close sound before taking it down.
 */
#include "menus/QuitLayer.h"

#include <new>

#include "core/media/SoundManager.h"
#include "engine/events/TouchListener.h"
#include "menus/ModalPrompt.h"
#include "menus/QuitNode.h"

void QuitLayer::show() {
    if (QuitLayer* layer = create()) ModalPrompt::addToRunningScene(layer);
}

QuitLayer* QuitLayer::create() {
    return engine::createRef(new (std::nothrow) QuitLayer());
}

bool QuitLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    ModalPrompt::addVeilAndPanel(this, QuitNode::create());
    return true;
}

void QuitLayer::didTapAndroidBackButton() {
    SoundManager::playEffect("buttonClose.ogg");
    removeFromParent();
}

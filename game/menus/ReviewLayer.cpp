/*
 * Shows the review panel as a modal prompt over the running scene and turns the back key into a
 * tap on its close button.
 */
#include "menus/ReviewLayer.h"

#include <new>

#include "engine/events/TouchListener.h"
#include "menus/ModalPrompt.h"
#include "menus/ReviewNode.h"

void ReviewLayer::show() {
    if (ReviewLayer* layer = create()) ModalPrompt::addToRunningScene(layer);
}

ReviewLayer* ReviewLayer::create() {
    return engine::createRef(new (std::nothrow) ReviewLayer());
}

bool ReviewLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    ModalPrompt::addVeilAndPanel(this, ReviewNode::create());
    return true;
}

void ReviewLayer::didTapAndroidBackButton() {
    // Going through the panel also resets the rating count; without a panel the layer just removes
    // itself.
    if (auto* panel = dynamic_cast<ReviewNode*>(getChildByTag(ModalPrompt::kContentTag))) {
        panel->didTapCloseItem();
        return;
    }
    removeFromParent();
}

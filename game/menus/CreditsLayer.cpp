/*
 * Puts the credits panel into the pop-up that the base class sets up; init still succeeds, without
 * a panel, when none can be made.
 */
#include "menus/CreditsLayer.h"

#include <new>

#include "engine/events/TouchListener.h"
#include "menus/CreditsNode.h"

CreditsLayer* CreditsLayer::create() {
    return engine::createRef(new (std::nothrow) CreditsLayer());
}

bool CreditsLayer::init() {
    if (!AutoRemoveLayerColor::init()) return false;
    if (CreditsNode* credits = CreditsNode::create()) {
        credits->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        addChild(credits);
    }
    return true;
}

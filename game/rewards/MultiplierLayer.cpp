/*
 * Builds a veil with the multiplier panel at its centre, and finds that panel again by searching
 * the children, so no pointer to it is stored.
 */
#include "rewards/MultiplierLayer.h"

#include <new>

#include "engine/events/TouchListener.h"
#include "rewards/MultiplierNode.h"

MultiplierLayer* MultiplierLayer::create() {
    return engine::createRef(new (std::nothrow) MultiplierLayer());
}

bool MultiplierLayer::init() {
    if (!AutoRemoveLayerColor::init()) return false;
    if (MultiplierNode* panel = MultiplierNode::create()) {
        const engine::Size size = getContentSize();
        panel->setPosition(0.5f * size.width, 0.5f * size.height);
        addChild(panel);
    }
    return true;
}

MultiplierLayer::~MultiplierLayer() = default;

MultiplierNode* MultiplierLayer::getPanel() const {
    // The first child of the panel's type is returned; there is none when init could not make it.
    for (engine::Node* child : getChildren())
        if (auto* panel = dynamic_cast<MultiplierNode*>(child)) return panel;
    return nullptr;
}

/*
 * Builds the pop-up in init: the veil comes first, because its content size then places the node
 * at its centre, and init returns false if either cannot be made.
 */
#include "rewards/DailyRewardLayer.h"

#include <new>

#include "engine/events/TouchListener.h"
#include "rewards/DailyRewardNode.h"

DailyRewardLayer* DailyRewardLayer::create() {
    return engine::createRef(new (std::nothrow) DailyRewardLayer());
}

bool DailyRewardLayer::init() {
    if (!AutoRemoveLayerColor::init()) return false;
    DailyRewardNode* node = DailyRewardNode::create();
    if (!node) return false;
    const engine::Size& size = getContentSize();
    node->setPosition(engine::Vec2(0.5f * size.width, 0.5f * size.height));
    addChild(node);
    return true;
}

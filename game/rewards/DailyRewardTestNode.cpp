/*
 * Makes a node whose children come straight from a layout file; a failed read makes init return
 * false.
 */
#include "rewards/DailyRewardTestNode.h"

#include <new>

#include "core/ui/LayoutReaderHelper.h"

DailyRewardTestNode* DailyRewardTestNode::create() {
    return engine::createRef(new (std::nothrow) DailyRewardTestNode());
}

bool DailyRewardTestNode::init() {
    return engine::Node::init() && LayoutReaderHelper::readNodeFromFile("DailyRewardTest.ccbi", this);
}

#include "rewards/StatisticsNode.h"

#include <new>

#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Label.h"

StatisticsNode* StatisticsNode::create() {
    return engine::createRef(new (std::nothrow) StatisticsNode());
}

bool StatisticsNode::init() {
    if (!engine::Node::init()) return false;
    if (!LayoutReaderHelper::readNodeFromFile("Statistics.ccbi", this)) return false;
    configure();
    return true;
}

void StatisticsNode::configure() {
    if (auto* title = dynamic_cast<engine::Label*>(getChildByTag(kTitleTag)))
        title->setString(LocalizedString("SETTINGS_STATISTICS"));
}

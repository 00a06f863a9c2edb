/*
 * Reads the panel's layout into the node, then finds its labels by tag and writes their texts.
 * create does this in that order, since the labels exist only once the layout is read.
 */
#include "rewards/MultiplierNode.h"

#include <cstdio>
#include <new>

#include "catalogue/VehicleConfig.h"
#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Label.h"

namespace {
constexpr float kMessageWidth = 0.8f; // of the panel's width
} // namespace

MultiplierNode* MultiplierNode::create() {
    return engine::createRef(new (std::nothrow) MultiplierNode(), [](MultiplierNode* node) {
        if (!node->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, node))
            return false;
        node->configure();
        return true;
    });
}

engine::Label* MultiplierNode::getLabel(int tag) const {
    // Null both for a missing tag and for a child that is not a label, so callers test the result.
    return dynamic_cast<engine::Label*>(getChildByTag(tag));
}

void MultiplierNode::configure() {
    engine::Label* message = getLabel(kMessageTag);
    if (message) message->setMaxLineWidth(kMessageWidth * getContentSize().width);
    if (engine::Label* title = getLabel(kTitleTag))
        title->setString(LocalizedString("MENU_MULTIPLIER_TITLE"));
    if (engine::Label* value = getLabel(kValueTag)) {
        // Sixteen bytes hold the longest int, 11 characters with its sign, plus the percent sign
        // and the terminator; 25 gives "25%".
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", VehicleConfig::getMultiplierSumPercentage());
        value->setString(text);
    }
    if (message) message->setString(LocalizedString("MENU_MULTIPLIER_MESSAGE"));
}

/*
 * Fills itself from a layout file and then adjusts two of the children it brought in, found by
 * tag.
 */
#include "menus/CreditsNode.h"

#include <new>

#include "core/profile/VersionManager.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Label.h"

CreditsNode* CreditsNode::create() {
    return engine::createRef(new (std::nothrow) CreditsNode());
}

bool CreditsNode::init() {
    if (!engine::Node::init()) return false;
    // Must come before the tag lookups, which find nothing until the layout's children exist;
    // either child may be absent.
    if (!LayoutReaderHelper::readNodeFromFile("Credits.ccbi", this)) return false;
    if (auto* version = dynamic_cast<engine::Label*>(getChildByTag(kVersionTag)))
        version->setString(VersionManager::getInstance()->getCurrentVersion());
    if (engine::Node* hidden = getChildByTag(kHiddenTag)) hidden->setVisible(false);
    return true;
}

/*
 * Shows a menu item through one child node, whose content size becomes the item's touch area.
 */
#include "engine/scene/MenuItemLabel.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return createRef(new (std::nothrow) MenuItemLabel(),
                     [&](MenuItemLabel* item) { return item->initWithLabel(label, callback); });
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!label) {
        log("MenuItemLabel: no label");
        return false;
    }
    if (!MenuItem::initWithCallback(callback)) return false;
    setLabel(label);
    // setLabel() refuses a node that already has a parent and leaves _label null, which makes
    // initialisation fail here.
    return _label == label;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == _label) return;
    if (label->getParent()) {
        log("MenuItemLabel: label already has a parent, ignored");
        return;
    }
    if (_label) removeChild(_label, true);
    _label = label;
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2::ZERO);
    addChild(label);
    // Copied once: if the label's size changes later, the item's touch area does not follow.
    setContentSize(label->getContentSize());
}

} // namespace engine

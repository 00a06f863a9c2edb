#pragma once
// A menu item shown by a label (any node): the label is a child at the item's origin with
// anchor (0, 0), and the item takes its content size when the label is set.
#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
public:
    // Autoreleased; null (one log line) without a label.
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);

    Node* getLabel() const { return _label; }
    void setLabel(Node* label); // null refused

    virtual bool initWithLabel(Node* label, const Callback& callback);

protected:
    MenuItemLabel() = default;

private:
    Node* _label = nullptr; // a child
};

} // namespace engine

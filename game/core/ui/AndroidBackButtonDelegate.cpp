/*
 * Walks a node's descendants depth first to find the one receiver for a back key press.
 */
#include "core/ui/AndroidBackButtonDelegate.h"

#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

bool AndroidBackButtonDelegate::propagate(engine::Node* node) {
    return propagateRecursive(node);
}

bool AndroidBackButtonDelegate::propagateRecursive(engine::Node* node) {
    if (!node) return false;
    const engine::Vector<engine::Node*> children = node->getChildren(); // held for the walk
    // The test compares before it decrements, so the unsigned index runs from size - 1 to 0 and an
    // empty list ends at once.
    for (size_t i = children.size(); i-- > 0;) {
        engine::Node* child = children.at(i);
        if (!child->isVisible()) continue;
        if (auto* receiver = dynamic_cast<AndroidBackButtonDelegate*>(child)) {
            receiver->didTapAndroidBackButton();
            return true;
        }
        if (propagateRecursive(child)) return true;
    }
    return false;
}

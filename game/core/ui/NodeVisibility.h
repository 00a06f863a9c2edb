#pragma once
// A node is seen only when it and every ancestor are visible; layers that take touches claim
// nothing otherwise.
#include "engine/scene/Node.h"

inline bool isNodeVisibleInTree(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

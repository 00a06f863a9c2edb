#pragma once
// A point of an enemy's own space (a fraction of a sprite's size) turned into its parent's, the
// entity layer's, which is the play layer's space: where shots and bursts are placed.
#include "engine/scene/Node.h"

inline engine::Vec2 toLayerSpace(const engine::Node* node, const engine::Vec2& local) {
    const engine::Vec2 world = node->convertToWorldSpace(local);
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

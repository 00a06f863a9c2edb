#pragma once
// Small parts the seven enemies share beside their base: their sheets, registered once (the frame
// cache keeps a loaded sheet and reads it no more), and the turn of a point of an enemy's own
// space into its parent's, the entity layer's, which is the play layer's space.
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"

inline void loadEnemySheets() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("enemies.plist");
    frames->addSpriteFramesWithFile("gunsHeavy.plist");
}

inline engine::Vec2 toLayerSpace(const engine::Node* node, const engine::Vec2& local) {
    const engine::Vec2 world = node->convertToWorldSpace(local);
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToNodeSpace(world) : world;
}

#pragma once
// What a parallax strip keeps for each of its children: the child and where it stands when the
// strip's offset is zero. Copied by value; the copy holds the child too, so a record never
// outlives its node.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class LevelParallaxConfig {
public:
    LevelParallaxConfig(engine::Node* node, const engine::Vec2& basePosition)
        : node(node), basePosition(basePosition) {}

    engine::RefPtr<engine::Node> node; // a child of the strip
    engine::Vec2 basePosition;
};

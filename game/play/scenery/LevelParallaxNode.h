#pragma once
// One endless scenery strip: children laid out over a strip length that repeats. The strip is
// shifted by a fraction of its length (kept inside (-1, 1)) and each child that leaves one end
// is put back at the other, at most once per axis and update, so the row repeats without a seam.
// A size component of 0 switches scrolling and wrapping off on that axis.
//
// The owner moves the strip and then calls update itself (it is not scheduled).
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "play/scenery/LevelParallaxConfig.h"

class LevelParallaxNode : public engine::Node {
public:
    // Autoreleased; the strip repeats after `size` points (per axis).
    static LevelParallaxNode* create(const engine::Size& size);

    // Adds the child with its own z order and tag and places it at basePosition.
    void addChildParallax(engine::Node* child, const engine::Vec2& basePosition);
    // Shifts the strip by a distance in points.
    void moveParallaxWithPoint(const engine::Vec2& delta);
    // Shifts the strip by a fraction of its size.
    void moveParallaxWithPercentage(const engine::Vec2& delta);
    // Places every child for the current offset; the time is not used.
    void update(float dt) override;

    // The owner may overwrite both (the scenery sets the width once laid out and restores saved
    // offsets). stripSize in points; parallaxOffset as a fraction of it, inside (-1, 1).
    engine::Size stripSize;
    engine::Vec2 parallaxOffset;

    const std::vector<LevelParallaxConfig>& getParallaxChildren() const { return parallaxChildren; }

protected:
    LevelParallaxNode() = default;
    bool init(const engine::Size& size);

private:
    void wrapOffset();

    std::vector<LevelParallaxConfig> parallaxChildren;
};

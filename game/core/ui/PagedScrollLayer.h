#pragma once
// A carousel on the scroll layer: every entry is scaled, pulled towards the margin point (the
// slot of the current entry) and drawn above its smaller neighbours, and a tap on an entry
// beside the current one scrolls it into the slot instead of pressing its buttons.
//
// For a display position p (layout position minus offset), a its axis component:
//   scale     s = maxScale (1 - |p.a - margin.a| / scroll size.a), clamped to minScale..maxScale
//   position  the axis component becomes margin.a + (p.a - margin.a) s / maxScale
//   z-order   s x 100, truncated
// Owners switch paged mode on, put the margin in the middle of the view, set the drag factor
// to 2, switch clip height off and set the two scales. Game thread only.
#include "core/ui/ScrollLayer.h"

class PagedScrollLayer : public ScrollLayer {
public:
    PagedScrollLayer() = default;
    bool init();

    // Set directly by the owner after init.
    float maxScale = 1.0f;
    float minScale = 0.0f;

    float getScaleTransformWithPosition(const engine::Vec2& position) const;
    engine::Vec2 getPositionTransformWithPosition(const engine::Vec2& position) const;

    void performScroll() override;
    // At the layer itself: a tap on an entry that is not the current one relaxes to it and
    // cancels the buttons inside it; otherwise as the scroll layer.
    void menuRecursiveTouchEnded(engine::Touch* touch, engine::Event* event, engine::Node* node) override;
};

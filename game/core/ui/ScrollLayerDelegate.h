#pragma once
// Told by a scroll layer about its scrolling. Indices are those of ScrollLayer::getScrollIndex.
class ScrollLayerDelegate {
public:
    virtual ~ScrollLayerDelegate() = default;

    // A relax (animated scroll) has started.
    virtual void didBeganToScroll() = 0;
    // The index under the scroll position has changed (during drags and animations).
    virtual void didScrollToIndex(int index) = 0;
    // A relax has ended where it was going; not called for a relax that a touch stopped.
    virtual void didFinishScrollToIndex(int index) = 0;
};

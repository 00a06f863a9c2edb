#pragma once
// The game's scroll container: a clipped layer whose entries lie in a row along one axis at a
// fixed spacing. A finger drags them, a flick glides on, an overscrolled row is pulled back with
// a rubber band, a paged layer settles on whole entries, and code can scroll to an index.
// Buttons inside keep working: the layer owns the touch and forwards it to the menus inside,
// so a tap presses a button while a drag scrolls (and cancels the press).
//
// Geometry, n entries, "axis" meaning x when horizontal and y when vertical:
//   extent            horizontal (max(padding (n-1) + 2 margin.x - scroll width, 0), 0),
//                     vertical (0, max(padding (n-1) + 2 margin.y - scroll height, 0)); (0, 0)
//                     without entries. The offset is in range inside (0, 0)..extent, edges in.
//   layout of entry i horizontal (margin.x + padding i, margin.y); vertical, with an extent
//                     (margin.x, margin.y + padding (n-1-i)), without one
//                     (margin.x, scroll height - margin.y - padding i): entry 0 is leftmost or
//                     topmost. An entry is shown at its layout position minus the offset.
//   initial offset    horizontal (0, 0); vertical (0, extent height), the top of the list.
//   index             round(offset along the axis / padding), halves away from zero, not
//                     clamped; while a paged layer relaxes, the relax target's, clamped to the
//                     entries. In a vertical layer the top of a long list has the largest index.
//
// Every setter and every added or removed entry lays the entries out again and resets the
// offset to the initial offset. There is no factory: the owner runs the constructor and init()
// (deleting the layer when init fails), autoreleases it and adds it. Game thread only.
#include <cstdint>
#include <functional>

#include "core/ui/ScrollTouch.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"

namespace engine {
class Event;
class Menu;
class Touch;
class TouchListener;
} // namespace engine
class ScrollLayerDelegate;

class ScrollLayer : public engine::Layer {
public:
    static constexpr int kRelaxActionTag = 1;
    static constexpr float kTapSlop = 10.0f; // view points a finger may move and still tap
    static constexpr size_t kMaxSamples = 10;
    static constexpr float kPagedRelaxDuration = 0.5f;
    static constexpr float kFreeRelaxDuration = 1.25f;
    static constexpr float kFlingFactor = 0.75f;
    static constexpr float kPagedFlingLimit = 1.0f / 2.5f; // of a page

    ScrollLayer();
    ~ScrollLayer() override;
    // The scroll size becomes the layer's content size (the window); registers the touch
    // listener. False only when the engine's layer cannot be made.
    bool init();

    // Set directly by the owner.
    ScrollLayerDelegate* delegate = nullptr; // not owned
    float dragFactor = 1.0f;                 // multiplies every drag step; carousels use 2
    bool clipWidth = true;
    bool clipHeight = true;

    // --- Configuration (each lays the entries out again) ---------------------------------
    void setIsVerticalScroll(bool vertical);
    void setScrollSize(const engine::Size& size);
    void setScrollMargin(const engine::Vec2& margin);
    void setScrollPadding(float padding);
    void setIsPagedScroll(bool paged);
    bool isVerticalScroll() const { return _vertical; }
    const engine::Size& getScrollSize() const { return _scrollSize; }
    const engine::Vec2& getScrollMargin() const { return _margin; }
    float getScrollPadding() const { return _padding; }
    bool isPagedScroll() const { return _paged; }
    // With at least one entry and more room along the axis than padding x n: centres the row
    // (margin along the axis (L - padding (n-1)) / 2, across it half the scroll size).
    // Does not lay out again.
    void autoMargin();

    // --- Entries -------------------------------------------------------------------------
    // Adds the node as a child (its own z and tag unless given), pauses the listeners of the
    // node and its descendants, and appends it as the last entry.
    void addChildInScroll(engine::Node* node);
    void addChildInScroll(engine::Node* node, int localZOrder);
    void addChildInScroll(engine::Node* node, int localZOrder, int tag);
    // Adds the menu at (0, 0) with its listeners paused; its items become the entries
    // (itemsAsEntries, the default) or the menu itself becomes one entry.
    void addChildMenuInScroll(engine::Menu* menu);
    void addChildMenuInScroll(engine::Menu* menu, int localZOrder);
    void addChildMenuInScroll(engine::Menu* menu, int localZOrder, int tag, bool itemsAsEntries);
    // A copy of the entries in order, each held by the copy.
    engine::Vector<engine::Node*> getChildrenInScroll() const { return _entries; }
    size_t getNumberOfEntries() const { return _entries.size(); }

    // Removing a child drops it from the entries (a menu's items too) and re-lays out when
    // it was an entry; removing all children drops every entry and re-lays out.
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeChildByTag(int tag, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    // --- Scrolling -----------------------------------------------------------------------
    const engine::Vec2& getScrollOffset() const { return _offset; }
    // Sets the offset as given (no clamping, no animation) and places the entries.
    void setScrollOffset(const engine::Vec2& offset);
    // Target horizontal (padding x index, 0), vertical (0, padding x (n - index)); animated
    // through relaxScrollToOffset, otherwise at once (a running relax stops).
    void runScrollToIndex(int index, bool animated);
    // An entrance: the offset jumps half a view along the axis (negated when fromOtherSide)
    // and relaxes back to the initial offset.
    void runEaseAnimation(bool fromOtherSide);
    // Animates the offset to the target. Paged: onto the nearest entry in 0.5 s (back-out).
    // Free: 1.25 s, exponential-out when the target is in range; otherwise clamped into range,
    // back-out when the offset is in range now and exponential-out when it is not. Stops a
    // running relax first (without its finish); tells the delegate didBeganToScroll.
    void relaxScrollToOffset(const engine::Vec2& target);
    bool isRelaxing() const { return getActionByTag(kRelaxActionTag) != nullptr; }
    const engine::Vec2& getRelaxTarget() const { return _relaxTarget; }
    // Every entry at its layout position, the offset at the initial offset, then placed.
    void fitScroll();
    // Places every entry at layout position - offset and reports a change of index.
    virtual void performScroll();
    // The end of a relax: the delegate hears didFinishScrollToIndex with the settled index.
    void didScrollActionFinish();

    engine::Vec2 getTotalScale() const; // products of the x and y scales up the tree
    engine::Size getScaledScrollSize() const;
    engine::Size getScrollContentSize() const; // the extent
    engine::Rect getScrollContentRect() const; // (0, 0) .. extent
    engine::Vec2 getPositionForIndexInScroll(int index) const;
    engine::Vec2 getInitialScrollOffset() const;
    int getScrollIndex() const;
    // Distance from the offset to the nearest point of the content rectangle; 0 in range.
    float getOutOfRangeDistance(const engine::Vec2& offset) const;
    bool isInRange(const engine::Vec2& offset) const;

    // --- Touches -------------------------------------------------------------------------
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Forwarding to the menus of a subtree: every menu that is not tracking is offered the
    // began (listeners resumed for it, paused again when it does not claim); tracking menus
    // get ended or cancelled, are paused again and let go. Menus' children are not walked.
    virtual void menuRecursiveTouchBegan(engine::Touch* touch, engine::Event* event, engine::Node* node);
    virtual void menuRecursiveTouchEnded(engine::Touch* touch, engine::Event* event, engine::Node* node);
    virtual void menuRecursiveTouchCancelled(engine::Touch* touch, engine::Event* event, engine::Node* node);

    bool isDragging() const { return _dragging; }
    bool isTouchInside() const { return _touchInside; }
    const std::vector<ScrollTouch>& getSamples() const { return _samples; }
    size_t getNumberOfTrackingMenus() const { return _trackingMenus.size(); }

    // The clock of the drag samples: the game's wall clock (TimeUtil) in whole seconds.
    static int64_t now();

    // --- Node ----------------------------------------------------------------------------
    void onEnter() override;
    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) override;

protected:
    const engine::Vector<engine::Node*>& getEntries() const { return _entries; }
    bool isEntry(const engine::Node* node) const;
    void pauseContentListeners();
    engine::TouchListener* getTouchListener() const { return _touchListener.get(); }
    // Axis component and its inverse.
    float alongAxis(const engine::Vec2& v) const { return _vertical ? v.y : v.x; }
    engine::Vec2 onAxis(float value) const {
        return _vertical ? engine::Vec2(0.0f, value) : engine::Vec2(value, 0.0f);
    }
    void reportIndex();

private:
    bool isTracking(const engine::Menu* menu) const;
    void untrack(engine::Menu* menu);
    // Menus still tracking once a touch is over (their entry went away, or a carousel tap
    // cancelled only one entry) are cancelled and let go, so none keeps its listener awake.
    void releaseTrackingMenus(engine::Touch* touch, engine::Event* event);
    void relaxIfOutOfRange();

    bool _vertical = false;
    engine::Size _scrollSize;
    engine::Vec2 _margin{32.0f, 32.0f};
    float _padding = 64.0f;
    bool _paged = false;
    bool _touchInside = false;
    bool _dragging = false;
    engine::Vec2 _relaxTarget;
    engine::Vec2 _offset;
    engine::Vector<engine::Node*> _entries;
    engine::Vector<engine::Menu*> _trackingMenus;
    std::vector<ScrollTouch> _samples;
    int _lastIndex = 0;
    engine::RefPtr<engine::TouchListener> _touchListener;

    // Scissor on and off around the children; the rectangle is taken at visit time, the
    // state before the first command is put back by the second (so clipped layers nest).
    engine::CustomCommand _scissorOn;
    engine::CustomCommand _scissorOff;
    engine::Rect _clipRect;
    engine::Rect _savedScissorRect;
    bool _savedScissorEnabled = false;
};

#pragma once
// A tappable entry of a Menu. Its touch area is its content size in its own space (edges
// included), whatever its opacity; a hidden or disabled item is never hit. Items pass
// their colour and opacity on to their images and other children (cascading is on).
// Anchor (0.5, 0.5).
#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr); // autoreleased

    void setCallback(const Callback& callback) { _callback = callback; }
    const Callback& getCallback() const { return _callback; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return _selected; }

    // Calls the callback with this item as sender when enabled. The item and its menu are
    // held during the call, so the callback may remove both (or replace the callback).
    virtual void activate();

    // The item's rectangle in its parent's space: position minus the anchor in points, of
    // the content size (scale and rotation not applied).
    Rect rect() const;
    // Whether a world point lies inside the content size in item space, edges included.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    bool init();
    virtual bool initWithCallback(const Callback& callback);

protected:
    MenuItem() = default;

private:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

} // namespace engine

#pragma once
// A layer of menu items (window size, at (0, 0), ignoring the anchor) with one swallowing
// touch listener at its own scene-graph priority.
//
// Began: claimed only when the menu is enabled, it and all its ancestors are visible, and
// the touch is inside an enabled, visible item (top-most item first); that item becomes
// selected. Moved: the item under the finger becomes the selected one (or none). Ended:
// the selected item is unselected and activated when the touch ended inside it.
// Cancelled: it is unselected. The handlers are public so that containers that own the
// touch (scroll layers) can forward it. A new began while a touch is tracked takes over
// from it (the earlier one may have lost its end to a pause); events of other touches
// are then ignored.
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class Event;
class Touch;
class TouchListener;

class Menu : public Layer {
public:
    static Menu* create(); // autoreleased, empty
    template <typename... Items> static Menu* create(MenuItem* item, Items*... items) {
        return createWithArray(Vector<MenuItem*>{item, items...});
    }
    static Menu* createWithArray(const Vector<MenuItem*>& items); // null members skipped

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // The enabled, visible item under a touch, top-most first; null when none.
    MenuItem* getItemForTouch(Touch* touch) const;
    MenuItem* getSelectedItem() const { return _selectedItem.get(); }
    bool isTrackingTouch() const { return static_cast<bool>(_trackedTouch); }
    TouchListener* getTouchListener() const { return _touchListener.get(); }

    bool init();
    virtual bool initWithArray(const Vector<MenuItem*>& items);
    void onExit() override;

protected:
    Menu() = default;

private:
    bool isShownWithAncestors() const;
    void select(MenuItem* item);
    void stopTracking();

    bool _enabled = true;
    RefPtr<TouchListener> _touchListener;
    RefPtr<Touch> _trackedTouch;
    RefPtr<MenuItem> _selectedItem; // held: it may be removed while the finger is down
};

} // namespace engine

/*
 * Routes one touch at a time to the items among the menu's direct children. The listener's
 * callbacks lead to the four handlers: a began records the touch and picks an item, moves
 * reselect, and an end or cancel clears both. Selection changes pass through select(), which keeps
 * selected() and unselected() paired. Activation comes last, once the menu's own state is cleared.
 */
#include "engine/scene/Menu.h"

#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"

namespace engine {

Menu* Menu::create() {
    return createWithArray(Vector<MenuItem*>());
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    return createRef(new (std::nothrow) Menu(), [&](Menu* menu) { return menu->initWithArray(items); });
}

bool Menu::init() {
    return initWithArray(Vector<MenuItem*>());
}

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2::ZERO);
    for (MenuItem* item : items)
        addChild(item);

    _touchListener = TouchListener::create();
    if (!_touchListener) return false;
    _touchListener->setSwallowTouches(true);
    // The listener dies with its registration, which ends with this node: raw this is safe.
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addListener(_touchListener.get(), this);
    return true;
}

bool Menu::isShownWithAncestors() const {
    // Visibility is a flag on its own node and is not copied down, so the whole parent chain has
    // to be asked.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    if (!touch) return nullptr;
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren().data();
    // The child list is sorted by z order, then arrival, so walking it backwards meets the item
    // drawn last first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == _selectedItem.get()) return;
    // The new item is stored before the old one is told, so an unselected() override that reads
    // getSelectedItem() sees the new state.
    RefPtr<MenuItem> previous = std::move(_selectedItem);
    _selectedItem = item;
    if (previous) previous->unselected();
    if (item) item->selected();
}

void Menu::stopTracking() {
    // The touch goes first: handlers run by select() already find isTrackingTouch() false.
    _trackedTouch.reset();
    select(nullptr);
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (!_enabled || !isShownWithAncestors()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    RefPtr<Menu> hold(this);
    stopTracking();
    _trackedTouch = touch;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    // The null test matters while idle, when _trackedTouch is null too and a null touch would
    // match it.
    if (!touch || touch != _trackedTouch.get()) return;
    RefPtr<Menu> hold(this);
    select(getItemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!touch || touch != _trackedTouch.get()) return;
    RefPtr<Menu> hold(this);
    // Copied because stopTracking() clears _selectedItem before the item is activated.
    RefPtr<MenuItem> item = _selectedItem;
    // Still one of ours, shown, and under the finger where it lifted.
    const bool inside = item && item->getParent() == this && item->isVisible() &&
                        item->containsWorldPoint(touch->getLocation());
    stopTracking();
    if (inside) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!touch || touch != _trackedTouch.get()) return;
    RefPtr<Menu> hold(this);
    stopTracking();
}

void Menu::onExit() {
    // A touch tracked when the menu leaves the stage never ends here.
    stopTracking();
    Layer::onExit();
}

} // namespace engine

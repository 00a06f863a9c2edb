/*
 * Does work that takes a single step: runs a function, shows, hides or places a node, or takes it
 * off its parent. Each create() fills in a new action and update() later does the work, ignoring
 * the time it is given. The node actions do nothing while _target is null.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createRef(new (std::nothrow) CallFunc(), [&](CallFunc* a) {
        a->_function = std::move(function);
        return true;
    });
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (!_function) return;
    // Held for the call: the function may drop the last other reference to this action.
    RefPtr<CallFunc> hold(this);
    _function();
}

Show* Show::create() {
    return createRef(new (std::nothrow) Show(), [](Show*) { return true; });
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    return createRef(new (std::nothrow) Hide(), [](Hide*) { return true; });
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Place* Place::create(const Vec2& position) {
    return createRef(new (std::nothrow) Place(), [&](Place* a) {
        a->_position = position;
        return true;
    });
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

RemoveSelf* RemoveSelf::create() {
    return createRef(new (std::nothrow) RemoveSelf(), [](RemoveSelf*) { return true; });
}

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParent(true);
}

} // namespace engine

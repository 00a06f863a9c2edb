#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->_managed) {
        log("ActionManager: an action already running was run again (tag %d); ignored", action->getTag());
        return;
    }
    Element* element = find(target);
    if (!element) {
        element = new Element{target, paused, SlotList()};
        _elements.push_back(element);
        _byTarget[target] = element;
    }
    action->retain();
    action->_managed = true;
    action->_fresh = _updating;
    element->slots.push_back(action);
    if (_updating) _needsSweep = true; // the fresh mark is cleared by the sweep
    action->startWithTarget(target);
}

void ActionManager::removeFromElement(Element* element, size_t index, bool callStop) {
    Action* action = element->slots[index];
    if (!action) return;
    if (_updating) {
        element->slots[index] = nullptr;
        _needsSweep = true;
    } else {
        element->slots.erase(index);
    }
    action->_managed = false;
    if (callStop && action->getTarget()) action->stop();
    action->release();
}

void ActionManager::removeElementActions(Element* element, bool callStop) {
    // From the back so erasing outside an update keeps the indices in front valid.
    for (size_t i = element->slots.size(); i-- > 0;) {
        if (i < element->slots.size()) removeFromElement(element, i, callStop);
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->_managed) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (size_t i = 0; i < element->slots.size(); ++i) {
        if (element->slots[i] == action) {
            removeFromElement(element, i, true);
            break;
        }
    }
    _needsSweep = true;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = element->slots.size(); i-- > 0;) {
        if (i >= element->slots.size()) continue;
        Action* action = element->slots[i];
        if (action && action->getTag() == tag) removeFromElement(element, i, true);
    }
    _needsSweep = true;
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    removeElementActions(element, true);
    _needsSweep = true;
}

void ActionManager::dropTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // No stop(): it would call into the dying node. An action someone else still holds must
    // not point at it afterwards, though.
    for (size_t i = 0; i < element->slots.size(); ++i) {
        Action* action = element->slots[i];
        if (!action) continue;
        action->_target = nullptr;
        action->_originalTarget = nullptr;
    }
    removeElementActions(element, false);
    // The node is going away: forget it now so a new node at the same address starts clean.
    _byTarget.erase(target);
    element->target = nullptr;
    _needsSweep = true;
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < _elements.size(); ++i) {
        Element* element = _elements[i];
        if (element->target) removeElementActions(element, true);
    }
    _needsSweep = true;
    if (!_updating) sweep();
    _needsSweep = true;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (size_t i = 0; i < element->slots.size(); ++i) {
        Action* action = element->slots[i];
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    size_t n = 0;
    for (size_t i = 0; i < element->slots.size(); ++i)
        if (element->slots[i]) ++n;
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const Element* element : _elements)
        for (size_t i = 0; i < element->slots.size(); ++i)
            if (element->slots[i]) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::sweep() {
    if (_updating) return;
    _needsSweep = false;
    size_t kept = 0;
    for (size_t i = 0; i < _elements.size(); ++i) {
        Element* element = _elements[i];
        SlotList& slots = element->slots;
        slots.removeNulls();
        for (size_t a = 0; a < slots.size(); ++a)
            slots[a]->_fresh = false;
        if (!element->target || slots.empty()) {
            if (element->target) _byTarget.erase(element->target);
            delete element;
            continue;
        }
        _elements[kept++] = element;
    }
    _elements.resize(kept);
}

void ActionManager::update(float dt) {
    if (_updating) return; // no re-entrant ticks
    _updating = true;
    // Elements appended during the loop hold only fresh actions; they wait for next tick.
    const size_t elementCount = _elements.size();
    for (size_t e = 0; e < elementCount; ++e) {
        Element* element = _elements[e]; // never freed while updating: the sweep waits
        Node* target = element->target;
        if (!target || element->paused) continue;
        // Held for the whole element: an action may remove (and release) its own node.
        target->retain();
        for (size_t i = 0; i < element->slots.size(); ++i) {
            Action* action = element->slots[i];
            if (!action || action->_fresh) continue;
            action->retain();
            bool done;
            if (action->_timed) {
                // The common case: no virtual call, only the action's own update(t).
                auto* timed = static_cast<ActionInterval*>(action);
                timed->ActionInterval::step(dt);
                done = timed->ActionInterval::isDone();
            } else {
                action->step(dt);
                done = action->isDone();
            }
            // Removed during its own step (stopped, or the node cleaned up): nothing more.
            if (done && element->slots[i] == action) {
                element->slots[i] = nullptr;
                _needsSweep = true;
                action->_managed = false;
                action->stop();
                action->release();
            }
            action->release();
            if (!element->target || element->paused) break;
        }
        // Releasing the hold may destroy the node, which drops this element (deferred).
        target->release();
    }
    _updating = false;
    if (_needsSweep) sweep();
}

} // namespace engine

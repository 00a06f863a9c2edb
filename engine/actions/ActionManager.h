#pragma once
// Runs the actions of every node, once per frame after the per-node updates. Holds each
// action (one reference) while it is listed; never owns the target node, which removes
// its actions when it is cleaned up or destroyed. Game thread only.
//
// Rules: an action listed for a paused target (paused, or not running) does not advance;
// a finished action is stopped, removed and released in the step it finishes in; an
// action added during update() first steps in the next tick; the target and the action
// are held during each step, so a step may remove its own node; removing a target's
// actions drops the ones queued in this tick too.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target (startWithTarget) and lists it. An action that is
    // already listed is refused with a log line.
    void addAction(Action* action, Node* target, bool paused);
    // Each removal stops the action (stop()) and releases it.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target); // every action of the target with the tag
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // One action tick; dt is already scaled by the time scale.
    void update(float dt);

private:
    friend class Node;
    // A target's actions in the order run, null once removed during an update. The first
    // two live in the element itself: most nodes run one or two actions at a time, and a
    // tick then reads the element and the actions, nothing in between.
    class SlotList {
    public:
        size_t size() const { return _size; }
        bool empty() const { return _size == 0; }
        Action*& operator[](size_t i) { return i < kInline ? _inline[i] : _spill[i - kInline]; }
        Action* operator[](size_t i) const { return i < kInline ? _inline[i] : _spill[i - kInline]; }
        void push_back(Action* action) {
            if (_size < kInline)
                _inline[_size] = action;
            else
                _spill.push_back(action);
            ++_size;
        }
        void erase(size_t index) { // keeps the order of the rest
            for (size_t i = index; i + 1 < _size; ++i)
                (*this)[i] = (*this)[i + 1];
            pop_back();
        }
        void removeNulls() {
            size_t kept = 0;
            for (size_t i = 0; i < _size; ++i)
                if (Action* action = (*this)[i]) (*this)[kept++] = action;
            while (_size > kept)
                pop_back();
        }

    private:
        static constexpr size_t kInline = 2;
        void pop_back() {
            if (_size > kInline) _spill.pop_back();
            --_size;
        }
        size_t _size = 0;
        Action* _inline[kInline] = {};
        std::vector<Action*> _spill;
    };
    struct Element {
        Node* target; // null once removed during an update
        bool paused;
        SlotList slots;
    };

    // The target is being destroyed: drop its actions without calling back into it.
    void dropTarget(Node* target);
    void removeFromElement(Element* element, size_t index, bool callStop);
    void removeElementActions(Element* element, bool callStop);
    void sweep();
    Element* find(const Node* target) const;

    std::vector<Element*> _elements; // in the order targets first got an action
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    bool _needsSweep = false;
};

} // namespace engine

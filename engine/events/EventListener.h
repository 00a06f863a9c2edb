#pragma once
// The base of every listener. A listener is registered for one node; it hears events only
// while that node is in the running scene, running and not paused, and while the listener
// is enabled and not paused. The dispatcher retains it from addListener to its removal.
#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { Touch, Keyboard, Custom };

    Type getType() const { return _type; }

    // A disabled listener is skipped; it keeps its registration.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Set by the dispatcher's pause/resume calls (and so by the node's pause and exit).
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }
    Node* getNode() const { return _node; } // null while not registered

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    Node* _node = nullptr; // not owned: the node removes its listeners when it goes
    uint64_t _stamp = 0;   // registration order, to skip listeners added during a dispatch
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
};

} // namespace engine

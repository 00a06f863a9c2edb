#pragma once
// Touches, key releases and custom events, delivered at scene-graph priority.
//
// Order: listeners are offered each event in reverse drawing order over the running scene,
// taken from the tree at the moment of dispatch: the top-most drawn node first, children
// drawn above their parent before it, negative-z children after it. The listeners of one
// node come in the order they were added.
//
// A listener hears events only while its node is in the running scene, running and not
// paused, and while it is itself enabled and not paused. Listeners added during a
// dispatch first hear the next event; one removed during a dispatch (by itself, with its
// node, by anyone) is not called afterwards. The dispatcher holds the listener and its
// node while calling them, so a callback may remove both (a handler must not replace its
// own std::function while it runs).
//
// Game thread only. Each began, key or custom event takes its order from the tree once,
// entering only the branches that lead to a listener of that kind, into reused scratch
// storage; moved, ended and cancelled go straight to the touch's claimers.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace engine {

class Node;
class Scene;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener until it is removed. A null listener or node, or a listener
    // registered already, is refused with a log line.
    void addListener(EventListener* listener, Node* node);
    // Unknown listeners are ignored.
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node, bool recursive = false);
    // Recursive: the node and every descendant. Resuming lifts only the listener's own pause;
    // a paused or not-running node still keeps its listeners quiet.
    void pauseListenersForNode(Node* node, bool recursive = false);
    void resumeListenersForNode(Node* node, bool recursive = false);

    // Synchronous: every active listener of that name runs, in dispatch order, before this
    // returns. A listener may dispatch another event, which completes first.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input, as GLView's injection calls deliver it: view points (y down), touch ids as
    // the host numbers fingers. A began for an id still down cancels the earlier touch.
    void dispatchTouchBegan(int id, const Vec2& viewPoint);
    void dispatchTouchMoved(int id, const Vec2& viewPoint);
    void dispatchTouchEnded(int id, const Vec2& viewPoint);
    void dispatchTouchCancelled(int id, const Vec2& viewPoint);
    void dispatchKeyReleased(KeyCode key);

    // Tests and statistics.
    size_t getListenerCount() const { return _listenerCount; }
    size_t getListenerCountForNode(const Node* node) const;
    bool hasTouch(int id) const { return findTouch(id) != nullptr; }

private:
    struct Claim {
        RefPtr<EventListener> listener;
        bool dropped = false; // removed, paused or off the scene since it claimed
    };
    struct TrackedTouch {
        RefPtr<Touch> touch;
        std::vector<Claim> claims; // began order; entries are only marked, never erased
    };
    enum class TouchPhase { Moved, Ended, Cancelled };
    class DispatchScope;

    // Fills `out` in drawing order with the listeners of `type` (and name) in the scene.
    void collect(Scene* scene, EventListener::Type type, const std::string* name,
                 std::vector<EventListener*>& out);
    void collectFrom(Node* node, EventListener::Type type, const std::string* name,
                     std::vector<EventListener*>& out) const;
    static bool matches(const EventListener* listener, EventListener::Type type, const std::string* name);
    bool isActive(const EventListener* listener, const Scene* runningScene) const;
    void unregister(EventListener* listener);
    void dropClaims(const EventListener* listener);
    TrackedTouch* findTouch(int id) const;
    void deliverTouch(int id, const Vec2& viewPoint, TouchPhase phase);
    void ensureHooks();
    void dropTouches();

    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode; // each retained once
    size_t _listenerCount = 0;
    size_t _touchListeners = 0;
    size_t _keyboardListeners = 0;
    std::unordered_map<std::string, size_t> _customListeners; // by event name
    uint64_t _nextStamp = 1;

    // One scratch list per nesting level of dispatch; reused, never shrunk.
    std::vector<std::unique_ptr<std::vector<EventListener*>>> _scratch;
    int _depth = 0;
    // Listeners removed while a dispatch runs are released once the outermost one ends,
    // so every scratch entry stays valid.
    std::vector<EventListener*> _pendingRelease;
    // Ancestors of the nodes that hear the event being collected, sorted: the walk enters
    // only these, so a big tree with a few listening layers costs little.
    std::vector<const Node*> _routes;

    std::vector<std::shared_ptr<TrackedTouch>> _touches;
    bool _hooksRegistered = false;
};

} // namespace engine

/*
 * Keeps listeners under the node they belong to and turns input and named events into direct calls
 * on them. A touch began, a key release or a custom event opens a DispatchScope, collects
 * candidates from the scene tree and calls them from the back of the list, checking each again
 * just before its call. A claimed touch is kept in _touches, and its later phases go through
 * deliverTouch to the claimers without another walk. Handlers may change registrations or dispatch
 * again meanwhile, which is why there are registration stamps, a nesting depth, delayed releases
 * and claim marks.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/Event.h"
#include "engine/events/KeyboardListener.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// One level of dispatch: hands out that level's scratch list and, when the outermost
// level ends, releases the listeners removed meanwhile.
class EventDispatcher::DispatchScope {
public:
    explicit DispatchScope(EventDispatcher& dispatcher) : _dispatcher(dispatcher) {
        auto& scratch = dispatcher._scratch;
        // Levels are created on demand and kept. Each list sits behind its own pointer, so when a
        // nested dispatch grows _scratch the outer level's _list stays valid.
        if (static_cast<size_t>(dispatcher._depth) == scratch.size())
            scratch.push_back(std::make_unique<std::vector<EventListener*>>());
        _list = scratch[static_cast<size_t>(dispatcher._depth)].get();
        _list->clear();
        ++dispatcher._depth;
        // Stamps count up, so with _nextStamp at 8 a listener stamped 5 may be called, while one
        // removed and added again by a handler gets 8 and counts as late.
        _firstLateStamp = dispatcher._nextStamp;
    }
    ~DispatchScope() {
        _list->clear();
        if (--_dispatcher._depth > 0) return;
        // Releasing may destroy nodes whose destructors remove more listeners (released at
        // once now that no dispatch runs); take the list first.
        while (!_dispatcher._pendingRelease.empty()) {
            std::vector<EventListener*> release;
            release.swap(_dispatcher._pendingRelease);
            for (EventListener* listener : release)
                listener->release();
        }
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

    std::vector<EventListener*>& list() { return *_list; }
    // Registered (again) after the walk: hears the next event, not this one.
    bool isLate(const EventListener* listener) const { return listener->_stamp >= _firstLateStamp; }

private:
    EventDispatcher& _dispatcher;
    std::vector<EventListener*>* _list;
    uint64_t _firstLateStamp;
};

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Claims hold references of their own; they go first, then the one reference that each
    // registration took.
    _touches.clear();
    for (auto& entry : _byNode) {
        for (EventListener* listener : entry.second) {
            listener->_registered = false;
            listener->_node = nullptr;
            listener->release();
        }
    }
    _byNode.clear();
    for (EventListener* listener : _pendingRelease)
        listener->release();
    _pendingRelease.clear();
}

void EventDispatcher::ensureHooks() {
    if (_hooksRegistered) return;
    _hooksRegistered = true;
    // A fresh director forgets the fingers that were down; listeners go with their nodes.
    Director::getInstance()->addCacheHooks("events", nullptr, [this] { dropTouches(); });
}

void EventDispatcher::dropTouches() {
    // No cancel is sent to the claimers. A deliverTouch in progress holds its own shared pointer
    // to the touch and is not cut off.
    _touches.clear();
}

// --- Registration --------------------------------------------------------------------------

void EventDispatcher::addListener(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: addListener without %s refused", listener ? "a node" : "a listener");
        return;
    }
    // A listener has a single _node and a single reference from here, so it must be removed before
    // it can be added to another node.
    if (listener->_registered) {
        log("EventDispatcher: listener registered twice refused");
        return;
    }
    ensureHooks();
    listener->retain();
    listener->_registered = true;
    listener->_node = node;
    listener->_paused = false;
    // Each registration takes a fresh stamp, also for a listener that was registered before;
    // DispatchScope::isLate depends on it.
    listener->_stamp = _nextStamp++;
    _byNode[node].push_back(listener);
    ++_listenerCount;
    // These counts let a dispatch return before walking the tree. unregister must undo exactly
    // what is added here.
    switch (listener->_type) {
    case EventListener::Type::Touch:
        ++_touchListeners;
        break;
    case EventListener::Type::Keyboard:
        ++_keyboardListeners;
        break;
    case EventListener::Type::Custom:
        ++_customListeners[static_cast<CustomEventListener*>(listener)->getEventName()];
        break;
    }
}

void EventDispatcher::dropClaims(const EventListener* listener) {
    // Only marks, since deliverTouch may be stepping through the same claims by index. One
    // listener can hold claims on several touches, so all are searched.
    for (const auto& tracked : _touches)
        for (Claim& claim : tracked->claims)
            if (claim.listener.get() == listener) claim.dropped = true;
}

void EventDispatcher::unregister(EventListener* listener) {
    if (!_touches.empty()) dropClaims(listener);
    auto it = _byNode.find(listener->_node);
    if (it != _byNode.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
        // Empty lists go at once: collect dereferences the node keys, and the early returns
        // elsewhere test _byNode.empty().
        if (list.empty()) _byNode.erase(it);
    }
    listener->_registered = false;
    listener->_node = nullptr;
    --_listenerCount;
    switch (listener->_type) {
    case EventListener::Type::Touch:
        --_touchListeners;
        break;
    case EventListener::Type::Keyboard:
        --_keyboardListeners;
        break;
    case EventListener::Type::Custom: {
        auto count = _customListeners.find(static_cast<CustomEventListener*>(listener)->getEventName());
        if (count != _customListeners.end() && --count->second == 0) _customListeners.erase(count);
        break;
    }
    }
    // Last step, because the release may destroy the listener. Inside a dispatch the raw pointer
    // may still sit in a scratch list, so the reference is handed to _pendingRelease instead.
    if (_depth > 0)
        _pendingRelease.push_back(listener);
    else
        listener->release();
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    unregister(listener);
}

void EventDispatcher::removeListenersForNode(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // unregister edits the node's list; work from a copy (rare: node clean-up).
        std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners)
            if (listener->_registered) unregister(listener);
    }
    if (!recursive || _byNode.empty()) return;
    Vector<Node*> children = node->getChildren(); // a removal may edit the tree
    for (Node* child : children)
        removeListenersForNode(child, true);
}

void EventDispatcher::pauseListenersForNode(Node* node, bool recursive) {
    if (!node || _byNode.empty()) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        for (EventListener* listener : it->second) {
            listener->_paused = true;
            // A paused claimer hears nothing more of its touches, even once resumed.
            if (!_touches.empty()) dropClaims(listener);
        }
    }
    // The children can be walked directly here, without the copy that removal takes, as pausing
    // calls no handler and releases nothing.
    if (recursive)
        for (Node* child : node->getChildren())
            pauseListenersForNode(child, true);
}

void EventDispatcher::resumeListenersForNode(Node* node, bool recursive) {
    if (!node || _byNode.empty()) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end())
        for (EventListener* listener : it->second)
            listener->_paused = false;
    if (recursive)
        for (Node* child : node->getChildren())
            resumeListenersForNode(child, true);
}

size_t EventDispatcher::getListenerCountForNode(const Node* node) const {
    auto it = _byNode.find(node);
    return it == _byNode.end() ? 0 : it->second.size();
}

// --- Order and activity --------------------------------------------------------------------

bool EventDispatcher::matches(const EventListener* listener, EventListener::Type type,
                              const std::string* name) {
    if (listener->_type != type) return false;
    // A name may be passed only together with Type::Custom, because the cast relies on it.
    return !name || static_cast<const CustomEventListener*>(listener)->getEventName() == *name;
}

void EventDispatcher::collect(Scene* scene, EventListener::Type type, const std::string* name,
                              std::vector<EventListener*>& out) {
    // Mark the way down to every node in this scene with a matching listener. The sorted
    // scratch vector keeps its storage, so a steady dispatch allocates nothing.
    _routes.clear();
    // Keys are raw node pointers, followed upwards here, so a node's listeners must be removed
    // before the node dies.
    for (const auto& entry : _byNode) {
        const auto& listeners = entry.second;
        if (std::none_of(listeners.begin(), listeners.end(),
                         [&](const EventListener* l) { return matches(l, type, name); }))
            continue;
        // Climb to the root: a node in another scene or in a detached branch ends at a different
        // top and marks nothing.
        const Node* top = entry.first;
        while (top->getParent())
            top = top->getParent();
        if (top != scene) continue;
        // Only ancestors are marked. With A in the scene, B in A and a listener on B, the routes
        // are A and the scene; B's own listeners are still read when A's children are visited, but
        // B's children are not.
        for (const Node* n = entry.first->getParent(); n; n = n->getParent())
            _routes.push_back(n);
    }
    // Sorted for the binary search in collectFrom; nodes that share ancestors produce duplicates,
    // removed here. One _routes serves every nesting level because no handler runs during
    // collection.
    std::sort(_routes.begin(), _routes.end());
    _routes.erase(std::unique(_routes.begin(), _routes.end()), _routes.end());
    collectFrom(scene, type, name, out);
}

void EventDispatcher::collectFrom(Node* node, EventListener::Type type, const std::string* name,
                                  std::vector<EventListener*>& out) const {
    const bool enter = std::binary_search(_routes.begin(), _routes.end(), static_cast<const Node*>(node));
    const std::vector<Node*>* children = enter ? &node->getChildren().data() : nullptr;
    size_t i = 0;
    // Needs the children in ascending z order. With children at -1, 0 and 2 the output is -1, the
    // node, 0, 2, and reading from the end offers the event to 2, 0, the node, then -1.
    if (children)
        for (; i < children->size() && (*children)[i]->getLocalZOrder() < 0; ++i)
            collectFrom((*children)[i], type, name, out);
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // Pushed backwards: the list is read from its end, so one node's listeners come
        // in the order they were added.
        const auto& own = it->second;
        for (auto l = own.rbegin(); l != own.rend(); ++l)
            if (matches(*l, type, name)) out.push_back(*l);
    }
    if (children)
        for (; i < children->size(); ++i)
            collectFrom((*children)[i], type, name, out);
}

// Asked right before each call, because an earlier handler may have removed or paused the listener
// or moved its node.
bool EventDispatcher::isActive(const EventListener* listener, const Scene* runningScene) const {
    if (!listener->_registered || !listener->_enabled || listener->_paused) return false;
    Node* node = listener->_node;
    return node && runningScene && node->isRunning() && !node->isPaused() && node->getScene() == runningScene;
}

// --- Custom events and keys ----------------------------------------------------------------

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The count covers listeners anywhere, even paused or off the scene, so passing this check
    // does not mean that somebody will be called.
    if (_customListeners.find(eventName) == _customListeners.end()) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    // Declared before the scope and so destroyed after it: the scene is still held while the scope
    // releases removed listeners.
    RefPtr<Scene> holdScene(scene);
    DispatchScope scope(*this);
    auto& list = scope.list();
    collect(scene, EventListener::Type::Custom, &eventName, list);
    CustomEvent event(eventName, userData);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* listener = static_cast<CustomEventListener*>(*it);
        // The running scene is read again for every listener: once a handler has changed it, the
        // rest of the old scene's list fails this test.
        if (scope.isLate(listener) || !isActive(listener, Director::getInstance()->getRunningScene()))
            continue;
        if (!listener->getCallback()) continue;
        RefPtr<EventListener> holdListener(listener);
        RefPtr<Node> holdNode(listener->_node);
        listener->getCallback()(&event);
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    if (_keyboardListeners == 0) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    RefPtr<Scene> holdScene(scene);
    DispatchScope scope(*this);
    auto& list = scope.list();
    collect(scene, EventListener::Type::Keyboard, nullptr, list);
    Event event(Event::Type::Keyboard);
    // No return value is read from the handlers, so a listener cannot keep the key from those
    // after it.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* listener = static_cast<KeyboardListener*>(*it);
        if (scope.isLate(listener) || !isActive(listener, Director::getInstance()->getRunningScene()))
            continue;
        if (!listener->onKeyReleased) continue;
        RefPtr<EventListener> holdListener(listener);
        RefPtr<Node> holdNode(listener->_node);
        listener->onKeyReleased(key, &event);
    }
}

// --- Touches -------------------------------------------------------------------------------

namespace {
bool isFinitePoint(const Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
float windowHeight() {
    return Director::getInstance()->getWindowSize().height;
}
} // namespace

EventDispatcher::TrackedTouch* EventDispatcher::findTouch(int id) const {
    for (const auto& tracked : _touches)
        if (tracked->touch->getId() == id) return tracked.get();
    return nullptr;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& viewPoint) {
    if (!isFinitePoint(viewPoint)) {
        log("EventDispatcher: touch %d began at a non-finite point, ignored", id);
        return;
    }
    // The host lost the end of the earlier touch with this id: its claimers hear a cancel.
    if (TrackedTouch* stale = findTouch(id))
        deliverTouch(id, stale->touch->getLocationInView(), TouchPhase::Cancelled);

    // This check comes after the cancel above, so an old touch is ended even when there is no
    // scene or no touch listener for the new one.
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || _touchListeners == 0) return;
    ensureHooks();
    auto tracked = std::make_shared<TrackedTouch>();
    tracked->touch = Touch::create(id, viewPoint, windowHeight());
    if (!tracked->touch) return;
    RefPtr<Scene> holdScene(scene);
    {
        DispatchScope scope(*this);
        auto& list = scope.list();
        collect(scene, EventListener::Type::Touch, nullptr, list);
        Event event(Event::Type::Touch);
        Touch* touch = tracked->touch.get();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            auto* listener = static_cast<TouchListener*>(*it);
            if (scope.isLate(listener) || !isActive(listener, Director::getInstance()->getRunningScene()))
                continue;
            if (!listener->onTouchBegan) continue;
            RefPtr<EventListener> holdListener(listener);
            RefPtr<Node> holdNode(listener->_node);
            // A false return means no claim, and the swallow flag is then not consulted. If A
            // claims without swallowing, B declines and C claims and swallows, the claims are A
            // and C, and a D behind them is not asked.
            if (!listener->onTouchBegan(touch, &event)) continue;
            // A claimer that removed itself in began hears nothing more, but its claim
            // still swallows.
            if (listener->_registered) tracked->claims.push_back({RefPtr<EventListener>(listener), false});
            if (listener->isSwallowTouches()) break;
        }
    }
    if (tracked->claims.empty()) return;
    // A began for the same id injected from inside a handler: the outer one wins.
    if (findTouch(id)) return;
    _touches.push_back(std::move(tracked));
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& viewPoint) {
    deliverTouch(id, viewPoint, TouchPhase::Moved);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& viewPoint) {
    deliverTouch(id, viewPoint, TouchPhase::Ended);
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& viewPoint) {
    deliverTouch(id, viewPoint, TouchPhase::Cancelled);
}

void EventDispatcher::deliverTouch(int id, const Vec2& viewPoint, TouchPhase phase) {
    if (!isFinitePoint(viewPoint)) {
        log("EventDispatcher: touch %d at a non-finite point ignored", id);
        return;
    }
    auto found = std::find_if(_touches.begin(), _touches.end(), [id](const std::shared_ptr<TrackedTouch>& t) {
        return t->touch->getId() == id;
    });
    if (found == _touches.end()) return; // nobody claimed it
    // A shared copy, so the claims survive when a handler ends this same touch or dropTouches
    // empties the list during the loop.
    std::shared_ptr<TrackedTouch> tracked = *found;
    // The claim ends with ended or cancelled: gone before any handler runs, so a handler
    // may start a new touch with the same id.
    if (phase != TouchPhase::Moved) _touches.erase(found);
    Touch* touch = tracked->touch.get();
    // Updated before the loop, so the claimers all see the new position through the one Touch they
    // share.
    touch->moveTo(viewPoint, windowHeight());

    Event event(Event::Type::Touch);
    // By index: a handler may pause or remove later claimers, which only marks them.
    for (size_t i = 0; i < tracked->claims.size(); ++i) {
        Claim& claim = tracked->claims[i];
        if (claim.dropped) continue;
        auto* listener = static_cast<TouchListener*>(claim.listener.get());
        // For ended and cancelled the touch has already left _touches, where dropClaims can no
        // longer mark it; this check skips claimers that an earlier handler removed or paused.
        // During a move, dropping is permanent: a claimer whose node is paused when a move arrives
        // misses the rest of the touch, even after the node resumes.
        if (!isActive(listener, Director::getInstance()->getRunningScene())) {
            claim.dropped = true;
            continue;
        }
        const auto& member = phase == TouchPhase::Moved   ? listener->onTouchMoved
                             : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                          : listener->onTouchCancelled;
        // A missing handler skips this phase only; the claim stays.
        if (!member) continue;
        RefPtr<EventListener> holdListener(listener);
        RefPtr<Node> holdNode(listener->_node);
        member(touch, &event);
    }
}

} // namespace engine

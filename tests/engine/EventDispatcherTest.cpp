/*
 * Sends injected keys, touches and custom events through the engine's event dispatcher and checks
 * which listeners hear them and in what order. Each test starts with a fresh running scene; helper
 * functions attach listeners to nodes, and these append a short text to one shared list, heard,
 * which the tests compare as a whole. Keys and touches enter through the view, custom events
 * straight through the dispatcher, and results are read right after the call, so delivery has to
 * be synchronous. Nothing empties heard within a test except the test itself.
 */
#include <functional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/KeyboardListener.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class EventDispatcherTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = Scene::create();
        _scene->setName("scene");
        Director::getInstance()->runWithScene(_scene);
    }

    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    Scene* scene() { return _scene; }

    // Returns a plain pointer; the parent holds the node. Siblings with equal z are drawn in the
    // order added, so of two nodes added with the default z the later one lies on top and hears
    // events first.
    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* node = Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }

    // Records "<node name>" for each key release it hears.
    KeyboardListener* listenKeys(Node* node) {
        auto* listener = KeyboardListener::create();
        // Reads the name when the key arrives, not when the listener is made, so the node has to
        // be alive at that point. The touch and custom helpers copy the name instead.
        listener->onKeyReleased = [this, node](KeyCode, Event*) { heard.push_back(node->getName()); };
        dispatcher()->addListener(listener, node);
        return listener;
    }

    // Records "<name>:began" etc.; claims per `claim`, swallows per `swallow`.
    TouchListener* listenTouches(Node* node, bool claim, bool swallow) {
        auto* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        const std::string name = node->getName();
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + ":cancelled"); };
        dispatcher()->addListener(listener, node);
        return listener;
    }

    CustomEventListener* listenCustom(Node* node, const std::string& eventName,
                                      std::function<void(CustomEvent*)> extra = {}) {
        const std::string name = node->getName();
        auto* listener = CustomEventListener::create(eventName, [this, name, extra](CustomEvent* event) {
            // The name goes in before extra runs, so whatever extra dispatches or records comes
            // after it in heard.
            heard.push_back(name);
            if (extra) extra(event);
        });
        dispatcher()->addListener(listener, node);
        return listener;
    }

    void tap(int id = 0, Vec2 at = {10, 10}) {
        view()->injectTouchBegan(id, at);
        view()->injectTouchEnded(id, at);
    }

    std::vector<std::string> heard;

private:
    // Not owned: the Director, which runs the scene, keeps it alive. That is why tests can drain
    // the autorelease pool and go on using this pointer.
    Scene* _scene = nullptr;
};

using Names = std::vector<std::string>;

// --- Order -----------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, KeysFollowReverseDrawingOrderTakenAtDispatchTime) {
    // Drawing order: below (z -1), the scene, a's negative child, a, a's child, b.
    Node* a = addNode(scene(), "a");
    Node* b = addNode(scene(), "b");
    Node* below = addNode(scene(), "below", -1);
    Node* aUnder = addNode(a, "aUnder", -1);
    Node* aOver = addNode(a, "aOver", 1);
    // Listeners are added in an order that matches none of the expected ones, so only the tree can
    // explain the result.
    for (Node* node : {static_cast<Node*>(scene()), a, b, below, aUnder, aOver})
        listenKeys(node);

    struct Case {
        const char* what;
        std::function<void()> change;
        Names expected;
    };
    const Case cases[] = {
        {"as built", [] {}, {"b", "aOver", "a", "aUnder", "scene", "below"}},
        {"b sinks below everything",
         [b] { b->setLocalZOrder(-2); },
         {"aOver", "a", "aUnder", "scene", "below", "b"}},
        {"below rises above a but keeps arrival after it",
         [below] { below->setLocalZOrder(0); },
         {"below", "aOver", "a", "aUnder", "scene", "b"}},
        {"a's child moves under it",
         [aOver] { aOver->setLocalZOrder(-5); },
         {"below", "a", "aUnder", "aOver", "scene", "b"}},
    };
    // The changes add up: each case starts from the tree the one before it left. In the third, for
    // example, b still has z -2 and is drawn first, so it hears the key last.
    for (const Case& c : cases) {
        c.change();
        heard.clear();
        view()->injectKeyReleased(KeyCode::Back);
        EXPECT_EQ(heard, c.expected) << c.what;
    }
}

TEST_F(EventDispatcherTest, ListenersDeepUnderQuietNodesKeepTheirPlace) {
    // Only the leaves listen; the groups between them and the scene do not.
    Node* front = addNode(scene(), "frontGroup", 1);
    Node* back = addNode(scene(), "backGroup", -1);
    Node* middle = addNode(scene(), "middle");
    Node* frontInner = addNode(front, "frontInner", -3);
    listenKeys(addNode(addNode(frontInner, "quiet"), "frontDeep"));
    listenKeys(addNode(front, "frontLeaf"));
    listenKeys(addNode(addNode(back, "quiet"), "backDeep"));
    listenKeys(middle);
    // i % 3 - 1 cycles through -1, 0 and 1, so the fillers lie both under and over middle without
    // changing the order of the listeners.
    for (int i = 0; i < 50; ++i)
        addNode(middle, "filler", i % 3 - 1); // nobody listens here
    // Drawing takes backGroup's subtree, the scene, middle, then front's subtree, where frontInner
    // with z -3 comes before front itself and frontLeaf after it. Read backwards, the listeners
    // are frontLeaf, frontDeep, middle, backDeep.
    view()->injectKeyReleased(KeyCode::Back);
    EXPECT_EQ(heard, (Names{"frontLeaf", "frontDeep", "middle", "backDeep"}));
    heard.clear();
    front->setLocalZOrder(-2); // now drawn first of all
    view()->injectKeyReleased(KeyCode::Back);
    EXPECT_EQ(heard, (Names{"middle", "backDeep", "frontLeaf", "frontDeep"}));
}

TEST_F(EventDispatcherTest, ListenersOfOneNodeComeInTheOrderAdded) {
    Node* node = addNode(scene(), "n");
    // Within one node the order is that of adding, not its reverse as between siblings of equal z.
    for (const char* tag : {"first", "second", "third"}) {
        auto* listener = KeyboardListener::create();
        listener->onKeyReleased = [this, tag](KeyCode key, Event*) {
            EXPECT_EQ(key, KeyCode::Back);
            heard.push_back(tag);
        };
        dispatcher()->addListener(listener, node);
    }
    view()->injectKeyReleased(KeyCode::Back);
    EXPECT_EQ(heard, (Names{"first", "second", "third"}));
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

// --- Claims and swallowing -------------------------------------------------------------------

TEST_F(EventDispatcherTest, BeganIsOfferedDownwardUntilASwallowingClaim) {
    struct Case {
        bool topClaims, topSwallows;
        Names expected;
    };
    // top is added last and is asked first. A claim that swallows keeps bottom from being asked,
    // and bottom then gets no ended either. In the last case swallowing is on but the touch is
    // refused, so it goes on to bottom.
    const Case cases[] = {
        {true, true, {"top:began", "top:ended"}},
        {true, false, {"top:began", "bottom:began", "top:ended", "bottom:ended"}},
        {false, true, {"top:began", "bottom:began", "bottom:ended"}},
    };
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        Node* bottom = addNode(scene(), "bottom");
        Node* top = addNode(scene(), "top");
        listenTouches(bottom, true, true);
        listenTouches(top, c.topClaims, c.topSwallows);
        heard.clear();
        tap();
        EXPECT_EQ(heard, c.expected) << "claims " << c.topClaims << " swallows " << c.topSwallows;
        // The id is forgotten once the touch has ended, whoever claimed it.
        EXPECT_FALSE(dispatcher()->hasTouch(0));
    }
}

TEST_F(EventDispatcherTest, MovedEndedAndCancelledGoOnlyToClaimersPerTouchId) {
    Node* bottom = addNode(scene(), "bottom");
    Node* middle = addNode(scene(), "middle");
    Node* top = addNode(scene(), "top");
    listenTouches(bottom, true, false);
    listenTouches(middle, false, false);
    auto* topListener = listenTouches(top, true, false);

    view()->injectTouchBegan(1, {5, 5});
    // A second finger that only the bottom claims: the top refuses it from now on.
    topListener->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("top:began");
        return false;
    };
    // Claims are kept per touch id. Replacing the callback changes who claims touch 2, while top
    // goes on hearing touch 1, which it claimed earlier.
    view()->injectTouchBegan(2, {6, 6});
    view()->injectTouchMoved(1, {7, 7});
    view()->injectTouchCancelled(2, {6, 6});
    view()->injectTouchEnded(1, {8, 8});
    view()->injectTouchMoved(1, {9, 9}); // over: nobody hears it

    EXPECT_EQ(heard, (Names{"top:began", "middle:began", "bottom:began", // touch 1
                            "top:began", "middle:began", "bottom:began", // touch 2
                            "top:moved", "bottom:moved",                 // touch 1
                            "bottom:cancelled",                          // touch 2
                            "top:ended", "bottom:ended"}));              // touch 1
}

TEST_F(EventDispatcherTest, TouchLocationsAreYUpAndAHeldTouchOutlivesItsEnd) {
    Node* node = addNode(scene(), "n");
    RefPtr<Touch> held;
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch* touch, Event* event) {
        EXPECT_EQ(event->getType(), Event::Type::Touch);
        held = touch;
        return true;
    };
    dispatcher()->addListener(listener, node);

    view()->injectTouchBegan(3, {100, 700});
    view()->injectTouchMoved(3, {120, 690});
    view()->injectTouchEnded(3, {130, 600});
    // Drops the references the pool still has, leaving held to keep the touch alive.
    Director::getInstance()->drainAutoreleasePool();

    ASSERT_TRUE(held);
    EXPECT_EQ(held->getId(), 3);
    EXPECT_EQ(held->getLocationInView(), Vec2(130, 600));
    // The view counts y downward and locations count it upward, from a height of 768: 768 - 600 =
    // 168. The point before was 768 - 690 = 78, so the delta in y is 168 - 78 = +90 although the
    // view's y got smaller.
    EXPECT_EQ(held->getLocation(), Vec2(130, 168));
    EXPECT_EQ(held->getPreviousLocation(), Vec2(120, 78));
    EXPECT_EQ(held->getStartLocation(), Vec2(100, 68));
    EXPECT_EQ(held->getDelta(), Vec2(10, 90));
}

TEST_F(EventDispatcherTest, BeganForAnIdStillDownCancelsTheEarlierTouch) {
    listenTouches(addNode(scene(), "n"), true, true);
    view()->injectTouchBegan(0, {1, 1});
    view()->injectTouchBegan(0, {2, 2});
    view()->injectTouchEnded(0, {2, 2});
    // The second began closes the earlier touch with a cancel before it is delivered itself, so a
    // listener never has two open touches with one id. The single ended belongs to the second
    // touch.
    EXPECT_EQ(heard, (Names{"n:began", "n:cancelled", "n:began", "n:ended"}));
}

TEST_F(EventDispatcherTest, AClaimerPausedOrRemovedMidTouchHearsNothingMore) {
    struct Case {
        const char* what;
        std::function<void(Node*, TouchListener*)> change;
    };
    const Case cases[] = {
        {"node paused", [](Node* n, TouchListener*) { n->pause(); }},
        {"listeners paused", [this](Node* n, TouchListener*) { dispatcher()->pauseListenersForNode(n); }},
        {"listener removed", [this](Node*, TouchListener* l) { dispatcher()->removeListener(l); }},
        {"node removed", [](Node* n, TouchListener*) { n->removeFromParent(); }},
        {"node taken off without clean-up", [](Node* n, TouchListener*) { n->removeFromParent(false); }},
    };
    for (const Case& c : cases) {
        // other is added first and lies under n. Both claim without swallowing, so other shows
        // that the touch itself goes on after n has dropped out.
        Node* other = addNode(scene(), "other");
        Node* node = addNode(scene(), "n");
        auto* listener = listenTouches(node, true, false);
        listenTouches(other, true, false);
        heard.clear();
        view()->injectTouchBegan(0, {1, 1});
        c.change(node, listener);
        // Resuming after the change must not bring the claim back.
        if (node->getParent()) {
            // Undoes either kind of pause, of the node or of its listeners. The claim has to be
            // lost for good; otherwise the resumed listener would get moved and ended after a gap.
            node->resume();
            dispatcher()->resumeListenersForNode(node);
        }
        view()->injectTouchMoved(0, {2, 2});
        view()->injectTouchEnded(0, {2, 2});
        EXPECT_EQ(heard, (Names{"n:began", "other:began", "other:moved", "other:ended"})) << c.what;
        scene()->removeAllChildren();
    }
}

// --- Activity --------------------------------------------------------------------------------

TEST_F(EventDispatcherTest, OnlyActiveListenersHearAnything) {
    using Listeners = std::vector<EventListener*>;
    // silence and restore are a pair: restore has to undo what silence did, since the same
    // listeners are expected to hear again without being added anew.
    struct Case {
        const char* what;
        std::function<void(Node* parent, Node* node, const Listeners&)> silence;
        std::function<void(Node* parent, Node* node, const Listeners&)> restore;
    };
    const Case cases[] = {
        {"node paused", [](Node*, Node* n, const Listeners&) { n->pause(); },
         [](Node*, Node* n, const Listeners&) { n->resume(); }},
        {"ancestor's listeners paused recursively",
         [this](Node* p, Node*, const Listeners&) { dispatcher()->pauseListenersForNode(p, true); },
         [this](Node* p, Node*, const Listeners&) { dispatcher()->resumeListenersForNode(p, true); }},
        {"listeners disabled",
         [](Node*, Node*, const Listeners& ls) {
             for (auto* l : ls)
                 l->setEnabled(false);
         },
         [](Node*, Node*, const Listeners& ls) {
             for (auto* l : ls)
                 l->setEnabled(true);
         }},
        {"off the scene, kept", [](Node* p, Node*, const Listeners&) { p->removeFromParent(false); },
         [this](Node* p, Node*, const Listeners&) { scene()->addChild(p); }},
    };
    for (const Case& c : cases) {
        Node* parent = addNode(scene(), "parent");
        // One case takes parent off the scene, which drops the scene's reference; this one keeps
        // it alive until it is added back.
        RefPtr<Node> holdParent(parent);
        Node* node = addNode(parent, "n");
        const Listeners listeners = {listenKeys(node), listenTouches(node, true, true),
                                     listenCustom(node, "ping")};
        heard.clear();
        c.silence(parent, node, listeners);
        view()->injectKeyReleased(KeyCode::Back);
        tap();
        dispatcher()->dispatchCustomEvent("ping");
        EXPECT_TRUE(heard.empty()) << c.what;
        c.restore(parent, node, listeners);
        view()->injectKeyReleased(KeyCode::Back);
        tap();
        dispatcher()->dispatchCustomEvent("ping");
        EXPECT_EQ(heard, (Names{"n", "n:began", "n:ended", "n"})) << c.what << " restored";
        scene()->removeAllChildren();
    }
}

TEST_F(EventDispatcherTest, InvisibleNodesStillHearEvents) {
    Node* node = addNode(scene(), "n");
    node->setVisible(false);
    listenTouches(node, true, true);
    tap();
    EXPECT_EQ(heard, (Names{"n:began", "n:ended"}));
}

TEST_F(EventDispatcherTest, NodesOutsideTheRunningSceneHearNothing) {
    Scene* other = Scene::create();
    Node* node = addNode(other, "n");
    // These listeners sit in a scene that was never handed to the Director, so both kinds of event
    // pass them by.
    listenKeys(node);
    listenCustom(node, "ping");
    view()->injectKeyReleased(KeyCode::Back);
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventDispatcherTest, ListenersGoWithTheirNodesCleanUpAndDestruction) {
    Node* kept = addNode(scene(), "kept");
    listenKeys(kept);
    listenCustom(kept, "ping");
    Node* removed = addNode(scene(), "removed");
    listenTouches(addNode(removed, "child"), true, true);
    {
        // Leaving the block gives up the RefPtr's reference, but the pool still has one, so the
        // node and its listener last until the drain below.
        RefPtr<Node> unadded(Node::create());
        listenKeys(unadded.get());
    }
    Director::getInstance()->drainAutoreleasePool(); // the unadded node dies here
    // Two listeners on kept and one on removed's child; the unadded node's has gone with it.
    EXPECT_EQ(dispatcher()->getListenerCount(), 3u);
    removed->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), 2u);
    EXPECT_EQ(dispatcher()->getListenerCountForNode(kept), 2u);
    dispatcher()->removeListenersForNode(scene(), true);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, BadRegistrationsAreRefusedWithALogLine) {
    Node* node = addNode(scene(), "n");
    auto* listener = listenKeys(node);
    dispatcher()->addListener(listener, node);
    dispatcher()->addListener(nullptr, node);
    dispatcher()->addListener(KeyboardListener::create(), nullptr);
    EXPECT_EQ(CustomEventListener::create("", nullptr), nullptr);
    // None of the three further attempts gets in: the same listener again, a null listener and a
    // listener without a node. The key below is heard once, so the first registration still works
    // and is not doubled.
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_TRUE(logContains("registered twice"));
    view()->injectKeyReleased(KeyCode::Back);
    EXPECT_EQ(heard, (Names{"n"}));
    dispatcher()->removeListener(listener);
    dispatcher()->removeListener(listener); // a second removal does nothing
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

// --- Changes during a dispatch ---------------------------------------------------------------

TEST_F(EventDispatcherTest, AListenerRemovedByItselfDuringADispatchIsNeverCalledAgain) {
    Node* node = addNode(scene(), "n");
    Node* lower = addNode(scene(), "lower", -1);
    CustomEventListener* self = nullptr;
    // self is captured by reference because it gets its value only after listenCustom returns; by
    // the time of the dispatch it is set. The removal happens inside the listener's own callback,
    // so the listener must outlive that call.
    self = listenCustom(node, "ping", [&](CustomEvent*) { dispatcher()->removeListener(self); });
    listenCustom(lower, "ping");
    dispatcher()->dispatchCustomEvent("ping");
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, (Names{"n", "lower", "lower"}));
}

TEST_F(EventDispatcherTest, ListenersRemovedDuringADispatchWithTheirNodeAreSkipped) {
    Node* top = addNode(scene(), "top");
    Node* victim = addNode(scene(), "victim", -1);
    Node* bottom = addNode(scene(), "bottom", -2);
    // victim lies between top and bottom, so its turn is still to come when top removes it. It
    // must be skipped although it was registered when the dispatch began, and bottom must still
    // get its turn.
    listenCustom(top, "ping", [&](CustomEvent*) { victim->removeFromParent(); });
    listenCustom(victim, "ping");
    listenCustom(bottom, "ping");
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, (Names{"top", "bottom"}));
}

TEST_F(EventDispatcherTest, ACallbackMayRemoveItsOwnNodeAndKeepUsingIt) {
    Node* node = addNode(scene(), "n");
    node->setTag(42);
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return true; };
    listener->onTouchEnded = [&](Touch*, Event*) {
        node->removeFromParent(); // the scene held the last reference
        // Reads the node after its removal, so the node and this callback's captures have to stay
        // alive until the callback returns.
        heard.push_back(std::to_string(node->getTag()));
    };
    dispatcher()->addListener(listener, node);
    tap();
    EXPECT_EQ(heard, (Names{"42"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ListenersAddedDuringADispatchFirstHearTheNextEvent) {
    Node* node = addNode(scene(), "n");
    bool added = false;
    listenCustom(node, "ping", [&](CustomEvent*) {
        if (added) return;
        added = true;
        listenCustom(addNode(scene(), "late"), "ping"); // above n: would come first
    });
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, (Names{"n"}));
    heard.clear();
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, (Names{"late", "n"}));
}

TEST_F(EventDispatcherTest, AListenerRemovedAndAddedAgainDuringADispatchWaitsForTheNextEvent) {
    Node* top = addNode(scene(), "top");
    Node* node = addNode(scene(), "n", -1);
    CustomEventListener* moved = listenCustom(node, "ping");
    int calls = 0;
    listenCustom(top, "ping", [&](CustomEvent*) {
        if (calls++ > 0) return;
        // Removal may drop the last reference, so hold carries the listener over to the add.
        RefPtr<CustomEventListener> hold(moved);
        dispatcher()->removeListener(moved);
        dispatcher()->addListener(moved, node);
    });
    dispatcher()->dispatchCustomEvent("ping");
    // The listener's turn had not come when it was swapped, and it is registered again by then, so
    // checking registration alone would let it hear this event. The new registration counts from
    // the next event on.
    EXPECT_EQ(heard, (Names{"top"}));
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, (Names{"top", "top", "n"}));
}

TEST_F(EventDispatcherTest, ACustomEventDispatchedFromAHandlerCompletesFirst) {
    Node* top = addNode(scene(), "top");
    Node* bottom = addNode(scene(), "bottom", -1);
    int marker = 7;
    listenCustom(top, "outer", [&](CustomEvent* event) {
        EXPECT_EQ(event->getEventName(), "outer");
        EXPECT_EQ(event->getUserData(), &marker);
        // The nested dispatch runs to its end inside this callback: both inner entries land in
        // heard before "top done", and bottom's turn for the outer event comes last.
        dispatcher()->dispatchCustomEvent("inner");
        heard.push_back("top done");
    });
    listenCustom(bottom, "outer");
    listenCustom(top, "inner");
    listenCustom(bottom, "inner", [&](CustomEvent* event) {
        EXPECT_EQ(event->getEventName(), "inner");
        EXPECT_EQ(event->getUserData(), nullptr);
    });
    dispatcher()->dispatchCustomEvent("outer", &marker);
    EXPECT_EQ(heard, (Names{"top", "top", "bottom", "top done", "bottom"}));
    EXPECT_EQ(marker, 7); // never owned or freed
}

TEST_F(EventDispatcherTest, EventsWithNoSceneOrNoListenersAreDropped) {
    // No listener is registered, so these events have nowhere to go and the calls only have to
    // return normally; the began with a NaN coordinate also leaves a log line.
    dispatcher()->dispatchCustomEvent("nobody");
    view()->injectKeyReleased(KeyCode::Back);
    tap();
    view()->injectTouchMoved(5, {1, 1}); // never began
    view()->injectTouchEnded(5, {1, 1});
    view()->injectTouchBegan(0, {NAN, 1});
    EXPECT_TRUE(logContains("non-finite"));
    EXPECT_TRUE(heard.empty());
}

} // namespace

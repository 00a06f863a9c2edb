/*
 * Exercises the scene node on its own and inside a running scene: child order, entering and
 * leaving the stage, lifetime, transforms and cascading colours. Probe nodes write what happens to
 * them into a journal shared by the test, under names such as "first.exit", and tests read order
 * and counts from it. Probes also offer hooks around entering and leaving, through which the tests
 * change the tree in the middle of the engine's own walks. A step runs one frame, which updates,
 * draws and empties the autorelease pool; several tests drain the pool themselves so that the tree
 * alone decides what stays alive. Transform and colour tests mostly do without a scene and compare
 * with values that can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Probes.h"
#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/actions/ActionManager.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using engine::Color3B;
using engine::Director;
using engine::Mat4;
using engine::Node;
using engine::RefPtr;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using probes::Journal;
using probes::ProbeAction;
using probes::ProbeNode;
using probes::ProbeScene;

namespace {

// Lists the children in stored order, which makes the sorting visible as a list of names.
std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (Node* child : parent->getChildren())
        names.push_back(child->getName());
    return names;
}

// The tag defaults to the invalid one, so a node made this way is not found by tag unless the test
// gives it one.
Node* named(const std::string& name, int tag = engine::kInvalidTag) {
    Node* n = Node::create();
    n->setName(name);
    n->setTag(tag);
    return n;
}

class NodeTest : public EngineTest {
protected:
    // A running scene to hang nodes on.
    Scene* runScene() {
        // The scene is a probe too, so its own entries, such as "scene.draw", turn up in the
        // journal next to those of its nodes.
        Scene* scene = ProbeScene::create("scene", &journal);
        Director::getInstance()->runWithScene(scene);
        return scene;
    }
    // Shared by the probes of a test, which gives events from different nodes one common order.
    Journal journal;
};

} // namespace

TEST_F(NodeTest, ChildrenStaySortedByZThenArrival) {
    RefPtr<Node> parent = Node::create();
    const struct {
        const char* name;
        int z;
    } adds[] = {{"a", 0}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}, {"f", 0}};
    // Sorting by z gives b, e at -1, then a, c, f at 0, then d at 2. Within one z the order of
    // adding is kept.
    for (const auto& add : adds)
        parent->addChild(named(add.name), add.z);
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"b", "e", "a", "c", "f", "d"}));
}

TEST_F(NodeTest, SetLocalZOrderKeepsArrivalAndReAddRestamps) {
    RefPtr<Node> parent = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* c = named("c");
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);

    a->setLocalZOrder(1);
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"b", "c", "a"}));
    // An order based on the latest change would now put a behind b and c.
    a->setLocalZOrder(0); // back among equals at its original arrival
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"a", "b", "c"}));
    b->setLocalZOrder(0); // the same z changes nothing
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"a", "b", "c"}));

    // Holds the node across its removal, so the same object can be added again.
    RefPtr<Node> keep(a);
    a->removeFromParent();
    parent->addChild(a); // a new arrival: now last among equals
    EXPECT_EQ(childNames(parent.get()), (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(NodeTest, GetChildByTagFindsFirstDirectChildOnly) {
    RefPtr<Node> parent = Node::create();
    Node* inner = named("inner");
    parent->addChild(inner, 0, 5);
    // Tag 7 sits on a grandchild, so the search for it below must come back empty: it does not
    // descend.
    inner->addChild(named("deep"), 0, 7);
    parent->addChild(named("late"), 3, 9);
    // Two children share tag 9. The one added later has the lower z and so stands first in the
    // list, which makes it the one found.
    parent->addChild(named("early"), -3, 9);

    EXPECT_EQ(parent->getChildByTag(5), inner);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    ASSERT_NE(parent->getChildByTag(9), nullptr);
    EXPECT_EQ(parent->getChildByTag(9)->getName(), "early");
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
}

TEST_F(NodeTest, AddChildWithOwnZAndTagAndRemovalOfStrangersIsHarmless) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> stranger = Node::create();
    Node* child = named("child", 4);
    child->setLocalZOrder(-2);
    // Without arguments for them, the z and the tag already set on the child are used.
    parent->addChild(child);
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(child->getLocalZOrder(), -2);
    EXPECT_EQ(child->getTag(), 4);

    // None of these four calls has anything to act on, and the one real child must survive them
    // all.
    parent->removeChild(stranger.get());
    parent->removeChildByTag(99);
    parent->removeChild(nullptr);
    parent->addChild(nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    RefPtr<Node> first = Node::create();
    RefPtr<Node> second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // In a debug build googletest runs this call in a separate process that is expected to die; in
    // an optimised build the call simply runs here. The checks after it thus hold in both: the
    // first parent keeps the child and the second gains nothing.
    EXPECT_DEBUG_DEATH(second->addChild(child), "");
    EXPECT_EQ(child->getParent(), first.get());
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST_F(NodeTest, AddingANodeUnderItselfIsRefused) {
    Scene* scene = runScene();
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    scene->addChild(root);
    // Root, child and grandchild stay linked to each other; just the link to the scene is cut.
    // Root then has no parent, so a refusal below must come from the cycle and not from an
    // existing parent.
    scene->removeChild(root, false); // a root again, kept by the autorelease pool
    // Covers the node itself, a direct child and a deeper descendant, so the test for a cycle has
    // to follow the whole chain of parents.
    for (Node* under : {root, child, grandchild}) {
        EXPECT_DEBUG_DEATH(under->addChild(root), "");
        EXPECT_EQ(root->getParent(), nullptr);
    }
    EXPECT_EQ(child->getChildrenCount(), 1u);
    EXPECT_EQ(grandchild->getChildrenCount(), 0u);
    scene->addChild(root);
    // A cycle in the tree would keep a frame's walk going round for ever, so a step that returns
    // is a result in itself.
    step(); // the walks end
    EXPECT_EQ(root->getScene(), scene);
}

TEST_F(NodeTest, VisitDrawsNegativeZThenSelfThenOthersAndSkipsInvisibleSubtrees) {
    Scene* scene = runScene();
    // Its children are added in the order front, back, middle, so the drawing order has to come
    // from z and not from arrival.
    auto* root = ProbeNode::create("root", &journal);
    scene->addChild(root);
    root->addChild(ProbeNode::create("front", &journal), 1);
    root->addChild(ProbeNode::create("back", &journal), -1);
    root->addChild(ProbeNode::create("middle", &journal), 0);
    auto* hidden = ProbeNode::create("hidden", &journal);
    root->addChild(hidden, 2);
    hidden->addChild(ProbeNode::create("hiddenChild", &journal));
    // Just the parent is hidden; its child keeps its own visible flag and must still be left out
    // with the subtree.
    hidden->setVisible(false);

    // Drops the entries from entering the stage, which leaves those of one frame.
    journal.entries.clear();
    step();
    std::vector<std::string> draws;
    // Keeps the entries that end in ".draw". The length is tested first because subtracting 5 from
    // a shorter size would wrap around.
    for (const auto& e : journal.entries)
        if (e.size() > 5 && e.compare(e.size() - 5, 5, ".draw") == 0) draws.push_back(e);
    EXPECT_EQ(draws, (std::vector<std::string>{"scene.draw", "back.draw", "root.draw", "middle.draw",
                                               "front.draw"}));
}

TEST_F(NodeTest, NodeRemovedDuringAWalkOverACopyStaysValidUntilTheCopyGoes) {
    Scene* scene = runScene();
    for (int i = 0; i < 4; ++i)
        scene->addChild(ProbeNode::create("n" + std::to_string(i), &journal), 0, i);
    Director::getInstance()->drainAutoreleasePool(); // only the tree holds them now

    {
        // The copy holds its own references to the nodes, and that is what keeps them valid once
        // the scene lets go.
        engine::Vector<Node*> snapshot = scene->getChildren();
        for (Node* n : snapshot) {
            // The first member removes every sibling; the rest are still touched afterwards.
            if (n->getTag() == 0) scene->removeAllChildren();
            // From the first member on, the scene is already empty, so this reads nodes that the
            // copy alone keeps alive.
            EXPECT_EQ(n->getParent(), nullptr);
            EXPECT_FALSE(n->isRunning());
        }
        // The last node was removed from the tree long ago but must not be destroyed before the
        // copy's scope ends.
        EXPECT_FALSE(journal.has("n3.dtor"));
    }
    EXPECT_TRUE(journal.has("n3.dtor"));
}

TEST_F(NodeTest, EnginesOwnWalksSurviveSiblingsRemovedOrAddedByHandlers) {
    // The scene is not run yet, so its children enter together in the walk started by
    // runWithScene. The extra reference keeps it through the drain below.
    RefPtr<Scene> holdScene(ProbeScene::create("scene", &journal));
    Scene* scene = holdScene.get();
    auto* first = ProbeNode::create("first", &journal);
    auto* second = ProbeNode::create("second", &journal);
    scene->addChild(first);
    scene->addChild(second);
    // Entering the first child removes its later sibling: that one must not enter at all.
    first->afterEnter = [&] { second->removeFromParent(); };
    // With the pool empty, the tree holds the last reference to second. Its removal then destroys
    // it in the middle of the walk, which is the hardest case for that walk.
    Director::getInstance()->drainAutoreleasePool();
    Director::getInstance()->runWithScene(scene);
    EXPECT_EQ(first->enters, 1);
    EXPECT_TRUE(journal.has("second.dtor"));
    EXPECT_FALSE(journal.has("second.enter"));

    // Exiting the first child removes the next one, which exits once, by its removal.
    auto* third = ProbeNode::create("third", &journal);
    // The scene is running by now, so this node enters as it is added and has an exit to come.
    scene->addChild(third);
    first->beforeExit = [&] { third->removeFromParent(); };
    // Gives up the test's own reference; otherwise the scene and its first child would outlive the
    // reset.
    holdScene.reset();
    Director::getInstance()->reset();
    // Two exits would mean that the walk still visited the node after its removal had already made
    // it exit.
    EXPECT_EQ(journal.count("third.exit"), 1u);
    EXPECT_EQ(journal.count("first.exit"), 1u);
    EXPECT_TRUE(journal.has("third.dtor"));
    EXPECT_TRUE(journal.has("first.dtor"));
}

// A node added while its parent is entering could be entered twice, by addChild and by the
// parent's walk over its children, or missed by both. The hooks place one node at each critical
// moment, and each must end with exactly one enter.
TEST_F(NodeTest, NodesAddedInsideOnEnterGetExactlyOneOnEnter) {
    Scene* scene = runScene();
    auto* host = ProbeNode::create("host", &journal);
    auto* before = ProbeNode::create("before", &journal);   // added before the base onEnter
    auto* after = ProbeNode::create("after", &journal);     // added after it
    auto* sibling = ProbeNode::create("sibling", &journal); // added to the running parent
    auto* grandchild = ProbeNode::create("grandchild", &journal);
    // The host is not running at this point, so adding does not enter the child; the host's own
    // walk has to do that.
    host->beforeEnter = [&] { host->addChild(before); };
    host->afterEnter = [&] {
        host->addChild(after);
        scene->addChild(sibling);
    };
    // Goes one level deeper: the node entered by that walk adds a child of its own during it.
    before->afterEnter = [&] { before->addChild(grandchild); };

    scene->addChild(host);
    for (auto* p : {host, before, after, sibling, grandchild}) {
        EXPECT_EQ(p->enters, 1) << p->label;
        EXPECT_TRUE(p->isRunning()) << p->label;
    }
}

TEST_F(NodeTest, AddChildToARunningParentEntersBeforeReturningWithTheChildListed) {
    Scene* scene = runScene();
    auto* child = ProbeNode::create("child", &journal);
    bool listedDuringEnter = false;
    // Looks from inside the hook. By then the child must have its parent and be found by its tag,
    // so that code run on entering can rely on both.
    child->afterEnter = [&] {
        listedDuringEnter = child->getParent() == scene && scene->getChildByTag(3) == child;
    };
    scene->addChild(child, 0, 3);
    EXPECT_TRUE(listedDuringEnter);
    EXPECT_EQ(child->getScene(), scene);
}

TEST_F(NodeTest, EnterAndExitRepeatAndRemovalWithoutCleanupKeepsSuspendedWork) {
    Scene* scene = runScene();
    RefPtr<ProbeNode> node(ProbeNode::create("node", &journal));
    auto* action = ProbeAction::create(10.0f);
    // Action and update are started before the node is on the stage. They wait there and get their
    // first call in the first frame after it enters.
    node->runAction(action);
    node->scheduleUpdate();
    scene->addChild(node.get());
    step();
    EXPECT_EQ(node->updates, 1);
    EXPECT_EQ(action->ts.size(), 1u);

    // Passing false skips the cleanup: the work is suspended, not dropped.
    node->removeFromParent(false);
    EXPECT_FALSE(node->isRunning());
    advance(0.5);
    EXPECT_EQ(node->updates, 1) << "suspended while off the running scene";
    EXPECT_EQ(action->ts.size(), 1u);
    // The action still counts as running, though it received no time during the half second.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Entering again wakes both. The update and the action each go from one call to two, with
    // nothing scheduled anew.
    scene->addChild(node.get());
    step();
    EXPECT_EQ(node->enters, 2);
    EXPECT_EQ(node->updates, 2);
    EXPECT_EQ(action->ts.size(), 2u);
}

TEST_F(NodeTest, RemovalWithCleanupStopsTheWholeSubtree) {
    Scene* scene = runScene();
    RefPtr<ProbeNode> parent(ProbeNode::create("parent", &journal));
    auto* child = ProbeNode::create("child", &journal);
    parent->addChild(child);
    scene->addChild(parent.get());
    // Parent and child each get work of their own, so the checks can tell whether the cleanup
    // reached below the removed node.
    for (auto* n : {parent.get(), child}) {
        n->scheduleUpdate();
        n->runAction(ProbeAction::create(10.0f));
    }
    step();
    parent->removeFromParent(); // cleanup by default
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(parent->isUpdateScheduled());
    EXPECT_FALSE(child->isUpdateScheduled());
    // Going back on the stage must not revive anything: both counts stay at the single call from
    // before the removal.
    scene->addChild(parent.get());
    step();
    EXPECT_EQ(parent->updates, 1);
    EXPECT_EQ(child->updates, 1);
}

TEST_F(NodeTest, PauseIsPerNodeAndEnterClearsIt) {
    Scene* scene = runScene();
    auto* parent = ProbeNode::create("parent", &journal);
    auto* child = ProbeNode::create("child", &journal);
    parent->addChild(child);
    scene->addChild(parent);
    auto* parentAction = ProbeAction::create(10.0f);
    parent->runAction(parentAction);
    parent->scheduleUpdate();
    child->scheduleUpdate();

    parent->pause();
    EXPECT_TRUE(parent->isPaused());
    // A tenth of a second is six frames of a sixtieth each, which is where the child's six updates
    // come from.
    advance(0.1);
    EXPECT_EQ(parent->updates, 0);
    EXPECT_TRUE(parentAction->ts.empty());
    EXPECT_EQ(child->updates, 6) << "the child is not paused with its parent";

    parent->resume();
    step();
    EXPECT_EQ(parent->updates, 1);
    EXPECT_EQ(parentAction->ts.size(), 1u);

    // Exit sets the paused state and enter clears it, even after an explicit pause().
    parent->pause();
    // Keeps the node alive between its removal and the moment it is added again.
    RefPtr<Node> keep(parent);
    parent->removeFromParent(false);
    EXPECT_TRUE(parent->isPaused());
    scene->addChild(parent);
    EXPECT_FALSE(parent->isPaused());
    step();
    // One call came from the step after resume and one from this step. The removal kept the
    // scheduled update, because it asked for no cleanup.
    EXPECT_EQ(parent->updates, 2);
}

TEST_F(NodeTest, ResumeOffTheSceneDoesNotStartWork) {
    RefPtr<ProbeNode> node(ProbeNode::create("node", &journal));
    node->scheduleUpdate();
    auto* action = ProbeAction::create(1.0f);
    node->runAction(action);
    // Resuming is not enough by itself: a node that is not on a running scene keeps its work
    // waiting.
    node->resume();
    advance(0.1);
    EXPECT_EQ(node->updates, 0);
    EXPECT_TRUE(action->ts.empty());
}

TEST_F(NodeTest, InvisibleNodesKeepUpdatingAndRunningActions) {
    Scene* scene = runScene();
    auto* node = ProbeNode::create("node", &journal);
    scene->addChild(node);
    node->setVisible(false);
    node->scheduleUpdate();
    auto* action = ProbeAction::create(1.0f);
    node->runAction(action);
    // Clears the earlier entries, so the missing draw entry speaks about this one frame.
    journal.entries.clear();
    step();
    EXPECT_EQ(node->updates, 1);
    EXPECT_EQ(action->ts.size(), 1u);
    EXPECT_FALSE(journal.has("node.draw"));
}

TEST_F(NodeTest, DestructorReleasesChildrenAndDropsActionsAndUpdate) {
    // The test's own reference lets the action outlive the node, so its counters can still be read
    // afterwards.
    RefPtr<ProbeAction> action(ProbeAction::create(5.0f));
    {
        RefPtr<ProbeNode> node(ProbeNode::create("node", &journal));
        node->addChild(ProbeNode::create("child", &journal));
        node->runAction(action.get());
        node->scheduleUpdate();
        Director::getInstance()->drainAutoreleasePool();
        // With the pool drained two holders remain: this test and the action manager. The count of
        // 1 further down shows that the manager let go when the node was destroyed.
        EXPECT_EQ(action->getReferenceCount(), 2u);
    }
    EXPECT_TRUE(journal.has("node.dtor"));
    EXPECT_TRUE(journal.has("child.dtor"));
    EXPECT_EQ(action->getReferenceCount(), 1u);
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(action->stops, 0) << "no call back into a node being destroyed";
    step(); // the dead node's update is gone: nothing to call
}

TEST_F(NodeTest, UnaddedNodesDieAtTheDrain) {
    // Nothing takes the node over, so the autorelease pool has the last reference, and the drain
    // within the next step destroys it.
    ProbeNode::create("loose", &journal);
    EXPECT_FALSE(journal.has("loose.dtor"));
    step();
    EXPECT_TRUE(journal.has("loose.dtor"));
}

TEST_F(NodeTest, ReferencesAndTheAutoreleasePoolBelongToTheGameThread) {
    RefPtr<Node> shared = Node::create();
    // Runs the work on another thread and waits for it, so nothing is still running when the
    // checks follow.
    auto offThread = [](const std::function<void()>& work) {
        std::thread thread(work);
        thread.join();
    };
    EXPECT_DEBUG_DEATH(offThread([&] { shared->retain(); }), "game thread");
    EXPECT_DEBUG_DEATH(offThread([] { Node::create(); }), "game thread");
#ifndef NDEBUG
    // In a debug build the stray retain ran in the separate process of the death test, so the
    // count here has not changed.
    EXPECT_EQ(shared->getReferenceCount(), 2u) << "the pool's and ours";
#else
    // The check is a debug build's: an optimised build runs the stray retain.
    EXPECT_EQ(shared->getReferenceCount(), 3u);
    // Takes back the extra reference from the stray retain, which would otherwise leave the node
    // undestroyed.
    shared->release();
#endif
}

TEST_F(NodeTest, SceneAndLayerTakeTheWindowAndIgnoreTheAnchor) {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<engine::Layer> layer = engine::Layer::create();
    RefPtr<Node> plain = Node::create();
    // Both report the anchor (0.5, 0.5). If it counted for the position, the origin would shift by
    // (-512, -384); the point (10, 20) mapping to itself shows that it doesn't.
    for (Node* n : {static_cast<Node*>(scene.get()), static_cast<Node*>(layer.get())}) {
        EXPECT_EQ(n->getContentSize(), Size(1024, 768));
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(n->isIgnoreAnchorForPosition());
        EXPECT_TRUE(n->convertToWorldSpace(Vec2(10, 20)).fuzzyEquals(Vec2(10, 20), 1e-4f));
    }
    EXPECT_EQ(plain->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(plain->getContentSize(), Size::ZERO);
    EXPECT_FALSE(plain->isIgnoreAnchorForPosition());
    EXPECT_EQ(plain->getTag(), engine::kInvalidTag);
}

TEST_F(NodeTest, GetSceneIsTheNearestSceneOrNull) {
    RefPtr<Scene> outer = Scene::create();
    Scene* inner = Scene::create();
    Node* leaf = Node::create();
    outer->addChild(inner);
    inner->addChild(leaf);
    // The search goes upwards and stops at the first scene it meets, so the outer scene is not
    // reported for this leaf.
    EXPECT_EQ(leaf->getScene(), inner);
    // The search begins with the node itself, so a scene is its own answer.
    EXPECT_EQ(outer->getScene(), outer.get());
    RefPtr<Node> loose = Node::create();
    EXPECT_EQ(loose->getScene(), nullptr);
}

// --- Transforms ------------------------------------------------------------------------------

TEST_F(NodeTest, NodeToParentTransformTable) {
    // Each row sets up a node from scratch and says where one local point must land in the parent.
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Vec2 point, expected;
    };
    // The anchor in points is the size times the anchor, here often (5, 5), and it is the pivot
    // for scale and rotation. In the first row (20, 10) gives (10, 5), so the origin lands at (100
    // - 10, 50 - 5) = (90, 45). Ignoring the anchor drops that shift but keeps the pivot: at scale
    // 2 about (5, 5) the origin goes to 5 - 2 * 5 = -5 on both axes.
    const Case cases[] = {
        {"anchor shifts the origin", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {0, 0}, {90, 45}},
        {"anchor lands on position", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, false, {10, 5}, {100, 50}},
        {"ignoring the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 1, 0, true, {0, 0}, {100, 50}},
        {"clockwise rotation of x", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"clockwise rotation of y", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {0, 1}, {1, 0}},
        {"scale pivots about the anchor",
         {50, 50},
         {0.5f, 0.5f},
         {10, 10},
         2,
         2,
         0,
         false,
         {10, 10},
         {60, 60}},
        {"non-uniform scale", {0, 0}, {0, 0}, {10, 10}, 2, 3, 0, false, {1, 1}, {2, 3}},
        {"ignore anchor still pivots scale", {0, 0}, {0.5f, 0.5f}, {10, 10}, 2, 2, 0, true, {0, 0}, {-5, -5}},
        {"ignore anchor pivots rotation", {0, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 90, true, {10, 5}, {5, 0}},
        {"rotation about the anchor", {20, 20}, {0.5f, 0.5f}, {10, 10}, 1, 1, 180, false, {10, 10}, {15, 15}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.size);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorForPosition(c.ignoreAnchor);
        Vec2 got = n->getNodeToParentTransform().transformPoint(c.point);
        EXPECT_TRUE(got.fuzzyEquals(c.expected, 1e-4f))
            << c.what << ": got (" << got.x << ", " << got.y << ")";
    }
}

TEST_F(NodeTest, NestedWorldAndNodeSpaceRoundTrip) {
    // Every level has a rotation, and the middle one adds a negative angle, an uneven scale and an
    // anchor, so a wrong order of multiplication or a missing inverse would show.
    RefPtr<Node> root = Node::create();
    root->setPosition(100, 200);
    root->setRotation(30);
    root->setScale(2.0f);
    Node* middle = Node::create();
    middle->setContentSize(Size(40, 20));
    middle->setAnchorPoint(Vec2(0.25f, 0.5f));
    middle->setPosition(-15, 7);
    middle->setScale(0.5f, 1.5f);
    middle->setRotation(-75);
    root->addChild(middle);
    Node* leaf = Node::create();
    leaf->setPosition(3, 4);
    leaf->setRotation(90);
    middle->addChild(leaf);

    // Leaf (1, 0) -> middle (3, 3) (clockwise 90 turns x to -y) -> further up.
    EXPECT_TRUE(
        middle->convertToNodeSpace(leaf->convertToWorldSpace(Vec2(1, 0))).fuzzyEquals(Vec2(3, 3), 1e-3f));
    const Vec2 points[] = {{0, 0}, {1, 0}, {-7.5f, 12}, {250, -40}};
    for (const Vec2& p : points) {
        Vec2 world = leaf->convertToWorldSpace(p);
        // This needs the inverse of the whole chain, while the way up needs just the product.
        Vec2 back = leaf->convertToNodeSpace(world);
        EXPECT_TRUE(back.fuzzyEquals(p, 1e-3f)) << p.x << "," << p.y;
    }
    // The world transform is the product of every ancestor's.
    Mat4 expected = root->getNodeToParentTransform() * middle->getNodeToParentTransform() *
                    leaf->getNodeToParentTransform();
    // In this product the leaf's matrix stands rightmost and so is applied to the point first.
    Vec2 a = expected.transformPoint(Vec2(5, 6));
    EXPECT_TRUE(leaf->convertToWorldSpace(Vec2(5, 6)).fuzzyEquals(a, 1e-3f));
}

namespace {
// Draws its children in two parts, as the play layer draws what lies below and above its sea.
class SplitNode : public Node {
public:
    static SplitNode* create() { return engine::createRef(new (std::nothrow) SplitNode()); }
    // Pairs of first and one past the last child index, drawn in the order given.
    std::vector<std::pair<size_t, size_t>> parts;
    // Replaces the usual visit, so the node does not draw itself. It hands on the parent's
    // transform, and visitChildren applies the node's own.
    void visit(engine::Renderer& renderer, const Mat4& parentTransform, uint32_t flags) override {
        for (const auto& [first, last] : parts)
            visitChildren(renderer, parentTransform, flags, first, last);
    }
};
} // namespace

// Each part draws its range of children in child order under the node's transform, the
// invisible ones skipped; ranges beyond the list are clamped, empty ones draw nothing.
TEST_F(NodeTest, VisitChildrenDrawsARangeOfChildrenUnderTheNodesTransform) {
    Scene* scene = runScene();
    auto* split = SplitNode::create();
    split->setPosition(100, 0);
    scene->addChild(split);
    const char* names[] = {"a", "b", "c", "d", "e"};
    std::vector<ProbeNode*> children;
    for (int i = 0; i < 5; ++i) {
        children.push_back(ProbeNode::create(names[i], &journal));
        // The z values run from -2 to 2, so the stored order is a to e and an index in a part
        // matches the letter.
        split->addChild(children.back(), i - 2);
    }
    children[1]->setVisible(false);
    // Draws one frame with the given parts and returns just the draw entries. The scene draws
    // itself first, so "scene.draw" leads every result.
    auto drawsOf = [&](std::vector<std::pair<size_t, size_t>> parts) {
        split->parts = std::move(parts);
        journal.entries.clear();
        step();
        std::vector<std::string> draws;
        for (const auto& e : journal.entries)
            if (e.size() > 5 && e.compare(e.size() - 5, 5, ".draw") == 0) draws.push_back(e);
        return draws;
    };
    using Draws = std::vector<std::string>;
    // The first part covers a, b and c, but b is hidden. Hidden children still take up an index:
    // the second part starts at 3 with d.
    EXPECT_EQ(drawsOf({{0, 3}, {3, 5}}), (Draws{"scene.draw", "a.draw", "c.draw", "d.draw", "e.draw"}));
    // The end 99 is cut back to 5. The parts are drawn as listed, so d and e come before a.
    EXPECT_EQ(drawsOf({{3, 99}, {0, 1}}), (Draws{"scene.draw", "d.draw", "e.draw", "a.draw"}));
    // An empty range, one whose end lies before its start, and one that starts past the last
    // child.
    EXPECT_EQ(drawsOf({{2, 2}, {4, 3}, {7, 9}}), (Draws{"scene.draw"}));
    // Draws e again, because the transform checked next is the one from its latest draw.
    drawsOf({{4, 5}});
    EXPECT_TRUE(children[4]->lastDrawTransform.transformPoint(Vec2(1, 1)).fuzzyEquals(Vec2(101, 1), 1e-4f));
}

TEST_F(NodeTest, DrawGetsTheWorldTransform) {
    Scene* scene = runScene();
    auto* parent = ProbeNode::create("parent", &journal);
    parent->setPosition(10, 20);
    auto* child = ProbeNode::create("child", &journal);
    child->setPosition(1, 2);
    child->setScale(2.0f);
    parent->addChild(child);
    scene->addChild(parent);
    step();
    // Scale comes first: (1, 1) becomes (2, 2), then (3, 4) with the child's position and (13, 24)
    // with the parent's.
    EXPECT_TRUE(child->lastDrawTransform.transformPoint(Vec2(1, 1)).fuzzyEquals(Vec2(13, 24), 1e-4f));
}

TEST_F(NodeTest, CachedTransformsFollowEveryChangeFrameAfterFrame) {
    Scene* scene = runScene();
    auto* parent = ProbeNode::create("parent", &journal);
    parent->setPosition(10, 20);
    auto* child = ProbeNode::create("child", &journal);
    child->setPosition(1, 2);
    child->setRotation(90);
    parent->addChild(child);
    scene->addChild(parent);
    // Steps a frame before reading, so the result comes from the transform handed to draw and not
    // from one computed on request.
    auto drawnAt = [&](const Vec2& p) {
        step();
        return child->lastDrawTransform.transformPoint(p);
    };
    // The quarter turn takes (1, 0) to (0, -1). Adding (1, 2) and then (10, 20) gives (11, 21).
    EXPECT_TRUE(drawnAt(Vec2(1, 0)).fuzzyEquals(Vec2(11, 21), 1e-4f)) << "clockwise quarter turn";
    // Just the parent changes here; the child's own matrix stays the same, but its world transform
    // has to follow.
    parent->setPosition(30, 20);
    EXPECT_TRUE(drawnAt(Vec2(1, 0)).fuzzyEquals(Vec2(31, 21), 1e-4f)) << "after the parent's move";
    child->setPosition(5, 2);
    EXPECT_TRUE(drawnAt(Vec2(1, 0)).fuzzyEquals(Vec2(35, 21), 1e-4f)) << "a move keeps the rotation";
    child->setRotation(0);
    EXPECT_TRUE(drawnAt(Vec2(1, 0)).fuzzyEquals(Vec2(36, 22), 1e-4f)) << "back to unrotated";
    child->setRotation(180);
    // The half turn and the scale take (1, 0) to (-2, 0). With (5, 2) that is (3, 2) in the
    // parent, and (33, 22) in the world.
    child->setScale(2.0f);
    EXPECT_TRUE(drawnAt(Vec2(1, 0)).fuzzyEquals(Vec2(33, 22), 1e-4f));
    EXPECT_TRUE(child->getNodeToParentTransform().transformPoint(Vec2(1, 0)).fuzzyEquals(Vec2(3, 2), 1e-4f));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setContentSize(engine::Size(2, 2));
    // Half of the size 2 x 2 puts the pivot at (1, 1). That point lands on the child's position
    // whatever the turn and scale: (5, 2) + (30, 20).
    EXPECT_TRUE(drawnAt(Vec2(1, 1)).fuzzyEquals(Vec2(35, 22), 1e-4f)) << "the anchor is the pivot";
}

TEST_F(NodeTest, DrawingNodesDrawEveryFrameAmongNodesThatDrawNothing) {
    // Plain nodes are not asked to draw again once their draw is known to be the empty one;
    // drawing nodes in between, above and below them still draw every frame, in order.
    Scene* scene = runScene();
    Node* plain = Node::create();
    scene->addChild(plain);
    auto* below = ProbeNode::create("below", &journal);
    plain->addChild(below, -1);
    plain->addChild(Node::create());
    auto* above = ProbeNode::create("above", &journal);
    plain->addChild(above, 1);
    // One frame would not do: a node has to be asked once before it is known to draw nothing, so
    // skipping can matter from the second frame on.
    for (int frame = 1; frame <= 3; ++frame) {
        journal.entries.clear();
        step();
        EXPECT_EQ(journal.count("below.draw"), 1u) << "frame " << frame;
        EXPECT_EQ(journal.count("above.draw"), 1u) << "frame " << frame;
        EXPECT_LT(journal.indexOf("below.draw"), journal.indexOf("above.draw"));
    }

    // A leaf that drew nothing, moved while it was skipped, then given a drawing child: the
    // child is drawn with the moved leaf's transform.
    Node* leaf = Node::create();
    plain->addChild(leaf);
    // Lets the leaf go through a frame first, so that it is known to draw nothing when it moves.
    step();
    leaf->setPosition(100, 50);
    leaf->setRotation(90);
    step();
    auto* late = ProbeNode::create("late", &journal);
    leaf->addChild(late);
    step();
    // The leaf's quarter turn takes (1, 0) to (0, -1), and its position adds (100, 50). A
    // transform left over from before the move would give (1, 0).
    EXPECT_TRUE(late->lastDrawTransform.transformPoint(Vec2(1, 0)).fuzzyEquals(Vec2(100, 49), 1e-4f));
}

TEST_F(NodeTest, BoundingBoxIsTheAxisAlignedBoxInTheParent) {
    RefPtr<Node> n = Node::create();
    n->setContentSize(Size(20, 10));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    // The anchor puts the centre at (100, 100), so a 20 x 10 node starts at (90, 95).
    engine::Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 90);
    EXPECT_FLOAT_EQ(box.origin.y, 95);
    EXPECT_FLOAT_EQ(box.size.width, 20);
    n->setRotation(90);
    n->setScale(2.0f);
    // Scaled to 40 x 20 and turned by a quarter, the node is 20 wide and 40 high around the same
    // centre, so the box starts at (90, 80).
    box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3);
    EXPECT_NEAR(box.origin.y, 80, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, NormalizedPositionResolvesAgainstTheCurrentParentSize) {
    RefPtr<Node> parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* child = Node::create();
    child->setNormalizedPosition(Vec2(0.5f, 0.25f)); // before it has a parent
    parent->addChild(child);
    // Half of 200 and a quarter of 100. The fraction was set without a parent, so it is kept as a
    // fraction and worked out later.
    EXPECT_TRUE(child->convertToWorldSpace(Vec2::ZERO).fuzzyEquals(Vec2(100, 25), 1e-4f));
    parent->setContentSize(Size(400, 40));
    // The child was not touched; the new parent size alone moves it to 0.5 * 400 and 0.25 * 40.
    EXPECT_TRUE(child->convertToWorldSpace(Vec2::ZERO).fuzzyEquals(Vec2(200, 10), 1e-4f));
    EXPECT_EQ(child->getPosition(), Vec2(200, 10));
    child->setPosition(Vec2(7, 8)); // a point position ends it
    parent->setContentSize(Size(10, 10));
    EXPECT_TRUE(child->convertToWorldSpace(Vec2::ZERO).fuzzyEquals(Vec2(7, 8), 1e-4f));
}

TEST_F(NodeTest, AnchorInPointsFollowsSizeAndSizeMovesNoChild) {
    RefPtr<Node> parent = Node::create();
    parent->setAnchorPoint(Vec2(0.5f, 1.0f));
    parent->setContentSize(Size(10, 10));
    // The anchor was set while the size was still zero, so its value in points has to be worked
    // out again when the size changes.
    EXPECT_EQ(parent->getAnchorPointInPoints(), Vec2(5, 10));
    Node* child = Node::create();
    child->setPosition(3, 3);
    parent->addChild(child);
    parent->setContentSize(Size(40, 20));
    EXPECT_EQ(parent->getAnchorPointInPoints(), Vec2(20, 20));
    // A child with a position in points stays put when its parent grows, unlike one with a
    // normalized position.
    EXPECT_EQ(child->getPosition(), Vec2(3, 3));
}

// --- Colour ----------------------------------------------------------------------------------

TEST_F(NodeTest, ColourAndOpacityCascadeOnlyWhenSwitchedOn) {
    struct Case {
        bool cascadeColor, cascadeOpacity;
        Color3B childColor;
        uint8_t childOpacity;
    };
    // With cascading, each channel is multiplied by the parent's and divided by 255: (255, 128,
    // 255) under (128, 255, 0) becomes (128, 128, 0), and opacity 255 under 128 becomes 128. The
    // two switches work independently of each other.
    const Case cases[] = {
        {false, false, {255, 128, 255}, 255},
        {true, false, {128, 128, 0}, 255},
        {false, true, {255, 128, 255}, 128},
        {true, true, {128, 128, 0}, 128},
    };
    for (const Case& c : cases) {
        RefPtr<Node> parent = Node::create();
        parent->setCascadeColorEnabled(c.cascadeColor);
        parent->setCascadeOpacityEnabled(c.cascadeOpacity);
        parent->setColor(Color3B(128, 255, 0));
        parent->setOpacity(128);
        Node* child = Node::create();
        child->setColor(Color3B(255, 128, 255));
        // The parent has its colours before the child arrives, so adding alone must derive the
        // displayed values.
        parent->addChild(child); // derives at add
        EXPECT_EQ(child->getDisplayedColor(), c.childColor) << c.cascadeColor;
        EXPECT_EQ(child->getDisplayedOpacity(), c.childOpacity) << c.cascadeOpacity;
        EXPECT_EQ(child->getColor(), Color3B(255, 128, 255)) << "the own colour stays";
        EXPECT_EQ(child->getOpacity(), 255);
    }
}

TEST_F(NodeTest, CascadingFollowsChangesAndSwitchesThroughSubtrees) {
    RefPtr<Node> root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    // Each level needs its own switch: without this one the leaf would not follow the root, since
    // mid would pass nothing on.
    mid->setCascadeOpacityEnabled(true);
    leaf->setOpacity(200);

    root->setCascadeOpacityEnabled(true);
    root->setOpacity(0); // a whole-subtree fade
    EXPECT_EQ(mid->getDisplayedOpacity(), 0);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 0);
    // The fade to 0 changed the displayed values alone, so the leaf's own 200 comes back in full.
    root->setOpacity(255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200);

    root->setOpacity(51);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 40); // 200 * 51 / 255
    // Switching off is a change in itself: the displayed values below must be derived again at
    // once, without a new opacity being set.
    root->setCascadeOpacityEnabled(false);      // back to own values below
    EXPECT_EQ(mid->getDisplayedOpacity(), 255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200);

    root->setCascadeColorEnabled(true);
    mid->setCascadeColorEnabled(true);
    root->setColor(Color3B::RED);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::RED);
    RefPtr<Node> keep(mid);
    // Mid still cascades its own colour, but that is white now that the root's red no longer
    // reaches it.
    mid->removeFromParent();
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE) << "off the cascading parent: own colour again";
}

TEST_F(NodeTest, OpacityModifyRGBScalesTheDrawColour) {
    RefPtr<Node> n = Node::create();
    n->setColor(Color3B(200, 100, 50));
    n->setOpacity(128);
    EXPECT_EQ(n->getDrawColor(), engine::Color4B(200, 100, 50, 128));
    n->setOpacityModifyRGB(true);
    // Each channel is scaled by 128 / 255 and rounded: 200 gives 100, 100 gives 50 and 50 gives
    // 25. The alpha is left as it is.
    EXPECT_EQ(n->getDrawColor(), engine::Color4B(100, 50, 25, 128));
}

// Caches of a child list (the shots' entity list, the play layer's characters) are kept while
// the stamp stays: every change to the list must give a stamp no node had before.
TEST_F(NodeTest, ChildrenStampIsNewWithEachChangeOfTheListAndOnlyThen) {
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> other = Node::create();
    // Even two nodes without children differ, so a cache cannot mistake one empty list for
    // another.
    EXPECT_NE(parent->getChildrenStamp(), other->getChildrenStamp());
    Node* a = named("a");
    Node* b = named("b");
    std::vector<uint64_t> seen{parent->getChildrenStamp(), other->getChildrenStamp()};
    // Compares with every stamp recorded so far, not just the last one. A counter that returned to
    // an old value after an add and a remove would be caught.
    auto expectNew = [&](const char* change) {
        const uint64_t stamp = parent->getChildrenStamp();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), stamp), 0) << change;
        seen.push_back(stamp);
    };
    parent->addChild(a);
    expectNew("add");
    parent->addChild(b, 1);
    expectNew("add in front");
    b->setLocalZOrder(-1);
    expectNew("reorder");
    const uint64_t kept = parent->getChildrenStamp();
    a->setPosition(10, 20);
    a->setTag(7);
    // This changes the list of a, not that of the parent, so the parent's stamp has to stay.
    // Position and tag are no part of the list either.
    a->addChild(named("grandchild"));
    b->setLocalZOrder(-1); // the same z: nothing moves
    EXPECT_EQ(parent->getChildrenStamp(), kept);
    // Keeps a alive after its removal.
    RefPtr<Node> hold(a);
    a->removeFromParent();
    expectNew("remove");
    // One child, b, is still listed here, so this is a real change and needs a new stamp.
    parent->removeAllChildren();
    expectNew("remove all");
    EXPECT_TRUE(parent->getChildren().empty());
}

/*
 * Checks how the action manager starts, steps, finishes and drops the actions of a node in a
 * running scene. The tests run probe actions, then tick the director with step() or advance(); the
 * probes record the t values they receive and count their starts and stops, and a shared journal
 * gives the order of events across objects. An action starts at once in runAction but gets its
 * first t in a later action tick. Several tests run, stop or remove things from inside a step,
 * where the manager is still walking its actions. The tests hold actions in RefPtrs, so a
 * reference count of 1 shows that the manager has let go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Probes.h"
#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Scene.h"

using engine::Action;
using engine::Director;
using engine::RefPtr;
using engine::Scene;
using probes::Journal;
using probes::ProbeAction;
using probes::ProbeNode;

namespace {

// Puts one ProbeNode in a running scene, since actions on a node outside it do not advance. The
// scene and node pointers are plain ones, and tests that remove the node must not use it
// afterwards.
class ActionManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = ProbeNode::create("node", &journal);
        scene->addChild(node);
    }
    engine::ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    // Returns an owning pointer, so a test can still read the action after it has finished and
    // been released. The tag is set before the action runs.
    RefPtr<ProbeAction> run(float duration, const std::string& name = "action", int tag = -1) {
        RefPtr<ProbeAction> a(ProbeAction::create(duration, &journal, name));
        a->setTag(tag);
        node->runAction(a.get());
        return a;
    }
    Scene* scene = nullptr;
    ProbeNode* node = nullptr;
    // Probes write here through a pointer, even from their destructors, so the journal must
    // outlive them.
    Journal journal;
};

} // namespace

TEST_F(ActionManagerTest, FirstStepTakesTheFullDtAndTheLastLandsOnTheFrame) {
    RefPtr<ProbeAction> a = run(0.5f);
    EXPECT_EQ(a->starts, 1) << "started at runAction";
    EXPECT_EQ(a->getTarget(), node);
    step();
    ASSERT_EQ(a->ts.size(), 1u);
    EXPECT_FLOAT_EQ(a->ts[0], kFrameTime / 0.5f);
    // Advances 28 frames, which with the first makes 29 of the 30 that 0.5 s takes.
    advance(0.5 - 2 * kFrameTime);
    EXPECT_EQ(a->ts.size(), 29u);
    // Found by the default tag of run(), -1, so the action is still listed one frame before its
    // end.
    EXPECT_NE(node->getActionByTag(-1), nullptr);
    step();
    EXPECT_EQ(a->ts.size(), 30u);
    EXPECT_FLOAT_EQ(a->ts.back(), 1.0f);
    EXPECT_EQ(a->stops, 1);
    // Finishing clears the target, while the original target still names the node it ran on.
    EXPECT_EQ(a->getTarget(), nullptr);
    EXPECT_EQ(a->getOriginalTarget(), node);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "released in the step it finished in";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    step();
    EXPECT_EQ(a->ts.size(), 30u);
}

TEST_F(ActionManagerTest, ANewDurationSetWhileRunningGovernsTheNextSteps) {
    RefPtr<ProbeAction> a = run(1.0f);
    step();
    EXPECT_FLOAT_EQ(a->ts.back(), kFrameTime);
    // The elapsed time stays and only the divisor changes: after the next step two frames have
    // passed, and 2 / 4 gives 0.5.
    a->setDuration(4.0f * kFrameTime);
    step();
    EXPECT_FLOAT_EQ(a->ts.back(), 0.5f) << "two frames of four";
    a->setDuration(0.0f);
    step();
    EXPECT_FLOAT_EQ(a->ts.back(), 1.0f) << "a duration of 0 ends at the next step";
    EXPECT_EQ(a->stops, 1);
}

TEST_F(ActionManagerTest, OverflowReportsTheTimePastTheEnd) {
    // Shorter than a frame: the step brings about 0.0167 s for 0.01 s of action, so t is capped at
    // 1 and the remaining 0.0067 s is the overflow.
    RefPtr<ProbeAction> a = run(0.01f);
    step();
    EXPECT_TRUE(a->isDone());
    EXPECT_NEAR(a->getOverflow(), kFrameTime - 0.01f, 1e-6);
    EXPECT_EQ(a->ts, std::vector<float>{1.0f});
}

TEST_F(ActionManagerTest, GetActionByTagIsNullFromTheStepTheActionFinishedIn) {
    RefPtr<ProbeAction> shortOne = run(kFrameTime, "short", 7);
    RefPtr<ProbeAction> longOne = run(1.0f, "long", 8);
    // A marker that is never dereferenced. It differs from null, so finding null later proves that
    // the callback ran and the lookup failed.
    Action* seenByLongDuringStep = reinterpret_cast<Action*>(1);
    longOne->onUpdate = [&](float) { seenByLongDuringStep = node->getActionByTag(7); };
    step();
    EXPECT_EQ(seenByLongDuringStep, nullptr) << "the short one finished earlier in the same step";
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), longOne.get());
}

TEST_F(ActionManagerTest, ActionsWaitWhileTheNodeIsPausedOrNotRunning) {
    RefPtr<ProbeNode> offScene(ProbeNode::create("off", &journal));
    RefPtr<ProbeAction> waiting(ProbeAction::create(1.0f));
    offScene->runAction(waiting.get());
    // Time passes while the node is outside the scene: the action is listed but gets no step. This
    // 0.25 s must not be caught up once the node is added.
    advance(0.25);
    EXPECT_TRUE(waiting->ts.empty());
    EXPECT_EQ(offScene->getNumberOfRunningActions(), 1u);
    scene->addChild(offScene.get());
    step();
    ASSERT_EQ(waiting->ts.size(), 1u);
    EXPECT_FLOAT_EQ(waiting->ts[0], kFrameTime) << "no time passed while it waited";

    offScene->pause();
    advance(0.25);
    EXPECT_EQ(waiting->ts.size(), 1u);
    offScene->resume();
    step();
    EXPECT_EQ(waiting->ts.size(), 2u);
}

TEST_F(ActionManagerTest, ActionsRunDuringTheActionStepFirstStepNextTick) {
    RefPtr<ProbeNode> other(ProbeNode::create("other", &journal));
    scene->addChild(other.get());
    RefPtr<ProbeAction> sameNode(ProbeAction::create(1.0f, &journal, "sameNode"));
    RefPtr<ProbeAction> otherNode(ProbeAction::create(1.0f, &journal, "otherNode"));
    RefPtr<ProbeAction> trigger = run(1.0f, "trigger");
    bool once = false;
    trigger->onUpdate = [&](float) {
        // The trigger is updated in each step, so without this guard it would run the two actions
        // a second time.
        if (once) return;
        once = true;
        node->runAction(sameNode.get());
        other->runAction(otherNode.get());
    };
    step();
    EXPECT_TRUE(sameNode->ts.empty());
    EXPECT_TRUE(otherNode->ts.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "listed at once";
    step();
    // The first t is one frame long, so the new actions are not credited with the tick they were
    // run in.
    ASSERT_EQ(sameNode->ts.size(), 1u);
    EXPECT_FLOAT_EQ(sameNode->ts[0], kFrameTime);
    EXPECT_EQ(otherNode->ts.size(), 1u);
}

TEST_F(ActionManagerTest, ActionsRunFromAnUpdateStepInTheSameFrame) {
    RefPtr<ProbeAction> fromUpdate(ProbeAction::create(1.0f));
    node->scheduleUpdate();
    // The scheduled update comes before the action step of a frame, which is why the action gets
    // its first t in the same frame. The original target is null until the first run and so serves
    // as a run-once check.
    node->onUpdate = [&](float) {
        if (!fromUpdate->getOriginalTarget()) node->runAction(fromUpdate.get());
    };
    step();
    EXPECT_EQ(fromUpdate->ts.size(), 1u) << "the first action tick after runAction is this frame's";
}

TEST_F(ActionManagerTest, AnActionMayRemoveItsOwnNodeAndTheQueuedOnesNeverRun) {
    step(); // only the tree holds the node now
    RefPtr<ProbeAction> queued(ProbeAction::create(1.0f, &journal, "queued"));
    RefPtr<ProbeAction> remover = run(1.0f, "remover");
    RefPtr<ProbeAction> later = run(1.0f, "later");
    // Removes the node while one of its actions is being stepped. The manager has to keep the node
    // alive until this callback returns, otherwise the note after the removal would touch a
    // destroyed object.
    remover->onUpdate = [&](float) {
        node->runAction(queued.get());
        node->removeFromParent(); // with cleanup
        node->note("stillAlive");
    };
    journal.entries.clear();
    step();
    EXPECT_TRUE(journal.has("node.stillAlive"));
    EXPECT_LT(journal.indexOf("node.stillAlive"), journal.indexOf("node.dtor"));
    EXPECT_TRUE(queued->ts.empty());
    EXPECT_TRUE(later->ts.empty()) << "dropped before its turn";
    EXPECT_EQ(later->stops, 1);
    EXPECT_EQ(manager()->getNumberOfRunningActions(), 0u);
    // The test's own RefPtr is the last holder, so the action queued during the step was dropped
    // with the node.
    EXPECT_EQ(queued->getReferenceCount(), 1u);
    step();
    EXPECT_TRUE(queued->ts.empty());
}

TEST_F(ActionManagerTest, AnActionHeldPastTheDeathOfItsNodePointsAtNothing) {
    // The game keeps actions it steers (a Speed it retunes); their node may die first,
    // without a clean-up (never added, or released with its parent).
    RefPtr<ProbeAction> held(ProbeAction::create(1.0f, &journal, "held"));
    // Nothing in the test holds this node, so it is gone after the next step. Its destruction has
    // to clear both target pointers of the action without calling stop on it.
    ProbeNode::create("orphan", &journal)->runAction(held.get());
    step();
    ASSERT_TRUE(journal.has("orphan.dtor"));
    EXPECT_EQ(held->getTarget(), nullptr);
    EXPECT_EQ(held->getOriginalTarget(), nullptr);
    EXPECT_EQ(held->stops, 0) << "nothing calls into the dying node";

    // With its target cleared, the action can be run again on another node.
    node->runAction(held.get());
    step();
    EXPECT_EQ(held->getTarget(), node);
    EXPECT_EQ(held->ts.size(), 1u);
}

TEST_F(ActionManagerTest, StopCallsTable) {
    RefPtr<ProbeAction> a = run(1.0f, "a", 1);
    RefPtr<ProbeAction> b = run(1.0f, "b", 2);
    RefPtr<ProbeAction> c = run(1.0f, "c", 2);
    RefPtr<ProbeAction> d = run(1.0f, "d", 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 4u);

    // Takes out both b and c, which share the tag, and leaves a and d running.
    node->stopActionByTag(2); // every action with the tag
    EXPECT_EQ(b->stops, 1);
    EXPECT_EQ(c->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAction(a.get());
    EXPECT_EQ(a->stops, 1);
    node->stopAction(a.get()); // twice is harmless
    EXPECT_EQ(a->stops, 1);
    step();
    EXPECT_EQ(d->ts.size(), 1u);
    EXPECT_TRUE(a->ts.empty());
    node->stopAllActions();
    EXPECT_EQ(d->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    for (auto* act : {a.get(), b.get(), c.get(), d.get()})
        EXPECT_EQ(act->getReferenceCount(), 1u) << act->label;
}

TEST_F(ActionManagerTest, StoppingDuringTheStepWorksForSelfAndOthers) {
    RefPtr<ProbeAction> self = run(1.0f, "self");
    RefPtr<ProbeAction> victim = run(1.0f, "victim");
    // The action that was run first steps first, so it stops the second one before its turn and
    // then itself in mid-update. Each must be stopped exactly once.
    self->onUpdate = [&](float) {
        node->stopAction(victim.get());
        node->stopAction(self.get());
    };
    step();
    EXPECT_EQ(self->ts.size(), 1u);
    EXPECT_TRUE(victim->ts.empty());
    EXPECT_EQ(self->stops, 1);
    EXPECT_EQ(victim->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RunningOneActionOnTwoNodesIsRefused) {
    RefPtr<ProbeNode> other(ProbeNode::create("other", &journal));
    scene->addChild(other.get());
    RefPtr<ProbeAction> a = run(1.0f);
    // An action has a single target, so the second run is refused with a log line and the first
    // node keeps it.
    other->runAction(a.get());
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(a->getTarget(), node);
    EXPECT_TRUE(logContains("ActionManager"));
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

TEST_F(ActionManagerTest, ManyActionsOnOneNodeStepInTheOrderRun) {
    std::vector<RefPtr<ProbeAction>> actions;
    for (int i = 0; i < 5; ++i)
        actions.push_back(run(0.1f * (i + 1), "a" + std::to_string(i)));
    // Only what the next step writes should be compared.
    journal.entries.clear();
    step();
    std::vector<std::string> steps;
    for (const auto& e : journal.entries)
        if (e.find(".step") != std::string::npos) steps.push_back(e);
    EXPECT_EQ(steps, (std::vector<std::string>{"a0.step", "a1.step", "a2.step", "a3.step", "a4.step"}));
    advance(0.5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The actions end 6 frames apart, while the others are still being stepped. Exact counts show
    // that dropping a finished one neither skips nor repeats a step of its neighbours: the third
    // lasts 0.3 s and gets 18.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(actions[i]->ts.size(), static_cast<size_t>(6 * (i + 1))) << i;
}

TEST_F(ActionManagerTest, InstantActionsFinishOnTheirFirstStep) {
    struct Flip : engine::ActionInstant {
        // There is nothing to set up, so the init callback just reports success.
        static Flip* create() {
            return engine::createRef(new Flip(), [](Flip*) { return true; });
        }
        void update(float t) override { seen.push_back(t); }
        std::vector<float> seen;
    };
    RefPtr<Flip> flip(Flip::create());
    node->runAction(flip.get());
    // Starting is not enough: an instant action is done only after its step, which passes t = 1
    // once.
    EXPECT_FALSE(flip->isDone());
    step();
    EXPECT_EQ(flip->seen, std::vector<float>{1.0f});
    EXPECT_TRUE(flip->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(flip->reverse(), nullptr);
}

// Timing of actions and of the compounds: frame-exact ends, carry-over, repeats, spawns,
// speed, waiting nodes, removal from inside a step, refused arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "Probes.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/Scheduler.h"

using engine::Action;
using engine::Animate;
using engine::CallFunc;
using engine::DelayTime;
using engine::Director;
using engine::EaseExponentialIn;
using engine::FadeTo;
using engine::JumpBy;
using engine::MoveBy;
using engine::MoveTo;
using engine::Node;
using engine::RefPtr;
using engine::RemoveSelf;
using engine::Repeat;
using engine::RepeatForever;
using engine::Sequence;
using engine::Spawn;
using engine::Speed;
using engine::TintTo;
using engine::Vec2;
using probes::Journal;
using probes::ProbeAction;
using probes::ProbeNode;

namespace {

// GoogleTest builds a fresh fixture for each test, so frame() starts at 0 in every test and a
// test's first run can be compared with absolute frame numbers. Later runs in the same test have
// to subtract the frame they started on.
class ActionsTest : public actiontest::ActionTest {};

// Compares floats exactly on purpose: a progress of 0.9999 is not an end. The tests use it to show
// that a member is given 1.0 once and not again on later ticks.
size_t countOf(const std::vector<float>& values, float value) {
    size_t n = 0;
    for (float v : values)
        n += v == value;
    return n;
}

} // namespace

// A frame is 1/60 s, and an action ends on the first frame at which its whole duration has passed:
// the duration times 60, rounded up, but at least 1. So 0.02 s is 1.2 frames and ends on frame 2,
// while 0 s still takes one step.
TEST_F(ActionsTest, TimedActionsEndOnTheFrameTheirDurationIsReached) {
    const struct {
        float duration;
        int frames;
    } cases[] = {{0.0f, 1},  {1.0f / 60.0f, 1}, {0.01f, 1},  {0.02f, 2},   {0.1f, 6},   {0.25f, 15},
                 {0.5f, 30}, {1.0f, 60},        {1.65f, 99}, {2.85f, 171}, {3.6f, 216}, {10.0f, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        Node* node = addNode();
        node->runAction(DelayTime::create(c.duration))->setTag(7);
        // The counter runs on through all the cases, so each one is measured from its own start.
        const int start = frame();
        // The node drops an action once it is done, so a tag that no longer finds anything marks
        // the end.
        const int end = frameWhen([&] { return node->getActionByTag(7) == nullptr; });
        EXPECT_EQ(end - start, c.frames);
    }
}

TEST_F(ActionsTest, SequencesCarryLeftOverTimeIntoTheNextMember) {
    // Each delay is followed by a call recording its frame; the frames must equal the
    // running sum of the delays rounded up to whole frames (not one frame per member).
    const struct {
        // For three delays of 0.01 s the running sums are 0.6, 1.2 and 1.8 frames, hence 1, 2, 2.
        // For the last row, 0.112 s in total is 6.72 frames, hence 7.
        std::vector<float> delays;
        std::vector<int> frames;
    } cases[] = {
        {{0.5f, 0.25f, 1.0f / 60.0f}, {30, 45, 46}},
        {{0.01f, 0.01f, 0.01f}, {1, 2, 2}},
        {{0.0f, 0.0f, 0.0f}, {1, 1, 1}},
        {{0.3f, 0.0f, 0.3f}, {18, 18, 36}},
        {{0.35f, 0.35f}, {21, 42}},
        {{0.004f, 0.004f, 0.004f, 0.1f}, {1, 1, 1, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.delays));
        Node* node = addNode();
        std::vector<int> frames;
        std::vector<Action*> members;
        for (float d : c.delays) {
            members.push_back(DelayTime::create(d));
            members.push_back(recordFrame(&frames));
        }
        node->runAction(Sequence::createWithArray(members));
        const int start = frame();
        // The two extra frames let a late or repeated call show up in the list. They also see the
        // sequence through while the local vector its calls write to still exists.
        stepFrames(c.frames.back() + 2);
        for (int& f : frames)
            f -= start;
        EXPECT_EQ(frames, c.frames);
    }
}

// Three members of 0.004 s fit into one tick of about 0.0167 s. Each must get its final step and
// its stop before the next one is stepped, and the fourth gets what is left of the tick.
TEST_F(ActionsTest, EachMemberEndsOnceAndInOrderWhenOneTickSpansSeveral) {
    Journal journal;
    // The test holds the probes itself, because their counters are read after the sequence has
    // finished and the node has let go of it.
    RefPtr<ProbeAction> a(ProbeAction::create(0.004f, &journal, "a"));
    RefPtr<ProbeAction> b(ProbeAction::create(0.004f, &journal, "b"));
    RefPtr<ProbeAction> c(ProbeAction::create(0.004f, &journal, "c"));
    RefPtr<ProbeAction> d(ProbeAction::create(0.1f, &journal, "d"));
    Node* node = addNode();
    node->runAction(Sequence::create(a.get(), b.get(), c.get(), d.get()));
    // The first member starts with the sequence, the others when they begin.
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(b->starts, 0);

    stepFrame();
    EXPECT_EQ(a->ts, std::vector<float>{1.0f});
    EXPECT_EQ(b->ts, std::vector<float>{1.0f});
    EXPECT_EQ(c->ts, std::vector<float>{1.0f});
    ASSERT_EQ(d->ts.size(), 1u);
    // The first three use 0.012 s of the tick, which leaves about 0.00467 s for the fourth: a
    // progress of about 0.047 of its 0.1 s.
    EXPECT_NEAR(d->ts[0], (1.0 / 60.0 - 0.012) / 0.1, 1e-4);
    const std::vector<std::string> order = {"a.step", "a.stop", "b.step", "b.stop",
                                            "c.step", "c.stop", "d.step"};
    EXPECT_EQ(journal.entries, order);

    // The whole sequence lasts 0.112 s, or 6.72 frames, so it ends on the seventh frame.
    stepFrames(6);
    EXPECT_EQ(d->ts.back(), 1.0f);
    // The final value must come exactly once; a second 1.0 would mean that the member was stepped
    // again after its end.
    EXPECT_EQ(countOf(d->ts, 1.0f), 1u);
    EXPECT_EQ(d->stops, 1);
    for (const auto* p : {a.get(), b.get(), c.get(), d.get()})
        EXPECT_EQ(p->starts, 1);
}

TEST_F(ActionsTest, OneLongTickRunsEveryRepetitionToItsEnd) {
    Journal journal;
    RefPtr<ProbeAction> inner(ProbeAction::create(0.1f, &journal, "inner"));
    std::vector<int> after;
    Node* node = addNode();
    node->runAction(Sequence::create(Repeat::create(inner.get(), 5), recordFrame(&after)));
    // One tick of a full second, twice the 0.5 s that the five repetitions need. It goes past
    // stepFrame(), so frame() does not advance, and only the number of recorded calls is checked
    // below.
    Director::getInstance()->step(1.0f);
    // Each repetition begins and ends inside the tick, so its only update is the final 1.0, with
    // no values in between.
    EXPECT_EQ(inner->ts, std::vector<float>(5, 1.0f));
    EXPECT_EQ(inner->starts, 5);
    EXPECT_EQ(inner->stops, 5);
    EXPECT_EQ(after.size(), 1u);
}

TEST_F(ActionsTest, RepeatOfAMoveMovesByEveryRepetition) {
    Node* node = addNode(Vec2(5, 5));
    node->runAction(Repeat::create(MoveBy::create(0.5f, Vec2(10, -4)), 3))->setTag(1);
    // 45 frames are 0.75 s: one whole move and half of the second. From (5, 5) that is 5 + 10 + 5
    // = 20 and 5 - 4 - 2 = -1.
    stepFrames(45);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), -1.0f, 1e-3f);
    // Frame 89 is one short of the 1.5 s that three moves take, so the action must still be there.
    // Frame 90 ends it at 5 + 30 = 35 and 5 - 12 = -7.
    stepFrames(44);
    EXPECT_NE(node->getActionByTag(1), nullptr);
    stepFrame();
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_FLOAT_EQ(node->getPositionX(), 35.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), -7.0f);
}

TEST_F(ActionsTest, RepeatedBlinkTintLastsItsWholeLength) {
    // The post-hit blink: red in 0.15 s, white in 0.15 s, twelve times = 3.6 s.
    Node* node = addNode();
    node
        ->runAction(Repeat::create(
            Sequence::create(TintTo::create(0.15f, 255, 0, 0), TintTo::create(0.15f, 255, 255, 255)), 12))
        ->setTag(5);
    const int end = frameWhen([&] { return node->getActionByTag(5) == nullptr; });
    // Each tint takes 9 frames, so twelve pairs make 12 * 18 = 216. A frame lost at each change of
    // member or repetition would push the end later.
    EXPECT_EQ(end, 216);
    EXPECT_EQ(node->getColor(), engine::Color3B::WHITE);
}

TEST_F(ActionsTest, NestedRepeatsAndSequencesKeepTheirCallsOnTime) {
    std::vector<int> inner, outer;
    Node* node = addNode();
    node->runAction(
        Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.01f), recordFrame(&inner)), 3),
                         recordFrame(&outer)));
    stepFrames(3);
    // The delays end at 0.6, 1.2 and 1.8 frames, so the second and third repetition share frame 2.
    // The outer call follows in that same frame, since the time left over passes out of the Repeat
    // into the enclosing sequence.
    EXPECT_EQ(inner, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(outer, std::vector<int>{2});
}

// An inner action of no length uses up none of the tick, so carrying the rest into the next
// repetition would loop without end. The rule is therefore one repetition per tick for such an
// action, however it is built.
TEST_F(ActionsTest, RepeatForeverRunsAZeroSecondActionOnceATick) {
    const struct {
        const char* name;
        std::function<Action*(int*)> make;
    } cases[] = {
        {"call", [](int* n) { return CallFunc::create([n] { ++*n; }); }},
        {"zero delay, call",
         [](int* n) { return Sequence::create(DelayTime::create(0.0f), CallFunc::create([n] { ++*n; })); }},
        {"zero move, call",
         [](int* n) {
             return Sequence::create(MoveBy::create(0.0f, Vec2(1, 0)), CallFunc::create([n] { ++*n; }));
         }},
        {"repeat of a call", [](int* n) { return Repeat::create(CallFunc::create([n] { ++*n; }), 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        Node* node = addNode();
        node->runAction(RepeatForever::create(c.make(&count)));
        stepFrames(10);
        EXPECT_EQ(count, 10);
        // Ends the endless action before the next case: its call writes through a pointer to
        // count, which goes out of scope here.
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftOverTimeIntoTheNextRepetition) {
    const struct {
        float delay;
        int frames;
        // The number of whole delays that fit into the time stepped. 60 frames hold 100 delays of
        // 0.01 s, so some frames must make two calls; 120 frames hold two of 0.7 s, with 0.6 s of
        // the third gone.
        int calls;
    } cases[] = {{1.0f / 60.0f, 60, 60}, {0.01f, 60, 100}, {0.25f, 60, 4}, {0.7f, 120, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        int count = 0;
        Node* node = addNode();
        node->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(c.delay), CallFunc::create([&count] { ++count; }))));
        stepFrames(c.frames);
        EXPECT_EQ(count, c.calls);
        node->removeFromParent();
    }
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestMember) {
    Journal journal;
    RefPtr<ProbeAction> shortOne(ProbeAction::create(0.25f, &journal, "short"));
    int calls = 0;
    Node* node = addNode();
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(1.0f, Vec2(0, 10)),
                                  shortOne.get(), CallFunc::create([&calls] { ++calls; })))
        ->setTag(3);
    // At 0.5 s the first move is complete, the second is halfway, and the short probe ended 15
    // frames ago.
    stepFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-3f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(countOf(shortOne->ts, 1.0f), 1u);
    EXPECT_EQ(shortOne->stops, 1);
    // Frame 59: the one-second move alone keeps the spawn alive, and the members that have ended
    // must leave their results as they are.
    stepFrames(29);
    EXPECT_NE(node->getActionByTag(3), nullptr);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10.0f);
    stepFrame();
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-4f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shortOne->ts.size(), 15u); // updated until its own end only
}

TEST_F(ActionsTest, SpeedScalesTheInnerTimeAndANewFactorCountsFromTheNextTick) {
    Node* fast = addNode();
    fast->runAction(Speed::create(DelayTime::create(1.0f), 2.0f))->setTag(1);
    // At factor 2 the inner second passes in half a second, 30 frames.
    EXPECT_EQ(frameWhen([&] { return fast->getActionByTag(1) == nullptr; }), 30);

    Node* changed = addNode();
    auto* speed = Speed::create(DelayTime::create(1.0f), 1.0f);
    changed->runAction(speed)->setTag(2);
    const int start = frame();
    stepFrames(30);
    speed->setSpeed(0.5f);
    EXPECT_EQ(speed->getSpeed(), 0.5f);
    // The first 30 frames use up 0.5 s of the delay. The other 0.5 s runs at half speed and takes
    // 60 frames, 90 in all; applying the new factor to the time already spent would give another
    // number.
    EXPECT_EQ(frameWhen([&] { return changed->getActionByTag(2) == nullptr; }) - start, 90);

    // A refused factor keeps the last good one.
    RefPtr<Speed> kept(Speed::create(DelayTime::create(1.0f), 3.0f));
    kept->setSpeed(-1.0f);
    // NaN makes every ordering comparison false, so a plain test for "less than zero" would let it
    // through. It is tried apart from the negative factor for that reason.
    kept->setSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(kept->getSpeed(), 3.0f);
}

TEST_F(ActionsTest, SpeedRunsAnEndlessActionAtItsFactor) {
    int count = 0;
    Node* node = addNode();
    auto* speed = Speed::create(RepeatForever::create(Sequence::create(
                                    DelayTime::create(0.1f), CallFunc::create([&count] { ++count; }))),
                                1.0f);
    node->runAction(speed);
    stepFrames(60);
    EXPECT_EQ(count, 10);
    // Another 60 frames at factor 2 are two inner seconds, so 20 more calls join the first 10.
    speed->setSpeed(2.0f);
    stepFrames(60);
    EXPECT_EQ(count, 30);
    // Zero is a valid factor, unlike a negative one: the action stays on the node but its time
    // stands still.
    speed->setSpeed(0.0f);
    stepFrames(60);
    EXPECT_EQ(count, 30);
}

TEST_F(ActionsTest, QuarterTimeScaleMakesAOneSecondDelayTakeFourSeconds) {
    // The scale belongs to the scheduler and so slows every action, where Speed changes only the
    // one it wraps. Each frame now counts for 1/240 s.
    Director::getInstance()->getScheduler()->setTimeScale(0.25f);
    std::vector<int> frames;
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(1.0f), recordFrame(&frames)));
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    stepFrames(120);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    // Frame 239 is still short of the full second of scaled time; the call may come only on frame
    // 240.
    stepFrames(119);
    EXPECT_TRUE(frames.empty());
    stepFrame();
    EXPECT_EQ(frames, std::vector<int>{240});
}

TEST_F(ActionsTest, ActionsWaitUntilTheirNodeRuns) {
    // Not yet on the scene: the time does not pass; it starts with the enter.
    std::vector<int> offStage;
    // Held by the test, because the node has no parent to keep it during the 100 frames before it
    // joins the scene.
    RefPtr<Node> later(Node::create());
    later->runAction(Sequence::create(DelayTime::create(0.5f), recordFrame(&offStage)));
    stepFrames(100);
    scene->addChild(later.get());
    stepFrames(40);
    // 100 frames of waiting plus the 30 frames of the delay. Had the time run off stage, the call
    // would have come as soon as the node entered.
    EXPECT_EQ(offStage, std::vector<int>{130});

    // Paused: the time does not pass until resumed.
    std::vector<int> paused;
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.5f), recordFrame(&paused)));
    stepFrames(10);
    node->pause();
    stepFrames(100);
    node->resume();
    stepFrames(40);
    // Ten of the delay's 30 frames passed before the pause, so 20 are left after the resume.
    // frame() - 40 is the frame at which the node was resumed.
    EXPECT_EQ(paused, std::vector<int>{frame() - 40 + 20});
}

TEST_F(ActionsTest, SequenceMembersReadTheirStartValuesWhenTheyBegin) {
    Node* node = addNode();
    node->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.5f, 0)));
    node->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(100, 0))));
    stepFrames(15);
    // Changed while both sequences are still in their delay. The fade and the move must start from
    // these values and not from those the node had at runAction().
    node->setOpacity(100);
    node->setPosition(Vec2(50, 0));
    stepFrames(30); // halfway through the second members
    // Halfway from 100 to 0 is 50, and halfway from 50 to 100 is 75. A move that had taken its
    // start at runAction() would go from 0 and be at 50 here.
    EXPECT_EQ(node->getOpacity(), 50);
    EXPECT_NEAR(node->getPositionX(), 75.0f, 1e-3f);
    stepFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionsTest, EmptyCompoundsEndOnTheirFirstStepWithoutTouchingTheNode) {
    Node* node = addNode(Vec2(3, 4));
    node->runAction(Sequence::createWithArray(std::vector<Action*>{}))->setTag(1);
    node->runAction(Spawn::create())->setTag(2);
    // With zero repetitions the inner move must not run at all, not even for the first step; the
    // position check below would show it.
    node->runAction(Repeat::create(MoveBy::create(1.0f, Vec2(10, 0)), 0))->setTag(3);
    stepFrame();
    for (int tag : {1, 2, 3})
        EXPECT_EQ(node->getActionByTag(tag), nullptr) << tag;
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

TEST_F(ActionsTest, RemoveSelfRemovesTheNodeWithItsActions) {
    Journal journal;
    int ticks = 0;
    std::vector<int> after;
    {
        // A plain pointer kept to this block, since the node is destroyed during the frames that
        // follow. A RefPtr here would keep it alive and the destructor entry would not appear.
        ProbeNode* node = ProbeNode::create("node", &journal);
        scene->addChild(node);
        node->runAction(RepeatForever::create(CallFunc::create([&ticks] { ++ticks; })));
        node->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), recordFrame(&after)));
    }
    stepFrames(29);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    stepFrame();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(journal.has("node.cleanup"));
    EXPECT_TRUE(journal.has("node.dtor"));
    stepFrames(10);
    EXPECT_TRUE(after.empty()); // cleaned up with the node: the rest of the sequence never runs
    // The endless call was added first, so it still gets its turn in frame 30, before the sequence
    // removes the node in that same frame.
    EXPECT_EQ(ticks, 30);
}

// Each callback stops the compound that is calling it, in the middle of that compound's step. The
// compound has to notice and leave its remaining members alone, although they have no length and
// would otherwise run in the same tick.
TEST_F(ActionsTest, ACallbackMayStopItsOwnCompound) {
    const struct {
        const char* name;
        std::function<Action*(Node*, int*)> make;
    } cases[] = {
        {"sequence",
         [](Node* n, int* later) {
             return Sequence::create(CallFunc::create([n] { n->stopAllActions(); }),
                                     CallFunc::create([later] { ++*later; }));
         }},
        {"spawn",
         [](Node* n, int* later) {
             return Spawn::create(CallFunc::create([n] { n->stopAllActions(); }),
                                  CallFunc::create([later] { ++*later; }));
         }},
        {"repeat",
         [](Node* n, int* later) {
             return Repeat::create(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }),
                                                    CallFunc::create([later] { ++*later; })),
                                   3);
         }},
        {"repeat forever",
         [](Node* n, int* later) {
             return RepeatForever::create(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }),
                                                           CallFunc::create([later] { ++*later; })));
         }},
        {"eased sequence",
         [](Node* n, int* later) {
             // The stop has to reach the sequence through the easing that wraps it, because the
             // node holds only the outer action.
             return EaseExponentialIn::create(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }),
                                                               CallFunc::create([later] { ++*later; })));
         }},
        {"removal",
         [](Node* n, int* later) {
             return Sequence::create(CallFunc::create([n] { n->removeFromParent(); }),
                                     CallFunc::create([later] { ++*later; }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int later = 0;
        RefPtr<Node> node(addNode()); // held: one case removes it from the scene
        node->runAction(c.make(node.get(), &later));
        // More than one frame, so that a repetition beginning on a later tick would be caught too.
        stepFrames(3);
        EXPECT_EQ(later, 0);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ACallbackMayRunItsOwnSequenceAgain) {
    Node* node = addNode();
    std::vector<int> first, second;
    RefPtr<Sequence> sequence;
    bool rerun = false;
    // Captures by reference: sequence is still null while the call is being built, and a RefPtr
    // copied into the call would make the sequence own itself.
    sequence = Sequence::create(CallFunc::create([&] {
                                    first.push_back(frame());
                                    // Lets the second run go on to its next member; without the
                                    // flag, each run would restart the sequence again.
                                    if (rerun) return;
                                    rerun = true;
                                    // Stopping makes the node give up its hold, so the RefPtr
                                    // outside is what keeps the sequence alive until it is run
                                    // again.
                                    node->stopAction(sequence.get());
                                    node->runAction(sequence.get());
                                }),
                                recordFrame(&second));
    node->runAction(sequence.get());
    stepFrames(3);
    // The restarted sequence begins on the next frame, not within the tick that restarted it. The
    // first run never reaches its second member, which therefore records frame 2 alone.
    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_EQ(second, std::vector<int>{2});
}

// A factory given bad input returns null and logs one line. A Sequence or Spawn refuses members
// without a fixed length, such as RepeatForever or Speed, because it needs each member's duration
// to divide up its time.
TEST_F(ActionsTest, RefusedArgumentsGiveNullAndOneLogLine) {
    const struct {
        const char* name;
        std::function<Action*()> make;
    } cases[] = {
        {"null sequence member",
         [] { return Sequence::create(MoveBy::create(1, Vec2(1, 0)), static_cast<MoveBy*>(nullptr)); }},
        {"endless sequence member",
         [] { return Sequence::create(DelayTime::create(1), RepeatForever::create(DelayTime::create(1))); }},
        {"untimed spawn member", [] { return Spawn::create(Speed::create(DelayTime::create(1), 1)); }},
        {"null repeat", [] { return Repeat::create(nullptr, 2); }},
        {"negative repeat", [] { return Repeat::create(DelayTime::create(1), -1); }},
        {"null repeat forever", [] { return RepeatForever::create(nullptr); }},
        {"null speed", [] { return Speed::create(nullptr, 1); }},
        {"negative speed", [] { return Speed::create(DelayTime::create(1), -2); }},
        {"NaN speed",
         [] { return Speed::create(DelayTime::create(1), std::numeric_limits<float>::quiet_NaN()); }},
        {"null easing", [] { return EaseExponentialIn::create(nullptr); }},
        {"negative jumps", [] { return JumpBy::create(1, Vec2(1, 0), 10, -1); }},
        {"null animation", [] { return Animate::create(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        EXPECT_EQ(c.make(), nullptr);
        // The log is cleared before each case, so the count also covers the valid inner actions
        // built along the way, which must log nothing.
        EXPECT_EQ(logLines().size(), 1u);
    }
}

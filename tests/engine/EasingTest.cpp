// The easing curves, eased compounds and the reverses of eased actions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"

using engine::Action;
using engine::ActionInterval;
using engine::DelayTime;
using engine::EaseAction;
using engine::EaseBackIn;
using engine::EaseBackOut;
using engine::EaseCubicIn;
using engine::EaseElasticOut;
using engine::EaseExponentialIn;
using engine::EaseExponentialOut;
using engine::EaseSineInOut;
using engine::FadeTo;
using engine::MoveBy;
using engine::MoveTo;
using engine::Node;
using engine::RefPtr;
using engine::Sequence;
using engine::Spawn;
using engine::Vec2;

namespace {

class EasingTest : public actiontest::ActionTest {};

using Maker = std::function<EaseAction*(ActionInterval*)>;

struct NamedEasing {
    const char* name;
    Maker make;
};

// Tests loop over this table, so an entry added here also gets the end-point and landing checks.
// Its formula values and its reverse need rows of their own in the case tables below.
const NamedEasing kEasings[] = {
    {"exponential in", [](ActionInterval* a) -> EaseAction* { return EaseExponentialIn::create(a); }},
    {"exponential out", [](ActionInterval* a) -> EaseAction* { return EaseExponentialOut::create(a); }},
    {"back in", [](ActionInterval* a) -> EaseAction* { return EaseBackIn::create(a); }},
    {"back out", [](ActionInterval* a) -> EaseAction* { return EaseBackOut::create(a); }},
    {"sine in out", [](ActionInterval* a) -> EaseAction* { return EaseSineInOut::create(a); }},
    {"cubic in", [](ActionInterval* a) -> EaseAction* { return EaseCubicIn::create(a); }},
    {"elastic out", [](ActionInterval* a) -> EaseAction* { return EaseElasticOut::create(a); }},
};

// Returns a reference into the static table, so it stays valid for the whole run. An unmatched
// name yields the first entry, exponential in, so names in the case tables must match kEasings
// letter for letter.
const NamedEasing& easing(const std::string& name) {
    for (const auto& e : kEasings)
        if (name == e.name) return e;
    return kEasings[0];
}

} // namespace

TEST_F(EasingTest, CurvesAreExactAtTheEndsAndFollowTheirFormulas) {
    // The values come from closed formulas. Exponential in is 2^(10(t - 1)), so 0.9 gives 2^-1 =
    // 0.5. Elastic out at 0.15 is 1 + 2^-1.5 = 1.3535534, with its sine factor at the peak; at
    // 0.075 the sine is zero and the curve crosses 1.
    const struct {
        const char* name;
        float t, expected;
    } cases[] = {
        {"exponential in", 0.5f, 0.03125f},  {"exponential in", 0.9f, 0.5f},
        {"exponential out", 0.5f, 0.96875f}, {"exponential out", 0.1f, 0.5f},
        {"back in", 0.5f, -0.0876975f},      {"back in", 0.25f, -0.0641365f},
        {"back out", 0.5f, 1.0876975f},      {"back out", 0.75f, 1.0641365f},
        {"sine in out", 0.5f, 0.5f},         {"sine in out", 0.25f, 0.1464466f},
        {"cubic in", 0.5f, 0.125f},          {"cubic in", 0.2f, 0.008f},
        {"elastic out", 0.5f, 1.015625f},    {"elastic out", 0.075f, 1.0f},
        {"elastic out", 0.15f, 1.3535534f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.t));
        RefPtr<EaseAction> e(easing(c.name).make(DelayTime::create(1.0f)));
        EXPECT_NEAR(e->ease(c.t), c.expected, 2e-6f);
    }
    // The ends are compared without tolerance. The plain exponential formula would give 2^-10,
    // about 0.00098, at t = 0, and the action would start with a small jump, so both ends must
    // come out exact.
    for (const auto& e : kEasings) {
        SCOPED_TRACE(e.name);
        RefPtr<EaseAction> action(e.make(DelayTime::create(1.0f)));
        EXPECT_EQ(action->ease(0.0f), 0.0f);
        EXPECT_EQ(action->ease(1.0f), 1.0f);
    }
}

TEST_F(EasingTest, AnEasedMoveFollowsTheCurveAndLandsExactly) {
    for (const auto& e : kEasings) {
        SCOPED_TRACE(e.name);
        Node* node = addNode(Vec2(10, 0));
        // The RefPtr keeps the easing alive for the check below, which queries the same curve that
        // drives the move.
        RefPtr<EaseAction> eased(e.make(MoveBy::create(0.5f, Vec2(-512, 0))));
        node->runAction(eased.get())->setTag(1);
        stepFrames(15);
        // 15 frames of 1/60 s are 0.25 s, so t is 0.5. Back out is then 1.0877 and puts the node
        // at about 10 - 556.9 = -546.9, past its target of -502.
        const float t = 15 * kFrameTime / 0.5f;
        EXPECT_NEAR(node->getPositionX(), 10 - 512 * eased->ease(t), 1e-3f);
        // After 29 of 30 frames the action can still be found by its tag; the 30th ends it, and
        // even a curve that overshoots must leave the node on 10 - 512 = -502.
        stepFrames(14);
        EXPECT_NE(node->getActionByTag(1), nullptr);
        stepFrame();
        EXPECT_EQ(node->getActionByTag(1), nullptr);
        EXPECT_FLOAT_EQ(node->getPositionX(), -502.0f);
    }
}

TEST_F(EasingTest, EasingsWrapSpawnsAndSequences) {
    Node* spawned = addNode();
    spawned->runAction(
        EaseSineInOut::create(Spawn::create(MoveBy::create(1.0f, Vec2(100, 0)), FadeTo::create(0.5f, 0))));
    stepFrames(15); // eased 0.1464: the fade (half as long) at 0.2929
    EXPECT_NEAR(spawned->getPositionX(), 14.64466f, 1e-3f);
    EXPECT_EQ(spawned->getOpacity(), 180); // 255 x (1 - 0.2929) = 180.3
    stepFrames(45);
    EXPECT_FLOAT_EQ(spawned->getPositionX(), 100.0f);
    EXPECT_EQ(spawned->getOpacity(), 0);

    int calls = 0;
    Node* sequenced = addNode();
    sequenced->runAction(EaseCubicIn::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                              engine::CallFunc::create([&calls] { ++calls; }),
                                                              MoveBy::create(0.5f, Vec2(0, 10)))));
    stepFrames(30); // eased 0.125 of 1 s: a quarter into the first move
    EXPECT_NEAR(sequenced->getPositionX(), 2.5f, 1e-3f);
    EXPECT_EQ(calls, 0);
    // The callback sits halfway through the sequence, which cubic easing reaches when t^3 = 0.5,
    // at t of about 0.794 or frame 48 of 60. It must have run exactly once by the end.
    stepFrames(30);
    EXPECT_NEAR(sequenced->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(sequenced->getPositionY(), 10.0f, 1e-4f);
    EXPECT_EQ(calls, 1);
}

TEST_F(EasingTest, AnOvershootingEasingCarriesTheLastMemberPastItsEnd) {
    Node* node = addNode();
    node->runAction(EaseBackOut::create(
        Sequence::create(engine::DelayTime::create(0.25f), MoveBy::create(0.25f, Vec2(100, 0)))));
    stepFrames(20); // t = 0.667: back-out 1.089, beyond the end of the move
    // Eased time is about 1.089 x 0.5 s = 0.545 s, of which the delay takes 0.25 s. That puts the
    // move at about 1.18 of its length; clamping it to 1 would stop the node at 100 and fail here.
    EXPECT_GT(node->getPositionX(), 100.0f);
    stepFrames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(EasingTest, ReversesSwapToTheOppositeEasingAroundTheReversedAction) {
    const struct {
        const char* name;
        const char* opposite; // null: the mirror curve 1 - f(1 - t)
    } cases[] = {
        {"exponential out", "exponential in"},
        {"exponential in", "exponential out"},
        {"back out", "back in"},
        {"back in", "back out"},
        {"sine in out", "sine in out"},
        {"cubic in", nullptr},
        {"elastic out", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<EaseAction> forward(easing(c.name).make(MoveBy::create(0.5f, Vec2(-40, 6))));
        RefPtr<Action> reversed(forward->reverse());
        auto* ease = dynamic_cast<EaseAction*>(reversed.get());
        ASSERT_NE(ease, nullptr);
        auto* inner = dynamic_cast<MoveBy*>(ease->getInnerAction());
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getDuration(), 0.5f);
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
            // Without a named opposite the curve is mirrored: for cubic in, t = 0.5 must give 1 -
            // 0.125 = 0.875.
            const float expected =
                c.opposite ? RefPtr<EaseAction>(easing(c.opposite).make(DelayTime::create(1.0f)))->ease(t)
                           : 1.0f - forward->ease(1.0f - t);
            EXPECT_NEAR(ease->ease(t), expected, 1e-6f) << t;
        }
        // The reverse of the reverse is the original curve again.
        RefPtr<Action> again(ease->reverse());
        auto* back = dynamic_cast<EaseAction*>(again.get());
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->ease(0.3f), forward->ease(0.3f), 1e-6f);

        // Entry, wait, reversed entry: back where it began.
        Node* node = addNode(Vec2(300, 200));
        // Both easings run for the first time here: 30 frames out to (260, 206), 15 of waiting and
        // 30 back make 75. The reversed move has to undo the first one exactly.
        node->runAction(Sequence::create(forward.get(), DelayTime::create(0.25f), ease));
        stepFrames(75);
        EXPECT_NEAR(node->getPositionX(), 300.0f, 1e-3f);
        EXPECT_NEAR(node->getPositionY(), 200.0f, 1e-3f);
    }
}

TEST_F(EasingTest, AnEasedActionWithoutAReverseHasNone) {
    RefPtr<EaseAction> eased(EaseExponentialIn::create(MoveTo::create(1.0f, Vec2(5, 5))));
    // Cleared straight before the call, so the one line counted below is what reverse() logs when
    // the inner action, a MoveTo, has no reverse.
    clearLog();
    EXPECT_EQ(eased->reverse(), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
}

// What each concrete action does to its node: paths, scale, rotation, fades, tint, blink,
// instants, frame animation, and the bases the game derives from.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Texture.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

using actiontest::SetterProbe;
using engine::Action;
using engine::ActionInterval;
using engine::Animate;
using engine::Animation;
using engine::AnimationCache;
using engine::BezierBy;
using engine::BezierConfig;
using engine::BezierTo;
using engine::Blink;
using engine::CallFunc;
using engine::Color3B;
using engine::DelayTime;
using engine::EaseBackOut;
using engine::FadeIn;
using engine::FadeOut;
using engine::FadeTo;
using engine::Hide;
using engine::JumpBy;
using engine::JumpTo;
using engine::MoveBy;
using engine::MoveTo;
using engine::Node;
using engine::Place;
using engine::Rect;
using engine::RefPtr;
using engine::RepeatForever;
using engine::RotateBy;
using engine::RotateTo;
using engine::ScaleBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Show;
using engine::Sprite;
using engine::SpriteFrame;
using engine::Texture;
using engine::TintTo;
using engine::Vec2;

namespace {

// Adds nothing to the shared fixture except a suite name. Frame counts in these tests assume 60
// frames to the second: an action of 1 s is at t = 0.5 after stepFrames(30) and ends on frame 60.
class ActionEffectsTest : public actiontest::ActionTest {};

// Compares the axes separately, so a failure shows which of x and y is off. Mid-path checks use
// the loose default tolerance, and several end positions pass a tighter one.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

// --- Paths -----------------------------------------------------------------------------------

TEST_F(ActionEffectsTest, MovesRunningTogetherAddUp) {
    // Each move has to add its own share to the node instead of writing start + delta * t. With
    // absolute writes the second move would overwrite the first, and the halfway point would be
    // (0, 5), not (5, 5).
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    node->runAction(MoveBy::create(1.0f, Vec2(0, 10)));
    stepFrames(30);
    expectNear(node->getPosition(), Vec2(5, 5));
    stepFrames(30);
    expectNear(node->getPosition(), Vec2(10, 10), 1e-4f);

    // An absolute move and a relative one on the same node.
    Node* mixed = addNode(Vec2(20, 20));
    // The absolute move turns into a delta when it starts: (100, 20) - (20, 20) = (80, 0). The
    // relative one adds (0, 50), which gives (100, 70).
    mixed->runAction(MoveTo::create(1.0f, Vec2(100, 20)));
    mixed->runAction(MoveBy::create(1.0f, Vec2(0, 50)));
    stepFrames(60);
    expectNear(mixed->getPosition(), Vec2(100, 70), 1e-4f);
}

TEST_F(ActionEffectsTest, AMoveKeepsWhatElseMovedTheNode) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    stepFrames(30);
    // Shifts y in mid-move and leaves x where the action put it. The remaining 30 steps must build
    // on the node's current position, because recomputing from the start position would pull y
    // back to 0.
    node->setPosition(Vec2(node->getPositionX(), 40));
    stepFrames(30);
    expectNear(node->getPosition(), Vec2(100, 40), 1e-4f);
}

TEST_F(ActionEffectsTest, PathsFollowTheirFormulasFromTheStart) {
    // The absolute curve is the relative one shifted by the start (20, 20), so both bezier cases
    // expect the same positions. Halfway, the relative offset is (3 * (0, 100) + 3 * (100, 100) +
    // (100, 0)) / 8 = (50, 75), hence (70, 95) on the node.
    const BezierConfig relative{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)};
    const BezierConfig absolute{Vec2(20, 120), Vec2(120, 120), Vec2(120, 20)};
    // Two hops over (100, 20) at height 50: at frame 15, t = 0.25 and u = 0.5, so y = 20 * 0.25 +
    // 4 * 50 * 0.25 = 55. At frame 30 the first hop has landed (u = 0), and the 10 that is left
    // comes from the slope alone. Zero jumps must give a flat path.
    const struct {
        const char* name;
        Vec2 start;
        std::function<Action*()> make;
        // Frame numbers count from the start of the action and must ascend, as the loop steps
        // forward by the difference between neighbours.
        std::vector<std::pair<int, Vec2>> checks; // after frame n, the position
    } cases[] = {
        {"move to",
         Vec2(10, 10),
         [] { return MoveTo::create(1.0f, Vec2(110, 60)); },
         {{30, Vec2(60, 35)}, {60, Vec2(110, 60)}}},
        // JumpBy: (dx t, dy t + 4 h u (1 - u)), u = frac(t jumps).
        {"jump by",
         Vec2(0, 0),
         [] { return JumpBy::create(1.0f, Vec2(100, 20), 50, 2); },
         {{15, Vec2(25, 55)}, {30, Vec2(50, 10)}, {45, Vec2(75, 65)}, {60, Vec2(100, 20)}}},
        {"jump to",
         Vec2(10, 10),
         [] { return JumpTo::create(1.0f, Vec2(110, 10), 30, 1); },
         {{30, Vec2(60, 40)}, {60, Vec2(110, 10)}}},
        {"no jumps",
         Vec2(0, 0),
         [] { return JumpBy::create(1.0f, Vec2(60, 0), 30, 0); },
         {{30, Vec2(30, 0)}}},
        // Cubic from the start via c1, c2 to the end: at t = 0.5, (3 c1 + 3 c2 + end) / 8.
        {"bezier by",
         Vec2(20, 20),
         [relative] { return BezierBy::create(1.0f, relative); },
         {{30, Vec2(70, 95)}, {60, Vec2(120, 20)}}},
        {"bezier to",
         Vec2(20, 20),
         [absolute] { return BezierTo::create(1.0f, absolute); },
         {{30, Vec2(70, 95)}, {60, Vec2(120, 20)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode(c.start);
        node->runAction(c.make());
        int at = 0;
        for (const auto& [frameNumber, expected] : c.checks) {
            // For checks at 15, 30, 45 and 60 this steps 15 frames each time.
            stepFrames(frameNumber - at);
            at = frameNumber;
            SCOPED_TRACE(frameNumber);
            expectNear(node->getPosition(), expected, 2e-3f);
        }
        // Takes the node out before the next case. The "no jumps" case is checked at frame 30
        // only, so its action is still running here.
        node->removeFromParent();
    }
}

// Values move linearly, so the halfway column is the mean of start and end. Rotating from 350 to
// 10 passes through 180, the long way round, because the angle is treated as a plain number and
// not reduced to the shorter arc.
TEST_F(ActionEffectsTest, ScaleAndRotationGoStraightFromTheirStartValues) {
    const struct {
        const char* name;
        float startScale, startRotation;
        std::function<Action*()> make;
        // The half values are checked after 30 frames and the end values after 60. For a factor of
        // 1.5 from scale 2 the end is 2 * 1.5 = 3 and the half is 2.5.
        float halfX, halfY, halfRotation, endX, endY, endRotation;
    } cases[] = {
        {"scale to", 1, 0, [] { return ScaleTo::create(1.0f, 2.0f); }, 1.5f, 1.5f, 0, 2, 2, 0},
        {"scale to x y", 1, 0, [] { return ScaleTo::create(1.0f, 2.0f, 3.0f); }, 1.5f, 2, 0, 2, 3, 0},
        {"scale by ends at start x factor", 2, 0, [] { return ScaleBy::create(1.0f, 1.5f); }, 2.5f, 2.5f, 0,
         3, 3, 0},
        {"scale by x y", 2, 0, [] { return ScaleBy::create(1.0f, 0.5f, 2.0f); }, 1.5f, 3, 0, 1, 4, 0},
        {"rotate to does not wrap", 1, 350, [] { return RotateTo::create(1.0f, 10.0f); }, 1, 1, 180, 1, 1,
         10},
        {"rotate to negative", 1, 2.5f, [] { return RotateTo::create(1.0f, -5.0f); }, 1, 1, -1.25f, 1, 1, -5},
        {"rotate by adds", 1, 45, [] { return RotateBy::create(1.0f, 90.0f); }, 1, 1, 90, 1, 1, 135},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // The start values go in before runAction, since the action takes its starting point from
        // the node when it starts.
        node->setScale(c.startScale);
        node->setRotation(c.startRotation);
        node->runAction(c.make());
        stepFrames(30);
        EXPECT_NEAR(node->getScaleX(), c.halfX, 1e-4f);
        EXPECT_NEAR(node->getScaleY(), c.halfY, 1e-4f);
        EXPECT_NEAR(node->getRotation(), c.halfRotation, 1e-3f);
        stepFrames(30);
        // The end is held to float equality, tighter than the halfway check: the last step has to
        // land on the target without leftover rounding error.
        EXPECT_FLOAT_EQ(node->getScaleX(), c.endX);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.endY);
        EXPECT_FLOAT_EQ(node->getRotation(), c.endRotation);
    }
}

TEST_F(ActionEffectsTest, ScaleByAndItsReversePulseBackToTheStart) {
    Node* node = addNode();
    // The reverse scales by 1 / 1.1 over the same 0.5 s, so one grow and shrink pair takes 60
    // frames and multiplies the scale by 1.
    auto* grow = ScaleBy::create(0.5f, 1.1f);
    node->runAction(RepeatForever::create(Sequence::create(grow, grow->reverse())));
    stepFrames(30);
    EXPECT_NEAR(node->getScale(), 1.1f, 1e-5f);
    stepFrames(30);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-5f);
    // Ten more pulses of 60 frames. Each pass starts from the scale the previous one left, so an
    // error at the end of a pass would build up here.
    stepFrames(600);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-4f); // no drift over many pulses
}

TEST_F(ActionEffectsTest, ReversesUndoTheMoveOrScale) {
    // The RefPtrs keep both actions alive for as long as the test uses them, independent of who
    // else holds them.
    RefPtr<MoveBy> move(MoveBy::create(0.7f, Vec2(-30, 12)));
    RefPtr<Action> back(move->reverse());
    auto* backMove = dynamic_cast<MoveBy*>(back.get());
    ASSERT_NE(backMove, nullptr);
    EXPECT_EQ(backMove->getDuration(), 0.7f);

    Node* node = addNode(Vec2(5, 5));
    // Each half lasts 0.7 s, or 42 frames, so the pair ends on frame 84 with the node back at its
    // start.
    node->runAction(Sequence::create(move.get(), backMove));
    stepFrames(84);
    expectNear(node->getPosition(), Vec2(5, 5), 1e-4f);

    // A factor of 0 has no inverse, so reverse() returns null and logs a single line. The log is
    // cleared after create, so the count covers the reverse() call alone.
    RefPtr<ScaleBy> flat(ScaleBy::create(1.0f, 0.0f));
    clearLog();
    EXPECT_EQ(flat->reverse(), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
    // An absolute move has no opposite that could be built without knowing where it started, so
    // its reverse is null too.
    RefPtr<MoveTo> absolute(MoveTo::create(1.0f, Vec2(1, 1)));
    EXPECT_EQ(absolute->reverse(), nullptr);
}

// --- Opacity, colour, visibility -------------------------------------------------------------

TEST_F(ActionEffectsTest, FadesGoFromTheCurrentOpacityAndRound) {
    // The third column is the opacity after 20 of 60 frames. Fading in from 100 gives 100 + 155 /
    // 3 = 151.67, which must round to 152, where truncation would give 151. Fading out from 200
    // gives 133.33, which rounds down to 133.
    const struct {
        const char* name;
        uint8_t start;
        std::function<Action*()> make;
        uint8_t third, end;
    } cases[] = {
        // At a third of the way, so the rounding is not a tie.
        {"fade in from 100", 100, [] { return FadeIn::create(1.0f); }, 152, 255}, // 151.67
        {"fade out from 200", 200, [] { return FadeOut::create(1.0f); }, 133, 0}, // 133.33
        {"fade to 30", 255, [] { return FadeTo::create(1.0f, 30); }, 180, 30},
        {"fade to full from 0", 0, [] { return FadeTo::create(1.0f, 255); }, 85, 255},
        {"fade in when already opaque", 255, [] { return FadeIn::create(1.0f); }, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetterProbe* node = SetterProbe::create();
        scene->addChild(node);
        // Set before the action runs, because the fade begins at the opacity the node has when it
        // starts.
        node->setOpacity(c.start);
        node->runAction(c.make());
        stepFrames(20);
        EXPECT_EQ(node->getOpacity(), c.third);
        stepFrames(40);
        EXPECT_EQ(node->getOpacity(), c.end);
        // At least 60 and not exactly 60, because the test itself also calls setOpacity on the
        // probe before the action runs.
        EXPECT_GE(node->opacityCalls, 60); // every step through setOpacity
    }
}

TEST_F(ActionEffectsTest, TintBlendsThroughSetColor) {
    SetterProbe* node = SetterProbe::create();
    scene->addChild(node);
    // The expected (255, 170, 170) follows from a white start: after a third of the time green and
    // blue have dropped by 255 / 3 = 85, while red is already at its target.
    node->runAction(TintTo::create(1.0f, 255, 0, 0));
    stepFrames(20);
    EXPECT_EQ(node->getColor(), Color3B(255, 170, 170));
    stepFrames(40);
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 0));
    // One call for each of the 60 steps. This count must come before the test's own setColor call
    // below.
    EXPECT_EQ(node->colorCalls, 60);

    node->setColor(Color3B(10, 20, 30));
    node->runAction(TintTo::create(0.5f, Color3B(30, 20, 10)));
    // 15 of 30 frames is halfway: red rises from 10 to 20, green stays at 20 and blue falls from
    // 30 to 20.
    stepFrames(15);
    EXPECT_EQ(node->getColor(), Color3B(20, 20, 20));
}

TEST_F(ActionEffectsTest, BlinkHidesTheFirstHalfOfEachPeriodAndRestoresAtTheEnd) {
    // Blink(1 s, 2): periods of 0.5 s, hidden for the first 0.25 s of each.
    const struct {
        // The checks sit one frame either side of the switches at 15, 30 and 45, where float
        // rounding could tip the result either way.
        int frame;
        bool visible;
    } checks[] = {{1, false},  {14, false}, {16, true}, {29, true},
                  {31, false}, {44, false}, {46, true}, {59, true}};
    // The phases are the same for a node that starts hidden. Just the value restored at the end
    // depends on the start.
    for (bool startVisible : {true, false}) {
        SCOPED_TRACE(startVisible);
        Node* node = addNode();
        node->setVisible(startVisible);
        node->runAction(Blink::create(1.0f, 2));
        int at = 0;
        for (const auto& check : checks) {
            stepFrames(check.frame - at);
            at = check.frame;
            EXPECT_EQ(node->isVisible(), check.visible) << "frame " << check.frame;
        }
        // Frame 60, the end of the blink. A node that was hidden before must be hidden again,
        // although the last phase showed it.
        stepFrame();
        EXPECT_EQ(node->isVisible(), startVisible);
    }
}

TEST_F(ActionEffectsTest, AStoppedBlinkRestoresTheVisibility) {
    Node* node = addNode();
    // Twelve blinks in 3.6 s make periods of 0.3 s, or 18 frames, hidden for the first 9. Frame 4
    // is therefore well inside a hidden phase, so a stop that restored nothing would leave the
    // node invisible.
    auto* blink = node->runAction(Blink::create(3.6f, 12));
    stepFrames(4);
    ASSERT_FALSE(node->isVisible());
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());

    // Stopped with the node's clean-up (the removal of a tagged blink, say).
    RefPtr<Node> other(addNode());
    // Five blinks in 1 s make periods of 12 frames, hidden for the first 6, so the node is hidden
    // at frame 2. The RefPtr keeps it alive after its removal, so its visibility can still be
    // read.
    other->runAction(Blink::create(1.0f, 5));
    stepFrames(2);
    ASSERT_FALSE(other->isVisible());
    other->removeFromParent();
    EXPECT_TRUE(other->isVisible());
}

TEST_F(ActionEffectsTest, ARepeatedBlinkShowsTheNodeBetweenBlinks) {
    Node* node = addNode();
    // One blink per second: hidden for the first half second, up to about frame 30, then shown
    // until the next blink takes over.
    node->runAction(RepeatForever::create(Blink::create(1.0f, 1)));
    const struct {
        int frame;
        bool visible;
        // At 1 s the next blink begins at once, hidden: left-over time carries into it.
    } checks[] = {{10, false}, {40, true}, {59, true}, {60, false}, {70, false}, {100, true}};
    int at = 0;
    for (const auto& check : checks) {
        stepFrames(check.frame - at);
        at = check.frame;
        EXPECT_EQ(node->isVisible(), check.visible) << "frame " << check.frame;
    }
}

TEST_F(ActionEffectsTest, InstantsActThroughTheVirtualSetters) {
    SetterProbe* node = SetterProbe::create();
    scene->addChild(node);
    // Both instants finish within one step, as the sequence does not wait a frame between them.
    node->runAction(Sequence::create(Hide::create(), Place::create(Vec2(7, 8))));
    stepFrame();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    node->runAction(Show::create());
    stepFrame();
    EXPECT_TRUE(node->isVisible());
    // Hide and Show account for the two visibility calls and Place for the single position call. A
    // subclass that overrides these setters therefore sees the changes.
    EXPECT_EQ(node->visibleCalls, 2);
    EXPECT_EQ(node->positionCalls, 1);
}

TEST_F(ActionEffectsTest, EveryPositionChangeGoesThroughTheVectorSetter) {
    const BezierConfig curve{Vec2(0, 10), Vec2(10, 10), Vec2(10, 0)};
    // Factories instead of finished actions, so each action is created in its own pass of the
    // loop, just before it is run.
    const std::function<Action*()> makers[] = {
        [] { return MoveBy::create(0.5f, Vec2(10, 0)); },
        [] { return MoveTo::create(0.5f, Vec2(10, 0)); },
        [] { return JumpBy::create(0.5f, Vec2(10, 0), 5, 1); },
        [] { return JumpTo::create(0.5f, Vec2(10, 0), 5, 1); },
        [curve] { return BezierBy::create(0.5f, curve); },
        [curve] { return BezierTo::create(0.5f, curve); },
        [] { return EaseBackOut::create(MoveBy::create(0.5f, Vec2(10, 0))); },
    };
    for (size_t i = 0; i < std::size(makers); ++i) {
        SCOPED_TRACE(i);
        SetterProbe* node = SetterProbe::create();
        scene->addChild(node);
        node->runAction(makers[i]());
        stepFrames(30);
        // 0.5 s is 30 frames with one setter call each, the last one included. The eased move must
        // not write twice, once for the wrapper and once for the inner action. A node class that
        // overrides the vector setter alone thus misses no step.
        EXPECT_EQ(node->positionCalls, 30);
        EXPECT_EQ(node->positionXYCalls, 0);
    }
}

TEST_F(ActionEffectsTest, ZeroSecondActionsReachTheirEndOnTheFirstStep) {
    Node* node = addNode();
    node->setOpacity(10);
    // With a duration of 0 there is no meaningful elapsed / duration, so the first step has to go
    // straight to t = 1. The move and the jump both change the position, and their deltas add up
    // to (4, 0) + (0, 6) = (4, 6).
    for (Action* a : std::initializer_list<Action*>{
             MoveBy::create(0, Vec2(4, 0)), ScaleTo::create(0, 3.0f), RotateBy::create(0, 30),
             FadeTo::create(0, 99), TintTo::create(0, 1, 2, 3), JumpBy::create(0, Vec2(0, 6), 50, 3)})
        node->runAction(a);
    stepFrame();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(4, 6));
    EXPECT_EQ(node->getScale(), 3.0f);
    EXPECT_EQ(node->getRotation(), 30.0f);
    EXPECT_EQ(node->getOpacity(), 99);
    EXPECT_EQ(node->getColor(), Color3B(1, 2, 3));
}

// --- Frame animation -------------------------------------------------------------------------

namespace {

// Cuts an 80 x 16 strip into five 16 x 16 frames. Animations use frames 0 to 3 while the sprite
// starts on frame 4, so an index of 4 can only mean the original frame is showing.
class AnimateTest : public actiontest::ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        texture = Texture::createEmpty(80, 16, "strip");
        for (int i = 0; i < 5; ++i)
            frames.pushBack(SpriteFrame::createWithTexture(texture.get(), Rect(16.0f * i, 0, 16, 16)));
        sprite = Sprite::createWithSpriteFrame(frames.at(4)); // the last one is not in the animation
        scene->addChild(sprite);
    }
    // One pass lasts four times the delay, and loops multiplies that: a delay of 0.1 with two
    // loops runs for 0.8 s.
    Animation* fourFrames(float delay, unsigned loops = 1) {
        engine::Vector<SpriteFrame*> four;
        for (int i = 0; i < 4; ++i)
            four.pushBack(frames.at(i));
        return Animation::createWithSpriteFrames(four, delay, loops);
    }
    // Turns the sprite's current frame into its position in the strip, so the tests can compare
    // plain numbers.
    long shownIndex() const { return frames.indexOf(sprite->getSpriteFrame()); }

    RefPtr<Texture> texture;
    engine::Vector<SpriteFrame*> frames;
    // A plain pointer to the sprite that SetUp adds to the scene.
    Sprite* sprite = nullptr;
};

} // namespace

TEST_F(AnimateTest, ShowsFrameFloorOfTTimesNAndLeavesTheLast) {
    AnimationCache::getInstance()->addAnimation(fourFrames(0.1f), "walk");
    auto* animate = Animate::create(AnimationCache::getInstance()->getAnimation("walk"));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.4f);
    sprite->runAction(animate)->setTag(1);
    // The cache lets go at once; the action holds the animation to its end.
    AnimationCache::getInstance()->removeAnimation("walk");

    // The index is floor(t * 4): at frame 15, t = 0.25 / 0.4 = 0.625, which gives 2. At frame 24,
    // t = 1 would give 4, one past the last frame, so the index has to stay at 3.
    const struct {
        int frame;
        long index;
    } checks[] = {{1, 0}, {3, 0}, {9, 1}, {15, 2}, {21, 3}, {24, 3}};
    int at = 0;
    for (const auto& check : checks) {
        stepFrames(check.frame - at);
        at = check.frame;
        EXPECT_EQ(shownIndex(), check.index) << "frame " << check.frame;
    }
    EXPECT_EQ(sprite->getActionByTag(1), nullptr); // 0.4 s = 24 frames
    // With no restore asked for, the last frame stays on the sprite after the action has gone.
    stepFrames(10);
    EXPECT_EQ(shownIndex(), 3);
}

TEST_F(AnimateTest, LoopsCycleThroughTheFramesAndTheOriginalMayComeBack) {
    // Two passes of four frames at 0.1 s last 0.8 s, so the action ends on frame 48.
    Animation* twice = fourFrames(0.1f, 2);
    twice->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(twice))->setTag(1);
    stepFrames(27); // t = 0.5625 of 8 frames: frame 4, the first of the second pass
    EXPECT_EQ(shownIndex(), 0);
    stepFrames(20); // 47: t = 0.979 -> frame 7 -> 3
    EXPECT_EQ(shownIndex(), 3);
    stepFrame();
    EXPECT_EQ(sprite->getActionByTag(1), nullptr);
    EXPECT_EQ(shownIndex(), 4); // the frame the sprite had before
}

TEST_F(AnimateTest, RepeatedForeverInsideASpeedAction) {
    // One pass lasts 4 * 0.05 = 0.2 s, or 12 frames at normal speed.
    auto* speed = engine::Speed::create(RepeatForever::create(Animate::create(fourFrames(0.05f))), 1.0f);
    sprite->runAction(speed);
    stepFrames(4); // 0.0667 s: frame 1
    EXPECT_EQ(shownIndex(), 1);
    stepFrames(8); // 0.2 s: the start of the second pass
    EXPECT_EQ(shownIndex(), 0);
    // A new speed affects the coming steps and leaves the time already played alone: 3 frames at
    // double speed are 0.1 s, two animation frames on from index 0.
    speed->setSpeed(2.0f);
    stepFrames(3); // + 0.1 s of animation
    EXPECT_EQ(shownIndex(), 2);
}

TEST_F(AnimateTest, ANodeThatIsNotASpriteIsLeftAlone) {
    Node* node = addNode();
    clearLog();
    node->runAction(Animate::create(fourFrames(0.1f)))->setTag(1);
    // The one log line is written when the action starts, before any step. The action still runs
    // its 24 frames and ends, so a sequence around it would not hang.
    EXPECT_EQ(logLines().size(), 1u);
    stepFrames(24);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
}

// --- Bases the game derives from -------------------------------------------------------------

namespace {

// Animates an offset kept outside the node, like a scroll container's move.
class OffsetMoveTo : public MoveTo {
public:
    // The offset pointer is set before init and is not owned, so the variable it points to must
    // outlive the action.
    static OffsetMoveTo* create(float duration, const Vec2& to, Vec2* offset) {
        return engine::createRef(new (std::nothrow) OffsetMoveTo(), [&](OffsetMoveTo* a) {
            a->_offset = offset;
            return a->initWithDuration(duration, to);
        });
    }
    // Calls the start of ActionInterval and bypasses the one in MoveTo, then takes the start from
    // the offset instead of the node. From (0, 40) to (120, 0) the delta is (120, -40).
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        _startPosition = *_offset;
        _positionDelta = _endPosition - _startPosition;
    }
    // Writes an absolute value, so changes made to the offset from elsewhere are lost at the next
    // step. t is not clamped: easing may pass values above 1, and these carry the offset beyond
    // its end.
    void update(float t) override { *_offset = _startPosition + _positionDelta * t; }

private:
    Vec2* _offset = nullptr;
};

// A delay whose length is chosen by its own init.
class ChosenDelay : public DelayTime {
public:
    // The length is the sum of both arguments: 0.2 + 0.05 gives 0.25 s, or 15 frames.
    static ChosenDelay* create(float first, float second) {
        return engine::createRef(new (std::nothrow) ChosenDelay(),
                                 [&](ChosenDelay* a) { return a->initWithDuration(first + second); });
    }
};

} // namespace

TEST_F(ActionEffectsTest, SubclassesOfMoveToAndDelayTimeDriveTheirOwnState) {
    Vec2 offset(0, 40);
    bool finished = false;
    Node* node = addNode(Vec2(3, 3));
    node->runAction(Sequence::create(EaseBackOut::create(OffsetMoveTo::create(0.5f, Vec2(120, 0), &offset)),
                                     CallFunc::create([&] { finished = true; })));
    // Frame 20 of 30, where the eased t is already above 1. It comes back to 1 by the last step,
    // so the offset settles on its end.
    stepFrames(20);
    EXPECT_GT(offset.x, 120.0f); // the back-out overshoot
    stepFrames(10);
    EXPECT_TRUE(finished);
    EXPECT_EQ(offset, Vec2(120, 0));
    // The node is just the carrier of the action here. Its own position must not change.
    EXPECT_EQ(node->getPosition(), Vec2(3, 3));

    std::vector<int> frames;
    node->runAction(Sequence::create(ChosenDelay::create(0.2f, 0.05f), recordFrame(&frames)));
    const int start = frame();
    // One step more than the delay needs, so a callback that fired twice would show in the size.
    // The callback runs in the step the delay ends in, 15 frames after the start.
    stepFrames(16);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0] - start, 15);
}

// The game's own actions and the frame-list builders.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/ui/AnimationHelper.h"
#include "core/ui/DelayTimeRandom.h"
#include "core/ui/ScheduleFunctionAction.h"
#include "core/ui/Shake.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/Scheduler.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

using ActionsTest = UiTest;

// --- DelayTimeRandom ------------------------------------------------------------------------

TEST_F(ActionsTest, RandomDelayIsMinimumPlusRangeTimesTheNextRandDrawnOnce) {
    std::srand(1234);
    const int draw = std::rand();
    std::srand(1234);
    DelayTimeRandom* delay = DelayTimeRandom::create(5.0f, 20.0f);
    ASSERT_NE(delay, nullptr);
    EXPECT_FLOAT_EQ(delay->getDuration(), 5.0f + 15.0f * static_cast<float>(draw / 2147483648.0));
}

TEST_F(ActionsTest, RandomDelayFormulaCoversTheRangeFromMinimumUpToMaximum) {
    EXPECT_FLOAT_EQ(DelayTimeRandom::durationForDraw(5.0f, 20.0f, 0), 5.0f);
    EXPECT_FLOAT_EQ(DelayTimeRandom::durationForDraw(5.0f, 20.0f, 1 << 30), 12.5f);
    const float top = DelayTimeRandom::durationForDraw(5.0f, 20.0f, RAND_MAX);
    EXPECT_LE(top, 20.0f);
    EXPECT_GT(top, 19.99f);
    std::srand(99);
    for (int i = 0; i < 200; ++i) {
        const float d = DelayTimeRandom::create(0.5f, 1.5f)->getDuration();
        ASSERT_GE(d, 0.5f);
        ASSERT_LE(d, 1.5f);
    }
}

TEST_F(ActionsTest, TwoRandomDelaysWithTheSameBoundsDrawIndependently) {
    std::srand(7);
    const float a = DelayTimeRandom::create(1.0f, 10.0f)->getDuration();
    const float b = DelayTimeRandom::create(1.0f, 10.0f)->getDuration();
    EXPECT_NE(a, b);
}

TEST_F(ActionsTest, RandomDelayRepeatedForeverKeepsItsOnePeriod) {
    std::srand(42);
    auto* delay = DelayTimeRandom::create(0.2f, 0.6f);
    const float period = delay->getDuration();
    std::vector<double> callFrames;
    auto* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        delay, engine::CallFunc::create([&] {
            callFrames.push_back(static_cast<double>(engine::Director::getInstance()->getTotalFrames()));
        }))));
    advance(4.0);
    ASSERT_GE(callFrames.size(), 5u);
    const double framesPerPeriod = period * 60.0;
    for (size_t i = 1; i < callFrames.size(); ++i)
        EXPECT_NEAR(callFrames[i] - callFrames[i - 1], framesPerPeriod, 1.0) << "repetition " << i;
}

// --- ScheduleFunctionAction -----------------------------------------------------------------

TEST_F(ActionsTest, ScheduledFunctionGetsEveryStepsScaledTimeAndNeverFinishes) {
    std::vector<float> times;
    auto* node = engine::Node::create();
    scene()->addChild(node);
    engine::Director::getInstance()->getScheduler()->setTimeScale(0.25f);
    auto* action = ScheduleFunctionAction::create([&times](float dt) { times.push_back(dt); });
    ASSERT_NE(action, nullptr);
    node->runAction(action);
    advance(2.0);
    ASSERT_EQ(times.size(), 120u);
    for (float dt : times)
        EXPECT_FLOAT_EQ(dt, kFrameTime * 0.25f);
    EXPECT_FALSE(action->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ScheduledFunctionEndsWithItsNodeAndReleasesWhatItCaptured) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    int calls = 0;
    auto* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(ScheduleFunctionAction::create([captured, &calls](float) { ++calls; }));
    captured.reset();
    advance(0.5);
    EXPECT_EQ(calls, 30);
    node->removeFromParent(); // with clean-up
    advance(0.5);
    EXPECT_EQ(calls, 30);
    EXPECT_TRUE(watch.expired());
}

TEST_F(ActionsTest, ScheduledFunctionMayStopItself) {
    int calls = 0;
    auto* node = engine::Node::create();
    scene()->addChild(node);
    ScheduleFunctionAction* action = nullptr;
    action = ScheduleFunctionAction::create([&](float) {
        if (++calls == 3) node->stopAction(action);
    });
    node->runAction(action);
    advance(1.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, ScheduledFunctionNeedsAFunction) {
    EXPECT_EQ(ScheduleFunctionAction::create(nullptr), nullptr);
}

// --- Shake ----------------------------------------------------------------------------------

TEST_F(ActionsTest, ShakeEndsExactlyWhereItStartedKeepingOtherMoves) {
    std::srand(5);
    auto* node = engine::Node::create();
    node->setPosition(engine::Vec2(100, 200));
    scene()->addChild(node);
    node->runAction(Shake::create(0.4f, engine::Vec2(20, 20), 10));
    node->runAction(engine::MoveBy::create(0.4f, engine::Vec2(30, 0)));
    advance(0.2);
    EXPECT_NE(node->getPosition(), engine::Vec2(115, 200)) << "it does shake";
    advance(0.3);
    EXPECT_NEAR(node->getPosition().x, 130.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().y, 200.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ShakeWithStrengthAlongXOnlyNeverMovesY) {
    std::srand(11);
    auto* node = engine::Node::create();
    node->setPosition(engine::Vec2(50, 60));
    scene()->addChild(node);
    node->runAction(Shake::create(1.0f, engine::Vec2(40, 0), 0));
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        step();
        EXPECT_FLOAT_EQ(node->getPosition().y, 60.0f);
        EXPECT_LE(std::abs(node->getPosition().x - 50.0f), 40.0f);
        largest = std::max(largest, std::abs(node->getPosition().x - 50.0f));
    }
    EXPECT_GT(largest, 5.0f);
}

TEST_F(ActionsTest, ShakeOffsetsShrinkWithTheRemainingShare) {
    std::srand(3);
    auto* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(Shake::create(1.0f, engine::Vec2(100, 100), 0));
    for (int i = 1; i < 60; ++i) {
        step();
        const float bound = 100.0f * (1.0f - i / 60.0f) + 1e-3f;
        ASSERT_LE(std::abs(node->getPosition().x), bound) << "frame " << i;
        ASSERT_LE(std::abs(node->getPosition().y), bound) << "frame " << i;
    }
}

struct FrequencyCase {
    int frequency;
    int minJumps;
    int maxJumps;
};
void PrintTo(const FrequencyCase& c, std::ostream* os) {
    *os << "frequency " << c.frequency;
}

class ShakeFrequencyTest : public UiTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(ShakeFrequencyTest, NewOffsetsComeAsOftenAsTheFrequencySays) {
    std::srand(17);
    auto* node = engine::Node::create();
    scene()->addChild(node);
    node->runAction(Shake::create(1.0f, engine::Vec2(30, 30), GetParam().frequency));
    int count = 0;
    engine::Vec2 last = node->getPosition();
    for (int i = 0; i < 59; ++i) { // the 60th update is the end, offset 0
        step();
        if (node->getPosition() != last) ++count;
        last = node->getPosition();
    }
    EXPECT_GE(count, GetParam().minJumps);
    EXPECT_LE(count, GetParam().maxJumps);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, ShakeFrequencyTest,
                         ::testing::Values(FrequencyCase{0, 59, 59}, FrequencyCase{10, 10, 10},
                                           FrequencyCase{25, 25, 25}, FrequencyCase{-3, 59, 59},
                                           FrequencyCase{120, 59, 59}));

TEST_F(ActionsTest, ShakeStoppedHalfwayTakesBackExactlyItsLastOffset) {
    std::srand(23);
    auto* node = engine::Node::create();
    node->setPosition(engine::Vec2(10, 10));
    scene()->addChild(node);
    auto* shake = Shake::create(1.0f, engine::Vec2(50, 50), 0);
    node->runAction(shake);
    advance(0.5);
    const engine::Vec2 offset = shake->getLastOffset();
    ASSERT_NE(offset, engine::Vec2::ZERO);
    node->setPosition(node->getPosition() + engine::Vec2(5, 0)); // moved by someone else meanwhile
    node->stopAction(shake);
    EXPECT_NEAR(node->getPosition().x, 15.0f, 1e-4f);
    EXPECT_NEAR(node->getPosition().y, 10.0f, 1e-4f);
}

TEST_F(ActionsTest, ShakeOfANodeRemovedWithCleanUpRestoresItToo) {
    std::srand(29);
    engine::RefPtr<engine::Node> node(engine::Node::create());
    node->setPosition(engine::Vec2(10, 10));
    scene()->addChild(node.get());
    node->runAction(Shake::create(1.0f, engine::Vec2(50, 50), 0));
    advance(0.3);
    node->removeFromParent();
    EXPECT_EQ(node->getPosition(), engine::Vec2(10, 10));
}

// --- AnimationHelper ------------------------------------------------------------------------

class AnimationHelperTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (int i = 1; i <= 5; ++i) {
            auto* frame = engine::SpriteFrame::create("uiTest.png", engine::Rect(i, 0, 4, 4));
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                frame, AnimationHelper::frameName("walk%.2d.png", i));
        }
    }
    static std::vector<std::string> names(const engine::Vector<engine::SpriteFrame*>& frames) {
        std::vector<std::string> out;
        for (engine::SpriteFrame* f : frames)
            out.push_back(f->getName());
        return out;
    }
};

TEST_F(AnimationHelperTest, PatternNumbersFramesFromOneWithTwoDigits) {
    EXPECT_EQ(AnimationHelper::frameName("coinCoin%.2d.png", 1), "coinCoin01.png");
    EXPECT_EQ(AnimationHelper::frameName("coinCoin%.2d.png", 12), "coinCoin12.png");
    EXPECT_EQ(AnimationHelper::frameName("MamboIdle%02d.png", 3), "MamboIdle03.png");
    EXPECT_EQ(AnimationHelper::frameName("100%% %d", 3), "100% 3");
}

enum class Order { Forward, Reverse, Pyramid };
struct ListCase {
    Order order;
    int count;
    std::vector<int> numbers;
};
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << (c.order == Order::Forward   ? "forward "
            : c.order == Order::Reverse ? "reverse "
                                        : "pyramid ")
        << c.count;
}

class FrameListTest : public AnimationHelperTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FrameListTest, FramesComeInTheOrderAsked) {
    const ListCase& c = GetParam();
    const engine::Vector<engine::SpriteFrame*> frames =
        c.order == Order::Forward   ? AnimationHelper::getSpriteFrames("walk%.2d.png", c.count)
        : c.order == Order::Reverse ? AnimationHelper::getSpriteFramesReverse("walk%.2d.png", c.count)
                                    : AnimationHelper::getSpriteFramesPyramid("walk%.2d.png", c.count);
    std::vector<std::string> expected;
    for (int n : c.numbers)
        expected.push_back(AnimationHelper::frameName("walk%.2d.png", n));
    EXPECT_EQ(names(frames), expected);
    for (engine::SpriteFrame* f : frames)
        EXPECT_GE(f->getReferenceCount(), 2u) << "the list holds its frames";
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FrameListTest,
    ::testing::Values(ListCase{Order::Forward, 3, {1, 2, 3}}, ListCase{Order::Forward, 0, {}},
                      ListCase{Order::Forward, -2, {}}, ListCase{Order::Reverse, 3, {3, 2, 1}},
                      ListCase{Order::Reverse, 1, {1}}, ListCase{Order::Pyramid, 4, {1, 2, 3, 4, 3, 2}},
                      ListCase{Order::Pyramid, 2, {1, 2}}, ListCase{Order::Pyramid, 1, {1}},
                      ListCase{Order::Pyramid, 0, {}}));

TEST_F(AnimationHelperTest, MissingFramesAreLeftOutWithOneLogLine) {
    clearLog();
    const auto frames = AnimationHelper::getSpriteFrames("walk%.2d.png", 7);
    EXPECT_EQ(frames.size(), 5u);
    int lines = 0;
    for (const auto& line : logLines())
        if (line.find("walk06.png") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(AnimationHelperTest, PatternsThatWouldReadOtherArgumentsGiveNoFrames) {
    for (const char* pattern : {"walk%s.png", "walk%.2d%d.png", "walk.png", "walk%n", "walk%.2d%", "%*d"}) {
        clearLog();
        EXPECT_TRUE(AnimationHelper::getSpriteFrames(pattern, 3).empty()) << pattern;
        EXPECT_TRUE(logContains("pattern")) << pattern;
        EXPECT_EQ(AnimationHelper::frameName(pattern, 1), "") << pattern;
    }
}

TEST_F(AnimationHelperTest, AnimationActionsPlayOnceRepeatOrForever) {
    engine::Animation* animation =
        engine::Animation::createWithSpriteFrames(AnimationHelper::getSpriteFrames("walk%.2d.png", 5), 0.1f);
    auto* sprite = engine::Sprite::createWithSpriteFrame(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("walk01.png"));
    ASSERT_NE(sprite, nullptr);
    scene()->addChild(sprite);

    engine::ActionInterval* once = AnimationHelper::createActionAnimation(animation);
    ASSERT_NE(once, nullptr);
    EXPECT_NEAR(once->getDuration(), 0.5f, 1e-5f);
    engine::ActionInterval* twice = AnimationHelper::createActionAnimationRepeat(animation, 2);
    ASSERT_NE(twice, nullptr);
    EXPECT_NEAR(twice->getDuration(), 1.0f, 1e-5f);
    // Held: the frames below drain the autorelease pool before it runs.
    engine::RefPtr<engine::Action> forever(AnimationHelper::createActionAnimationRepeatForever(animation));
    ASSERT_NE(forever.get(), nullptr);

    sprite->runAction(once);
    advance(0.5);
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "walk05.png");
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    sprite->runAction(forever.get());
    advance(3.0);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);

    EXPECT_EQ(AnimationHelper::createActionAnimation(nullptr), nullptr);
    EXPECT_EQ(AnimationHelper::createActionAnimationRepeat(nullptr, 2), nullptr);
    EXPECT_EQ(AnimationHelper::createActionAnimationRepeatForever(nullptr), nullptr);
}

} // namespace

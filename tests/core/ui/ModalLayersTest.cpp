// Pop-ups, touch blockers and recursive pause: what a finger can reach through them.
#include <ostream>
#include <string>

#include "UiFixture.h"
#include "core/media/SoundManager.h"
#include "core/ui/AutoRemoveLayerColor.h"
#include "core/ui/PauseHelper.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "engine/Director.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace {

// Whatever lies below the layer under test: it takes every touch offered to it.
class TouchProbe : public engine::Node {
public:
    // The listener is tied to the probe, so the probe's place in the drawing order decides when a
    // touch is offered to it. Returning true claims the touch, and swallowing keeps it from
    // whatever lies further below. The callback holds a plain pointer, so it must not be called
    // once the probe is gone.
    static TouchProbe* create() {
        auto* probe = engine::createRef(new TouchProbe());
        auto* listener = engine::TouchListener::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [probe](engine::Touch*, engine::Event*) {
            ++probe->began;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addListener(listener, probe);
        return probe;
    }
    int began = 0;
};

// Counts the close sounds in the audio engine's log. Only plays that were given a positive id
// count, so a call that started no sound is left out.
int closeSoundsPlayed() {
    int count = 0;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == "play" && entry.file == AutoRemoveLayerColor::kCloseSound && entry.id > 0) ++count;
    return count;
}

const engine::Vec2 kMiddle(512, 384);   // view point in the middle of the window
const engine::Vec2 kCorner(20, 20);     // view point near the top-left corner
// The window is 768 high, so its middle has y 384 whether counted from the top or from the bottom.
// That is why a tap at kMiddle meets a button placed here.
const engine::Vec2 kButtonAt(512, 384); // menu-space position of the test button (window middle)

using ModalLayersTest = UiTest;

TEST_F(ModalLayersTest, PopUpIsAWindowSizedBlackVeilFadingInTo150) {
    auto* popUp = AutoRemoveLayerColor::create();
    ASSERT_NE(popUp, nullptr);
    scene()->addChild(popUp);
    // Read before a frame has run: the veil starts fully transparent, is partly faded in after
    // 0.25 s and reaches its final opacity at 0.5 s.
    EXPECT_EQ(popUp->getOpacity(), 0);
    EXPECT_EQ(popUp->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(popUp->getContentSize(), engine::Size(1024, 768));
    advance(0.25);
    EXPECT_GT(popUp->getOpacity(), 0);
    EXPECT_LT(popUp->getOpacity(), 150);
    advance(0.25);
    EXPECT_EQ(popUp->getOpacity(), AutoRemoveLayerColor::kVeilOpacity);
    EXPECT_TRUE(popUp->getTouchListener()->isSwallowTouches());
}

TEST_F(ModalLayersTest, TapAnywhereClosesThePopUpWithTheCloseSoundAndNothingBelowIsTouched) {
    auto* below = TouchProbe::create();
    scene()->addChild(below);
    // Held by a RefPtr because closing takes the pop-up out of the scene, and getParent() is still
    // called on it afterwards.
    engine::RefPtr<AutoRemoveLayerColor> popUp(AutoRemoveLayerColor::create());
    scene()->addChild(popUp.get());

    view()->injectTouchBegan(0, kCorner);
    step();
    EXPECT_EQ(popUp->getParent(), scene()) << "open until the finger is lifted";
    view()->injectTouchEnded(0, kMiddle); // lifted somewhere else: still closes
    step();
    EXPECT_EQ(popUp->getParent(), nullptr);
    EXPECT_EQ(below->began, 0);
    EXPECT_EQ(closeSoundsPlayed(), 1);
}

TEST_F(ModalLayersTest, BackKeyClosesLikeATapAndStillClosesWhenEffectsAreMuted) {
    // With effects muted no close sound is counted, so this shows that closing does not depend on
    // a sound being played.
    SoundManager::setEffectsVolume(0.0f);
    auto* popUp = AutoRemoveLayerColor::create();
    scene()->addChild(popUp);
    backKey();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(closeSoundsPlayed(), 0);
}

// A pop-up's content: a button drawn above the veil, at the window's middle, 100 x 100.
struct PopUpWithButton {
    AutoRemoveLayerColor* popUp;
    int fired = 0;
};

// The button's callback keeps a reference to result, so the caller must own the struct and keep it
// in place for as long as the button can fire. That is why it is filled in through a parameter and
// not returned by value. The returned pointer is the same struct, for use within an expression.
PopUpWithButton* makePopUpWithButton(engine::Scene* scene, PopUpWithButton& result) {
    result.popUp = AutoRemoveLayerColor::create();
    auto* item = engine::MenuItem::create([&result](engine::Ref*) { ++result.fired; });
    item->setContentSize(engine::Size(100, 100));
    item->setPosition(kButtonAt);
    result.popUp->addChild(engine::Menu::create(item), 1);
    scene->addChild(result.popUp);
    return &result;
}

// The menu is drawn above the veil and is offered the tap first. Once the button has claimed it,
// the veil gets nothing and the pop-up stays open.
TEST_F(ModalLayersTest, ButtonOfTheContentTakesItsTapAndThePopUpStays) {
    PopUpWithButton p;
    makePopUpWithButton(scene(), p);
    tap(kMiddle);
    EXPECT_EQ(p.fired, 1);
    EXPECT_EQ(p.popUp->getParent(), scene());
}

TEST_F(ModalLayersTest, TouchBegunOnTheVeilAndEndedOverAButtonClosesWithoutFiringIt) {
    PopUpWithButton p;
    engine::RefPtr<AutoRemoveLayerColor> hold(makePopUpWithButton(scene(), p)->popUp);
    view()->injectTouchBegan(0, kCorner);
    step();
    // The touch was claimed by the veil when it began, so moving it over the button does not hand
    // it over. It ends with the veil, which closes the pop-up.
    view()->injectTouchMoved(0, kMiddle);
    step();
    view()->injectTouchEnded(0, kMiddle);
    step();
    EXPECT_EQ(p.fired, 0);
    EXPECT_EQ(p.popUp->getParent(), nullptr);
}

// Which touch layers claim nothing: the layer under test lies over a probe in the scene.
enum class Blocker { PopUp, Swallow };
struct ReachCase {
    const char* name;
    Blocker blocker;
    bool hideSelf;
    // Hides the parent and leaves the layer's own flag set, so the layer has to look at its
    // ancestors as well as itself.
    bool hideParent;
    bool pauseTree;
    // The expected outcome: true when the tap passes the layer and reaches the probe.
    bool probeTouched;
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalReachTest : public UiTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ModalReachTest, ProbeBelowIsTouchedExactlyWhenTheLayerClaimsNothing) {
    const ReachCase& c = GetParam();
    auto* below = TouchProbe::create();
    scene()->addChild(below);
    auto* parent = engine::Node::create();
    scene()->addChild(parent);
    // The two factories return unrelated pointer types, and the casts give both branches of the
    // conditional the common type it needs.
    engine::Node* layer = c.blocker == Blocker::PopUp
                              ? static_cast<engine::Node*>(AutoRemoveLayerColor::create())
                              : static_cast<engine::Node*>(SwallowTouchesLayer::create());
    ASSERT_NE(layer, nullptr);
    parent->addChild(layer);
    layer->setVisible(!c.hideSelf);
    parent->setVisible(!c.hideParent);
    // Applied to the parent, so the layer is paused only if the recursion reaches the children.
    if (c.pauseTree) PauseHelper::pauseRecursive(parent);

    tap(kMiddle);
    EXPECT_EQ(below->began, c.probeTouched ? 1 : 0);
    // A pop-up that claimed nothing is still open.
    if (c.blocker == Blocker::PopUp && c.probeTouched) {
        // Checked only for these cases, because a pop-up that took the tap has closed, and the
        // plain pointer may no longer be valid.
        EXPECT_EQ(layer->getParent(), parent);
    }
}

// With the three flags off the layer blocks. Each of the other cases sets a single flag, so a
// touch that gets through has one cause.
INSTANTIATE_TEST_SUITE_P(
    Layers, ModalReachTest,
    ::testing::Values(
        ReachCase{"VisiblePopUpBlocks", Blocker::PopUp, false, false, false, false},
        ReachCase{"InvisiblePopUpLetsThrough", Blocker::PopUp, true, false, false, true},
        ReachCase{"PopUpUnderInvisibleParentLetsThrough", Blocker::PopUp, false, true, false, true},
        ReachCase{"PausedPopUpLetsThrough", Blocker::PopUp, false, false, true, true},
        ReachCase{"VisibleBlockerBlocks", Blocker::Swallow, false, false, false, false},
        ReachCase{"InvisibleBlockerLetsThrough", Blocker::Swallow, true, false, false, true},
        ReachCase{"BlockerUnderInvisibleParentLetsThrough", Blocker::Swallow, false, true, false, true},
        ReachCase{"PausedBlockerLetsThrough", Blocker::Swallow, false, false, true, true}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(ModalLayersTest, BlockerUnderAScreenKeepsTouchesFromTheScreensBelowButNotFromTheScreen) {
    auto* below = TouchProbe::create();
    scene()->addChild(below);
    // A screen with its content and, under it, a blocker at a negative z.
    auto* screen = engine::Node::create();
    // At z -1 the blocker lies under the screen's own content but still above the probe, because
    // the whole screen is drawn after it.
    screen->addChild(SwallowTouchesLayer::create(), -1);
    auto* content = TouchProbe::create();
    screen->addChild(content);
    scene()->addChild(screen);

    tap(kMiddle);
    EXPECT_EQ(content->began, 1);
    // With the content gone, the second tap meets the blocker itself. The final count of 0
    // therefore covers both taps.
    content->removeFromParent();
    tap(kMiddle);
    EXPECT_EQ(below->began, 0);
}

TEST_F(ModalLayersTest, ResumingAPausedTreeMakesTheBlockerBlockAgain) {
    auto* below = TouchProbe::create();
    scene()->addChild(below);
    auto* parent = engine::Node::create();
    parent->addChild(SwallowTouchesLayer::create());
    scene()->addChild(parent);
    PauseHelper::pauseRecursive(parent);
    tap(kMiddle);
    EXPECT_EQ(below->began, 1);
    PauseHelper::resumeRecursive(parent);
    tap(kMiddle);
    // The count adds up over both taps: the first got through the paused blocker, and the second
    // did not get through the resumed one.
    EXPECT_EQ(below->began, 1);
}

TEST_F(ModalLayersTest, PauseRecursiveStopsActionsAtEveryDepthUntilResumed) {
    auto* root = engine::Node::create();
    auto* child = engine::Node::create();
    auto* grandChild = engine::Node::create();
    child->addChild(grandChild);
    root->addChild(child);
    scene()->addChild(root);
    auto* outside = engine::Node::create();
    scene()->addChild(outside);
    // Each node runs its own action, so each has to be paused separately. Positions are relative
    // to the parent, so the expected x is the same at every depth.
    for (engine::Node* n : {root, child, grandChild, outside})
        n->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));

    advance(0.5);
    PauseHelper::pauseRecursive(root);
    // At 60 points a second the nodes stand at 30 when paused and remain there during this half
    // second, while the outside node goes on to 60. After resuming, the remaining half second
    // brings them to 60 as well, so the paused time is not caught up.
    advance(0.5);
    for (engine::Node* n : {root, child, grandChild}) {
        EXPECT_TRUE(n->isPaused());
        EXPECT_NEAR(n->getPosition().x, 30.0f, 1e-3f);
    }
    EXPECT_NEAR(outside->getPosition().x, 60.0f, 1e-3f) << "nodes outside the tree keep running";

    PauseHelper::resumeRecursive(root);
    advance(0.5);
    for (engine::Node* n : {root, child, grandChild}) {
        EXPECT_FALSE(n->isPaused());
        EXPECT_NEAR(n->getPosition().x, 60.0f, 1e-3f);
    }
    PauseHelper::pauseRecursive(nullptr); // harmless
}

} // namespace

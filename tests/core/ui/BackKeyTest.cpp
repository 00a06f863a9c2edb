// The back key goes to exactly one screen: the top-most visible receiver.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/AutoRemoveLayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

// Checks that a back press reaches one receiver, picked by walking the scene tree from the
// top-most child down. The tests build small trees of BackProbe and plain nodes, press through the
// fixture's backKey() or call propagate() directly, then compare the recorded names. Probes write
// through gTaps, which points at the running fixture's taps between SetUp and TearDown. The pop-up
// tests use AutoRemoveLayerColor instead and look at which children are left in the scene.
std::vector<std::string>* gTaps = nullptr; // names of the receivers that took a press, in order

// A node that is also a back key receiver, so the walk can find it in the tree and ask it.
class BackProbe : public engine::Node, public AndroidBackButtonDelegate {
public:
    static BackProbe* create(const std::string& name) {
        auto* probe = engine::createRef(new BackProbe());
        probe->setName(name);
        return probe;
    }
    // The name is recorded before onTap runs, so the record does not depend on what the callback
    // does to the tree or to this probe.
    void didTapAndroidBackButton() override {
        if (gTaps) gTaps->push_back(getName());
        if (onTap) onTap();
    }
    // Empty unless a test sets it. It runs inside the press, which lets a test change the tree
    // while propagate() is still at work.
    std::function<void()> onTap;
};

// A node without the delegate base, for branches that must be walked but cannot take the press
// themselves.
engine::Node* plain(const std::string& name) {
    auto* node = engine::Node::create();
    node->setName(name);
    return node;
}

class BackKeyTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gTaps = &taps;
    }
    void TearDown() override {
        // Cleared before the base fixture tears down, so a probe pressed from then on finds null
        // and not a vector that is about to go away.
        gTaps = nullptr;
        UiTest::TearDown();
    }
    std::vector<std::string> taps;
};

TEST_F(BackKeyTest, TwoPopUpsCloseTopMostFirstOnePerPress) {
    auto* lower = AutoRemoveLayerColor::create();
    auto* upper = AutoRemoveLayerColor::create();
    scene()->addChild(lower);
    scene()->addChild(upper);

    backKey();
    // The count is asserted, not just expected, because at(0) on the next line needs a child to be
    // there.
    ASSERT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(scene()->getChildren().at(0), lower);

    backKey();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(BackKeyTest, WalkFollowsDrawingOrderNotInsertionOrder) {
    // Added first but drawn on top (higher z): it is the one asked.
    scene()->addChild(BackProbe::create("onTop"), 5);
    // With z 5 against 1 the first child added is drawn last, so a walk that went by insertion
    // order would record "below".
    scene()->addChild(BackProbe::create("below"), 1);
    backKey();
    EXPECT_EQ(taps, std::vector<std::string>{"onTop"});
}

// Each case builds a tree under the scene; the names of the receivers that took the one press.
struct WalkCase {
    // Also becomes part of the generated test name, so it must be unique and hold only characters
    // that googletest allows there.
    const char* name;
    // The cases are constructed when the suite is registered, so nodes are not created until this
    // runs in the test body, after SetUp.
    std::function<void(engine::Scene*)> build;
    std::vector<std::string> expected;
    // The wanted return value of propagate(): true when a receiver took the press.
    bool taken;
};
// Googletest finds this by argument lookup and prints the name when a case fails, in place of the
// raw bytes of the struct.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKeyWalkTest : public BackKeyTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BackKeyWalkTest, OnePressReachesExactlyTheExpectedReceiver) {
    GetParam().build(scene());
    // propagate() is called directly because backKey() would not show its return value here.
    EXPECT_EQ(AndroidBackButtonDelegate::propagate(scene()), GetParam().taken);
    EXPECT_EQ(taps, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, BackKeyWalkTest,
    ::testing::Values(WalkCase{"ReceiverInsideVisibleReceiverIsNotAsked",
                               [](engine::Scene* s) {
                                   auto* popUp = BackProbe::create("popUp");
                                   // Both nodes are receivers, so this case fails if the walk goes
                                   // on into a receiver it has already found.
                                   popUp->addChild(BackProbe::create("inner"));
                                   s->addChild(popUp);
                               },
                               {"popUp"},
                               true},
                      WalkCase{"ReceiverUnderInvisibleParentIsSkippedForTheSiblingBelow",
                               [](engine::Scene* s) {
                                   s->addChild(BackProbe::create("sibling"));
                                   auto* hidden = plain("hidden");
                                   // Only the parent's flag is cleared. The receiver inside keeps
                                   // its own flag set, so testing that flag alone would wrongly
                                   // pick it.
                                   hidden->setVisible(false);
                                   hidden->addChild(BackProbe::create("underHidden"));
                                   s->addChild(hidden);
                               },
                               {"sibling"},
                               true},
                      WalkCase{"InvisibleReceiverIsSkipped",
                               [](engine::Scene* s) {
                                   s->addChild(BackProbe::create("visible"));
                                   auto* hidden = BackProbe::create("hidden");
                                   hidden->setVisible(false);
                                   s->addChild(hidden);
                               },
                               {"visible"},
                               true},
                      WalkCase{"DeepReceiverInVisibleBranchIsFound",
                               [](engine::Scene* s) {
                                   // This is a receiver too, so reaching "deep" shows that the
                                   // upper branch is searched to its full depth before the walk
                                   // moves to a lower sibling.
                                   s->addChild(BackProbe::create("lowerScreen"));
                                   auto* a = plain("a");
                                   auto* b = plain("b");
                                   b->addChild(BackProbe::create("deep"));
                                   a->addChild(b);
                                   s->addChild(a);
                               },
                               {"deep"},
                               true},
                      WalkCase{"BranchWithoutReceiverFallsThroughToTheScreenBelow",
                               [](engine::Scene* s) {
                                   s->addChild(BackProbe::create("lowerScreen"));
                                   auto* a = plain("a");
                                   a->addChild(plain("leaf"));
                                   s->addChild(a);
                               },
                               {"lowerScreen"},
                               true},
                      WalkCase{"NoVisibleReceiverDropsThePress",
                               [](engine::Scene* s) {
                                   auto* hidden = BackProbe::create("hidden");
                                   hidden->setVisible(false);
                                   s->addChild(hidden);
                                   s->addChild(plain("plain"));
                               },
                               {},
                               false},
                      WalkCase{"EmptySceneDropsThePress", [](engine::Scene*) {}, {}, false}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST_F(BackKeyTest, TheNodePassedInIsNeverAskedItself) {
    auto* screen = BackProbe::create("screen");
    scene()->addChild(screen);
    // The screen is a visible receiver without children, so false shows that only nodes below the
    // one passed in are considered.
    EXPECT_FALSE(AndroidBackButtonDelegate::propagate(screen));
    EXPECT_TRUE(taps.empty());
    EXPECT_FALSE(AndroidBackButtonDelegate::propagate(nullptr));
}

TEST_F(BackKeyTest, ReceiverMayTearDownItselfAndItsSiblingsDuringThePress) {
    auto* lower = BackProbe::create("lower");
    auto* upper = BackProbe::create("upper");
    scene()->addChild(lower);
    scene()->addChild(upper);
    // Removes both probes while the upper one is still being called, so the walk must not touch
    // the old child list or ask the lower one afterwards.
    upper->onTap = [this] { scene()->removeAllChildren(); };
    EXPECT_TRUE(AndroidBackButtonDelegate::propagate(scene()));
    EXPECT_EQ(taps, std::vector<std::string>{"upper"});
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(BackKeyTest, InvisiblePopUpIsSkippedAndStays) {
    auto* visible = AutoRemoveLayerColor::create();
    auto* hidden = AutoRemoveLayerColor::create();
    // Hidden but added last, so it is the first one met: the press has to pass over it and close
    // the visible pop-up beneath.
    hidden->setVisible(false);
    scene()->addChild(visible);
    scene()->addChild(hidden);
    backKey();
    ASSERT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(scene()->getChildren().at(0), hidden);
}

} // namespace

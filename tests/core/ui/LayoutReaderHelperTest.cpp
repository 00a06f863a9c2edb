// Grafting a layout onto the game's own node.
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"

namespace {

// Reads layouts into nodes made by the tests and checks what arrives on them. Children come over
// with their tags, z-orders, properties and subtrees, while the receiving node takes just the
// root's size and anchor. The successful reads use graftPanel.ccbi, and childTags() flattens a
// child list so that its order can be compared in one step. Absolute sizes and positions depend on
// a scale factor held by LayoutReaderHelper itself, and tests that do not set it count on 2.
// Derived fixtures run the same read with other factors and with unreadable files.
class LayoutReaderHelperTest : public UiTest {
protected:
    std::vector<int> childTags(engine::Node* node) {
        std::vector<int> tags;
        for (engine::Node* child : node->getChildren())
            tags.push_back(child->getTag());
        return tags;
    }
};

// The -1 in the expected list is the tag of the untagged child, not a z-order.
TEST_F(LayoutReaderHelperTest, GraftKeepsTagsZOrdersAndTheOrderOfEqualZ) {
    auto* node = engine::Node::create();
    ASSERT_TRUE(LayoutReaderHelper::readNodeFromFile("graftPanel.ccbi", node));

    // File order 1, 4 (z 5), 2, 3 (z -1), 5, untagged: sorted by z, equal z in file order.
    EXPECT_EQ(childTags(node), (std::vector<int>{3, 1, 2, 5, -1, 4}));
    EXPECT_EQ(node->getChildByTag(4)->getLocalZOrder(), 5);
    EXPECT_EQ(node->getChildByTag(3)->getLocalZOrder(), -1);
    EXPECT_EQ(node->getChildByTag(1)->getName(), "first");
    for (engine::Node* child : node->getChildren())
        EXPECT_EQ(child->getParent(), node);

    // Children keep their own properties and subtrees.
    EXPECT_FLOAT_EQ(node->getChildByTag(2)->getScaleX(), 0.5f);
    ASSERT_NE(node->getChildByTag(4)->getChildByTag(41), nullptr);
    // The child tagged 5 is still a Menu after the graft, so the nodes themselves are moved over
    // with their types.
    EXPECT_NE(dynamic_cast<engine::Menu*>(node->getChildByTag(5)), nullptr);
    EXPECT_NE(node->getChildByTag(5)->getChildByTag(51), nullptr);
}

TEST_F(LayoutReaderHelperTest, NodeTakesRootSizeAndAnchorOnlyNotItsPositionScaleOrRotation) {
    auto* node = engine::Node::create();
    // A position other than the default, so that a read which took over the root's position would
    // be noticed.
    node->setPosition(engine::Vec2(7, 8));
    ASSERT_TRUE(LayoutReaderHelper::readNodeFromFile("graftPanel.ccbi", node));
    EXPECT_EQ(node->getContentSize(), engine::Size(400, 200)); // {200,100} at layout scale 2
    EXPECT_EQ(node->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
    EXPECT_EQ(node->getPosition(), engine::Vec2(7, 8));
    // Scale 1 and rotation 0 are what a new node starts with, so they show that the root's own
    // values were not applied.
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.0f);
}

struct ScaleCase {
    float scale;
    engine::Size size;
    // Expected position of the child tagged 1.
    engine::Vec2 firstPosition;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << "layout scale " << c.scale;
}

class LayoutScaleTest : public LayoutReaderHelperTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LayoutScaleTest, AbsoluteSizesAndPositionsFollowTheLayoutScale) {
    // The factor must be set before the read that is to use it. It is static state and not part of
    // the node, so it has to be back at 2 before tests that rely on that value.
    LayoutReaderHelper::initWithScaleFactor(GetParam().scale);
    EXPECT_FLOAT_EQ(LayoutReaderHelper::getScaleFactor(), GetParam().scale);
    auto* node = engine::Node::create();
    ASSERT_TRUE(LayoutReaderHelper::readNodeFromFile("graftPanel.ccbi", node));
    EXPECT_EQ(node->getContentSize(), GetParam().size);
    EXPECT_EQ(node->getChildByTag(1)->getPosition(), GetParam().firstPosition);
}

// The file holds size {200, 100} and position {10, 20}. A factor of 2 doubles them to {400, 200}
// and {20, 40}, and 0.5 halves them.
INSTANTIATE_TEST_SUITE_P(Scales, LayoutScaleTest,
                         ::testing::Values(ScaleCase{1.0f, {200, 100}, {10, 20}},
                                           ScaleCase{2.0f, {400, 200}, {20, 40}},
                                           ScaleCase{0.5f, {100, 50}, {5, 10}}));

TEST_F(LayoutReaderHelperTest, TwoReadsOfOneLayoutGiveTwoIndependentTrees) {
    auto* a = engine::Node::create();
    auto* b = engine::Node::create();
    ASSERT_TRUE(LayoutReaderHelper::readNodeFromFile("graftPanel.ccbi", a));
    ASSERT_TRUE(LayoutReaderHelper::readNodeFromFile("graftPanel.ccbi", b));
    EXPECT_NE(a->getChildByTag(1), b->getChildByTag(1));
    a->getChildByTag(1)->setPosition(engine::Vec2(-1, -1));
    // Still the file's {10, 20} at layout scale 2, although the same child of the other tree has
    // just been moved.
    EXPECT_EQ(b->getChildByTag(1)->getPosition(), engine::Vec2(20, 40));
}

TEST_F(LayoutReaderHelperTest, GraftOntoARunningNodeEntersTheChildren) {
    auto* node = engine::Node::create();
    // Added to the scene before the read, so the children arrive on a parent that is already
    // running and must be entered at once, grandchildren included.
    scene()->addChild(node);
    ASSERT_TRUE(LayoutReaderHelper::readNodeFromFile("graftPanel.ccbi", node));
    EXPECT_TRUE(node->getChildByTag(4)->isRunning());
    EXPECT_TRUE(node->getChildByTag(4)->getChildByTag(41)->isRunning());
}

class LayoutFailureTest : public LayoutReaderHelperTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LayoutFailureTest, UnreadableLayoutReturnsFalseLogsAndLeavesTheNodeAlone) {
    auto* node = engine::Node::create();
    // A size unlike the default, so the check at the end also catches a node that was reset rather
    // than left alone.
    node->setContentSize(engine::Size(3, 4));
    // Empties the log first, so the message found below must come from this read.
    clearLog();
    EXPECT_FALSE(LayoutReaderHelper::readNodeFromFile(GetParam(), node));
    EXPECT_TRUE(logContains(std::string("can not find ") + GetParam()));
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(node->getContentSize(), engine::Size(3, 4));
}

INSTANTIATE_TEST_SUITE_P(Files, LayoutFailureTest,
                         ::testing::Values("NoSuchScreen.ccbi", "brokenLayout.ccbi", "sheetFormat1.plist",
                                           ""));

TEST_F(LayoutReaderHelperTest, NullNodeIsRefused) {
    EXPECT_FALSE(LayoutReaderHelper::readNodeFromFile("graftPanel.ccbi", nullptr));
}

} // namespace

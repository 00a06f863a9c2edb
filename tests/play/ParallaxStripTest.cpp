// The endless scenery strip: the offset kept inside (-1, 1) by fmod, and each child put back at
// the other end at most once per axis, never at an edge that lies exactly on the strip's end.
#include <gtest/gtest.h>

#include "common/GameFixture.h"
#include "engine/scene/Node.h"
#include "play/scenery/LevelParallaxNode.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

class ParallaxTest : public GameTest {
protected:
    // A child of the given width and height with anchor (0, 0).
    static Node* box(float width, float height) {
        Node* n = Node::create();
        n->setContentSize(Size(width, height));
        return n;
    }
};

TEST_F(ParallaxTest, OffsetWrapsByFmodKeepingItsSign) {
    struct Case {
        Vec2 start, movePoints, expected;
    };
    const Case cases[] = {
        {{-0.999f, 0.0f}, {-2.0f, 0.0f}, {-0.001f, 0.0f}}, // -1.001 before the reduction
        {{0.0f, 0.0f}, {1250.0f, 0.0f}, {0.25f, 0.0f}},    {{0.0f, 0.0f}, {-1250.0f, 0.0f}, {-0.25f, 0.0f}},
        {{0.5f, 0.0f}, {499.0f, 0.0f}, {0.999f, 0.0f}}, // below 1: left alone
        {{0.5f, 0.0f}, {500.0f, 0.0f}, {0.0f, 0.0f}},   // exactly 1
        {{0.0f, 0.9f}, {0.0f, 100.0f}, {0.0f, 0.1f}},   // the height axis (500)
    };
    for (const Case& c : cases) {
        LevelParallaxNode* strip = LevelParallaxNode::create(Size(1000, 500));
        strip->parallaxOffset = c.start;
        strip->moveParallaxWithPoint(c.movePoints);
        EXPECT_NEAR(strip->parallaxOffset.x, c.expected.x, 1e-5) << c.movePoints.x;
        EXPECT_NEAR(strip->parallaxOffset.y, c.expected.y, 1e-5) << c.movePoints.y;
    }
    LevelParallaxNode* strip = LevelParallaxNode::create(Size(1000, 500));
    strip->moveParallaxWithPercentage(Vec2(1.25f, -1.25f));
    EXPECT_FLOAT_EQ(strip->parallaxOffset.x, 0.25f);
    EXPECT_FLOAT_EQ(strip->parallaxOffset.y, -0.25f);
}

TEST_F(ParallaxTest, TheSceneryJumpsBackOneStripLengthAtTheBoundaryWithoutASeam) {
    LevelParallaxNode* strip = LevelParallaxNode::create(Size(1000, 0));
    Node* piece = box(100, 50);
    strip->addChildParallax(piece, Vec2(500, 20));
    strip->parallaxOffset = Vec2(-0.999f, 0.0f);
    strip->update(0);
    const float before = piece->getPosition().x; // 500 - 999
    EXPECT_NEAR(before, -499.0f + 1000.0f, 1e-2);
    strip->moveParallaxWithPoint(Vec2(-2, 0));
    strip->update(0);
    // Two points further left, as if the strip never wrapped.
    EXPECT_NEAR(piece->getPosition().x, before - 2.0f, 1e-2);
    EXPECT_FLOAT_EQ(piece->getPosition().y, 20.0f);
}

TEST_F(ParallaxTest, EachChildWrapsAtMostOncePerAxis) {
    struct Case {
        Vec2 base, offset, expected;
    };
    // Strip 1000 x 600; children 100 x 50 with anchor (0, 0): right edge = x + 100, top = y + 50.
    const Case cases[] = {
        {{50, 100}, {-0.2f, 0.0f}, {850, 100}},   // right edge -50 < 0: one strip to the right
        {{950, 100}, {0.0f, 0.0f}, {-50, 100}},   // right edge 1050 > 1000: one strip to the left
        {{900, 100}, {0.0f, 0.0f}, {900, 100}},   // right edge exactly at the width: stays
        {{-100, 100}, {0.0f, 0.0f}, {-100, 100}}, // right edge exactly at 0: stays
        {{50, 100}, {-0.99f, 0.0f}, {60, 100}},   // -940, edge -840: wrapped once, not twice
        {{200, 100}, {0.0f, -0.5f}, {200, 400}},  // top -150 < 0: one strip up
        {{200, 580}, {0.0f, 0.0f}, {200, -20}},   // top 630 > 600: one strip down
        {{50, 580}, {-0.2f, 0.0f}, {850, -20}},   // both axes, each once
    };
    for (const Case& c : cases) {
        LevelParallaxNode* strip = LevelParallaxNode::create(Size(1000, 600));
        Node* piece = box(100, 50);
        strip->addChildParallax(piece, c.base);
        strip->parallaxOffset = c.offset;
        strip->update(0);
        EXPECT_NEAR(piece->getPosition().x, c.expected.x, 1e-3) << c.base.x << "," << c.base.y;
        EXPECT_NEAR(piece->getPosition().y, c.expected.y, 1e-3) << c.base.x << "," << c.base.y;
    }
}

TEST_F(ParallaxTest, TheEdgeFollowsAnchorAndScale) {
    LevelParallaxNode* strip = LevelParallaxNode::create(Size(1000, 0));
    Node* piece = box(100, 50);
    piece->setAnchorPoint(Vec2(0.5f, 0.5f));
    piece->setScaleX(2.0f);
    strip->addChildParallax(piece, Vec2(-90, 10)); // right edge -90 + 0.5 x 100 x 2 = 10: stays
    strip->update(0);
    EXPECT_FLOAT_EQ(piece->getPosition().x, -90.0f);
    strip->moveParallaxWithPoint(Vec2(-11, 0)); // edge -1: wraps
    strip->update(0);
    EXPECT_FLOAT_EQ(piece->getPosition().x, -101.0f + 1000.0f);
}

TEST_F(ParallaxTest, AStripOfSizeZeroNeverMovesItsChildren) {
    LevelParallaxNode* strip = LevelParallaxNode::create(Size(0, 0));
    Node* piece = box(100, 50);
    strip->addChildParallax(piece, Vec2(-300, 900));
    for (Vec2 move : {Vec2(-50, 0), Vec2(4000, -7000), Vec2(0.5f, 0.5f)}) {
        strip->moveParallaxWithPoint(move);
        strip->update(0);
        EXPECT_EQ(strip->parallaxOffset, Vec2::ZERO);
        EXPECT_EQ(piece->getPosition(), Vec2(-300, 900));
    }
}

TEST_F(ParallaxTest, ChildrenKeepTheirOrderZAndTag) {
    LevelParallaxNode* strip = LevelParallaxNode::create(Size(1000, 0));
    Node* far = box(10, 10);
    far->setLocalZOrder(-3);
    far->setTag(7);
    Node* near = box(10, 10);
    near->setLocalZOrder(2);
    strip->addChildParallax(near, Vec2(10, 0));
    strip->addChildParallax(far, Vec2(20, 0));
    EXPECT_EQ(far->getParent(), strip);
    EXPECT_EQ(far->getLocalZOrder(), -3);
    EXPECT_EQ(strip->getChildByTag(7), far);
    ASSERT_EQ(strip->getParallaxChildren().size(), 2u);
    EXPECT_EQ(strip->getParallaxChildren()[0].node.get(), near);
    EXPECT_EQ(strip->getParallaxChildren()[1].basePosition, Vec2(20, 0));
    EXPECT_EQ(near->getPosition(), Vec2(10, 0));
}

} // namespace

// The recorded frame of a real node tree stepped by the director.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using rendertest::FlatNode;

namespace {

// Shortcuts to the record of the frame that the last step() drew. The record belongs to the
// renderer and is rewritten by the next step, so a pointer to one of its entries must be looked up
// again after stepping.
class RecordedSceneTest : public EngineTest {
protected:
    const RecordedFrame& frame() { return Director::getInstance()->getRenderer()->getLastFrame(); }
    // Copies every entry's name into a string of its own, in drawing order, so the list does not
    // depend on the record's storage.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const DrawEntry& e : frame().entries)
            out.emplace_back(e.sourceName);
        return out;
    }
};

// Switches the scissor on around its children, as a clipping layer does: one
// custom command before them and one after, at the node's global z.
class ClipNode : public Node {
public:
    static ClipNode* create(const Rect& clip) {
        return createRef(new (std::nothrow) ClipNode(), [&](ClipNode* n) {
            n->_clip = clip;
            return n->init();
        });
    }
    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t flags) override {
        // A hidden clip node queues neither command, so the switch on and the switch off are left
        // out together.
        if (!isVisible()) return;
        _before.init(getGlobalZOrder(), parentTransform, flags);
        // This runs when the frame's commands are executed, not during the visit. The command is
        // queued by address, which is why both are members: as locals they would be gone before
        // the renderer called them.
        _before.func = [this, &renderer] {
            Director::getInstance()->getView()->setScissorInPoints(_clip.origin.x, _clip.origin.y,
                                                                   _clip.size.width, _clip.size.height);
            renderer.setScissorEnabled(true);
        };
        renderer.addCommand(&_before);
        // The children are queued between the two commands. With the same global z the stable sort
        // leaves them there; a child with another global z would be sorted out of the clipped
        // span.
        Node::visit(renderer, parentTransform, flags);
        _after.init(getGlobalZOrder(), parentTransform, flags);
        _after.func = [&renderer] { renderer.setScissorEnabled(false); };
        renderer.addCommand(&_after);
    }

private:
    Rect _clip;
    CustomCommand _before, _after;
};

} // namespace

TEST_F(RecordedSceneTest, FollowsTheVisitOrderAndLeavesOutInvisibleSubtrees) {
    Scene* scene = Scene::create();
    FlatNode* parent = FlatNode::create(Rect(10, 10, 5, 5), Color4B::WHITE, "parent");
    // Children with a negative local z are drawn before their parent and the rest after it; equal
    // z keeps the order of adding, so "above" comes before "alsoAbove".
    parent->addChild(FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "above"), 1);
    parent->addChild(FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "below"), -1);
    parent->addChild(FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "alsoAbove"), 1);
    FlatNode* hidden = FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "hidden");
    hidden->addChild(FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "underHidden"));
    hidden->setVisible(false);
    parent->addChild(hidden, 0);
    scene->addChild(parent);
    scene->addChild(FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "sibling"));
    Director::getInstance()->runWithScene(scene);
    step();
    EXPECT_EQ(names(), (std::vector<std::string>{"below", "parent", "above", "alsoAbove", "sibling"}));

    // Positions are in window points, with every ancestor's transform applied.
    const DrawEntry* above = nullptr;
    for (const DrawEntry& e : frame().entries)
        if (e.sourceName == "above") above = &e;
    ASSERT_NE(above, nullptr);
    // The child's own origin is (0, 0), so the parent's position (10, 10) shows through unchanged,
    // with the child's size of 1 by 1.
    EXPECT_EQ(above->getBounds(), Rect(10, 10, 1, 1));

    // With local z 0 the node falls between the parent's own quad and the children at z 1, and its
    // child appears along with it.
    hidden->setVisible(true);
    step();
    EXPECT_EQ(names(), (std::vector<std::string>{"below", "parent", "hidden", "underHidden", "above",
                                                 "alsoAbove", "sibling"}));
}

TEST_F(RecordedSceneTest, GlobalZReordersAcrossTheTreeAndKeepsVisitOrderForTies) {
    Scene* scene = Scene::create();
    FlatNode* a = FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "a");
    FlatNode* b = FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "b");
    FlatNode* c = FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "c");
    FlatNode* d = FlatNode::create(Rect(0, 0, 1, 1), Color4B::WHITE, "d");
    a->addChild(b);
    scene->addChild(a);
    scene->addChild(c);
    scene->addChild(d);
    // The child b does not inherit this value: it stays at global z 0 and is drawn before its own
    // parent. The order is d at -1, then b and c at 0 as visited, then a at 5.
    a->setGlobalZOrder(5);
    d->setGlobalZOrder(-1);
    Director::getInstance()->runWithScene(scene);
    step();
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "b", "c", "a"}));
}

TEST_F(RecordedSceneTest, ScissorFromTheViewClipsTheChildrenBetweenTheTwoCommands) {
    Scene* scene = Scene::create();
    ClipNode* clip = ClipNode::create(Rect(100, 50, 200, 80));
    clip->addChild(FlatNode::create(Rect(0, 0, 10, 10), Color4B::WHITE, "inside"));
    scene->addChild(clip);
    scene->addChild(FlatNode::create(Rect(0, 0, 10, 10), Color4B::WHITE, "after"));
    ClipNode* empty = ClipNode::create(Rect(10, 10, -5, 20)); // a negative size is no area
    empty->addChild(FlatNode::create(Rect(0, 0, 10, 10), Color4B::WHITE, "squeezed"));
    scene->addChild(empty);
    Director::getInstance()->runWithScene(scene);
    step();

    ASSERT_EQ(names(), (std::vector<std::string>{"inside", "after", "squeezed"}));
    const DrawEntry& inside = frame().entries[0];
    EXPECT_TRUE(inside.scissorEnabled);
    EXPECT_EQ(inside.scissor, Rect(100, 50, 200, 80));
    EXPECT_FALSE(frame().entries[1].scissorEnabled);
    EXPECT_TRUE(frame().entries[2].scissorEnabled);
    // The width of -5 becomes 0 while the origin and the height of 20 stay, so the entry is
    // recorded but counts as clipped away.
    EXPECT_EQ(frame().entries[2].scissor, Rect(10, 10, 0, 20));
    EXPECT_TRUE(frame().entries[2].isClippedAway());
    // Switching the scissor off leaves the last rectangle in place; the enabled flag alone tells
    // whether it applies.
    EXPECT_EQ(view()->getScissorRect(), Rect(10, 10, 0, 20));
    EXPECT_FALSE(view()->isScissorEnabled());
    // Two clip nodes with two commands each.
    EXPECT_EQ(frame().customCommands, 4);
}

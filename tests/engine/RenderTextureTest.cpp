/*
 * Checks drawing a node tree into an off-screen target and showing the resulting picture as a
 * sprite. Nodes are visited by hand between begin and end, either from a host node's draw callback
 * in the middle of a frame or between frames. The results are read from the renderer's recorded
 * entries or, with an SDL backend attached, from pixels. The renderer belongs to the director, so
 * a test that attaches a local backend detaches it again before the backend goes out of scope.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Texture.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using rendertest::FlatNode;

namespace {

constexpr Color4B kRed(255, 0, 0, 255);
constexpr Color4B kGreen(0, 255, 0, 255);
constexpr Color4B kBlack(0, 0, 0, 255);

class RenderTextureTest : public EngineTest {
protected:
    Renderer& renderer() { return *Director::getInstance()->getRenderer(); }
};

} // namespace

TEST_F(RenderTextureTest, CreateRefusesBadSizesAndGivesAFlippedSpriteOverItsTexture) {
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    // Zero and negative sizes are refused, and so is a width of 100000, although it is positive:
    // create returns null in each case.
    EXPECT_EQ(RenderTexture::create(100000, 10), nullptr);

    RenderTexture* a = RenderTexture::create(64, 32);
    RenderTexture* b = RenderTexture::create(8, 8);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->getTargetId(), 0u);
    EXPECT_NE(a->getTargetId(), b->getTargetId());
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture()->getPixelSize(), Size(64, 32));
    EXPECT_NE(a->getTexture()->getKey(), b->getTexture()->getKey());
    ASSERT_NE(a->getSprite(), nullptr);
    EXPECT_EQ(a->getSprite()->getTexture(), a->getTexture());
    // The flip in y goes with the texture and is part of the sprite from the start; the pixel test
    // below checks that the picture comes out upright.
    EXPECT_TRUE(a->getSprite()->isFlippedY());
    EXPECT_FALSE(a->getSprite()->isFlippedX());
    EXPECT_EQ(a->getContentSize(), Size(64, 32));
}

TEST_F(RenderTextureTest, OneTreeVisitedIntoTheTargetAndOntoTheScreenInOneFrame) {
    Scene* scene = Scene::create();
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // Neither this node nor `content` is added to the scene, so the test's own references keep
    // them alive for the callback, until the releases at the end.
    rt->retain();
    FlatNode* content = FlatNode::create(Rect(4, 4, 10, 10), kRed, "content");
    content->retain(); // drawn by hand, not a child
    FlatNode* host = FlatNode::create(Rect(0, 0, 1, 1), kGreen, "host");
    // The callback is called from the host's draw, right after its quad is queued, so the target
    // span lands in the middle of the frame's commands.
    host->afterDraw = [&](Renderer& r, const Mat4&) {
        rt->beginWithClear(0, 0, 0, 0);
        content->visit(r, Mat4::IDENTITY, 0);
        rt->end();
        rt->visit(r, Mat4::IDENTITY, 0);      // its sprite
        content->visit(r, Mat4::IDENTITY, 0); // and the same node on screen
    };
    scene->addChild(host);
    Director::getInstance()->runWithScene(scene);
    step();

    const RecordedFrame& frame = renderer().getLastFrame();
    // The host's quad, the begin, the content in the target, the end, the sprite, and the content
    // again on the screen.
    ASSERT_EQ(frame.entries.size(), 6u);
    EXPECT_EQ(frame.entries[0].sourceName, "host");
    EXPECT_EQ(frame.entries[1].kind, DrawKind::TargetBegin);
    EXPECT_EQ(frame.entries[1].targetId, rt->getTargetId());
    EXPECT_TRUE(frame.entries[1].clear);
    EXPECT_EQ(frame.entries[1].clearColor, Color4F(0, 0, 0, 0));
    EXPECT_EQ(frame.entries[1].targetSize, Size(64, 32));
    EXPECT_EQ(frame.entries[2].sourceName, "content");
    EXPECT_EQ(frame.entries[2].target, rt->getTargetId());
    EXPECT_EQ(frame.entries[3].kind, DrawKind::TargetEnd);
    EXPECT_EQ(frame.entries[4].sourceType, "Sprite");
    EXPECT_EQ(frame.entries[4].textureKey, rt->getTexture()->getKey());
    // Target 0 is the screen; the sprite is drawn after the span has closed.
    EXPECT_EQ(frame.entries[4].target, 0u);
    EXPECT_EQ(frame.entries[4].getBounds(), Rect(0, 0, 64, 32));
    EXPECT_EQ(frame.entries[5].sourceName, "content");
    EXPECT_EQ(frame.entries[5].target, 0u);

    rt->release();
    content->release();
}

TEST_F(RenderTextureTest, SpriteShowsThePictureUprightOnScreen) {
    SdlBackend backend;
    ASSERT_TRUE(backend.createOffscreen(128, 96));
    renderer().attachBackend(&backend);

    Scene* scene = Scene::create();
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // The picture covers x from 50 to 114 and y from 40 to 72, and its red corner x from 50 to 66
    // and y from 40 to 48.
    rt->setPosition(Vec2(50, 40));
    FlatNode* bottomLeft = FlatNode::create(Rect(0, 0, 16, 8), kRed);
    bottomLeft->retain();
    FlatNode* host = FlatNode::create(Rect(0, 0, 0, 0), kBlack);
    host->afterDraw = [&](Renderer& r, const Mat4&) {
        rt->beginWithClear(0, 1, 0, 1);
        bottomLeft->visit(r, Mat4::IDENTITY, 0);
        rt->end();
    };
    scene->addChild(host);
    scene->addChild(rt);
    Director::getInstance()->runWithScene(scene);
    step();

    EXPECT_EQ(backend.readPixel(54, 42), kRed); // the red corner stays bottom-left
    // An upside-down picture would have its red corner at y from 64 to 72, so this pixel would be
    // red and the one before it green.
    EXPECT_EQ(backend.readPixel(54, 68), kGreen);
    EXPECT_EQ(backend.readPixel(110, 42), kGreen);
    EXPECT_EQ(backend.readPixel(40, 42), kBlack); // outside the picture

    renderer().detachBackend(&backend);
    bottomLeft->release();
}

TEST_F(RenderTextureTest, PictureRenderedOnceOutsideAFrameStaysOnLaterFrames) {
    SdlBackend backend;
    ASSERT_TRUE(backend.createOffscreen(64, 48));
    renderer().attachBackend(&backend);
    Scene* scene = Scene::create();
    RenderTexture* rt = RenderTexture::create(32, 32);
    ASSERT_NE(rt, nullptr);
    scene->addChild(rt);
    Director::getInstance()->runWithScene(scene);
    step();
    EXPECT_EQ(backend.readPixel(16, 16), Color4B(0, 0, 0, 255)); // never drawn: transparent

    // As from a tap handler between frames.
    FlatNode* red = FlatNode::create(Rect(0, 0, 32, 32), kRed);
    red->retain();
    // No frame is open here, so the span is executed when end() closes it rather than at the end
    // of a frame.
    rt->beginWithClear(0, 0, 0, 0);
    red->visit(renderer(), Mat4::IDENTITY, 0);
    rt->end();
    red->release(); // gone before the next frame: the picture was drawn already

    // The next frame queues the sprite and not the red node; the colour comes from the picture
    // kept in the texture. The picture is 32 wide, so x = 48 lies outside it.
    advance(0.05);
    EXPECT_EQ(backend.readPixel(16, 16), kRed);
    EXPECT_EQ(backend.readPixel(48, 16), kBlack);
    renderer().detachBackend(&backend);
}

TEST_F(RenderTextureTest, UnbalancedBeginAndEndAreRefused) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    clearLog();
    rt->end();
    EXPECT_EQ(logLines().size(), 1u);
    // Inside an open frame the span stays queued until endFrame(), so its entries can be counted
    // in that frame's record.
    renderer().beginFrame();
    rt->begin();
    // The second begin is refused with a log line and the first stays in force: a single end()
    // closes it, and the record holds one begin.
    rt->beginWithClear(1, 1, 1, 1);
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_TRUE(rt->isDrawing());
    rt->end();
    EXPECT_FALSE(rt->isDrawing());
    renderer().endFrame();
    size_t begins = 0;
    for (const DrawEntry& e : renderer().getLastFrame().entries)
        begins += e.kind == DrawKind::TargetBegin;
    EXPECT_EQ(begins, 1u);
}

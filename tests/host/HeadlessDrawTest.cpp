// Headless frames that leave the screen undrawn until it is read: the pixels read are
// those of a backend that draws every frame, attached to the same renderer.
#include <gtest/gtest.h>

#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "play/GameScene.h"

using namespace engine;

namespace {

// Draws its children into a render texture every frame, then shows that picture: the
// pattern of the play layer under the sea.
class EveryFrameCapture : public Node {
public:
    static EveryFrameCapture* create(int w, int h) {
        auto* node = new EveryFrameCapture();
        node->_target = RenderTexture::create(w, h);
        node->_target->getSprite()->setAnchorPoint(Vec2(0, 0));
        node->autorelease();
        return node;
    }
    void visit(Renderer& renderer, const Mat4& parent, uint32_t flags) override {
        _target->beginWithClear(0.1f, 0.2f, 0.3f, 1.0f);
        Node::visit(renderer, parent, flags);
        _target->end();
        _target->getSprite()->visit(renderer, parent, flags);
    }

    RenderTexture* getTarget() const { return _target.get(); }

private:
    RefPtr<RenderTexture> _target;
};

Texture* solid(const char* key, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgba(16 * 16 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = (i / 4) % 3 == 0 ? 128 : 255;
    }
    Image* image = Image::create();
    image->initWithRawData(rgba.data(), 16, 16);
    return Director::getInstance()->getTextureCache()->addImage(image, key);
}

class HeadlessDrawTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(everyFrame.createOffscreen(1024, 768));
        ASSERT_TRUE(whenRead.createOffscreen(1024, 768));
        whenRead.setDrawScreenOnlyWhenRead(true);
        // First: the game's captures read the backend that skips.
        Director::getInstance()->getRenderer()->attachBackend(&whenRead);
        Director::getInstance()->getRenderer()->attachBackend(&everyFrame);
    }
    void TearDown() override {
        Director::getInstance()->getRenderer()->detachBackend(&everyFrame);
        Director::getInstance()->getRenderer()->detachBackend(&whenRead);
        GameTest::TearDown();
    }
    void expectSamePixels(const char* when) {
        std::vector<uint8_t> a = everyFrame.readPixels(), b = whenRead.readPixels();
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << when;
        // A picture, not a blank screen.
        size_t differing = 0;
        for (size_t i = 4; i < a.size(); i += 4)
            differing += a[i] != a[0] || a[i + 1] != a[1] || a[i + 2] != a[2];
        EXPECT_GT(differing, 5000u) << when;
    }

    SdlBackend everyFrame, whenRead;
};

TEST_F(HeadlessDrawTest, TargetsDrawnOnceOrEveryFrameShowTheSamePixels) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // Drawn every frame into a picture the screen shows.
    EveryFrameCapture* capture = EveryFrameCapture::create(1024, 768);
    scene->addChild(capture);
    Sprite* moving = Sprite::createWithTexture(solid("test.red", 220, 40, 40));
    moving->setScale(6.0f);
    capture->addChild(moving);
    // Rendered once between frames, shown from then on.
    RefPtr<RenderTexture> once(RenderTexture::create(128, 128));
    RefPtr<Sprite> blue(Sprite::createWithTexture(solid("test.blue", 40, 40, 220)));
    blue->setScale(4.0f);
    blue->setPosition(64, 64);
    Sprite* shown = Sprite::createWithTexture(once->getTexture());
    shown->setPosition(700, 500);
    scene->addChild(shown);

    // Rendered once between frames from the every-frame picture (as a pause blurs the run).
    RefPtr<RenderTexture> blur(RenderTexture::create(256, 192));
    Sprite* blurred = Sprite::createWithTexture(blur->getTexture());
    blurred->setPosition(200, 600);
    scene->addChild(blurred);
    RefPtr<Sprite> small(Sprite::createWithTexture(capture->getTarget()->getTexture()));
    small->setAnchorPoint(Vec2(0, 0));
    small->setScale(0.25f);

    Renderer& renderer = *Director::getInstance()->getRenderer();
    for (int frame = 0; frame < 24; ++frame) {
        moving->setPosition(100.0f + frame * 13.0f, 200.0f + frame * 5.0f);
        if (frame == 5) {
            once->beginWithClear(0.0f, 0.8f, 0.0f, 1.0f);
            blue->visit(renderer, Mat4::IDENTITY, 0);
            once->end();
        }
        if (frame == 15) {
            blur->beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
            small->visit(renderer, Mat4::IDENTITY, 0);
            blur->end();
        }
        step();
        if (frame == 3 || frame == 11 || frame == 23) expectSamePixels("after a frame");
    }
    EXPECT_GT(whenRead.getScreensSkipped(), 15u);
    EXPECT_EQ(everyFrame.getScreensSkipped(), 0u);
    EXPECT_EQ(countLogLines("SdlBackend"), 0);
}

TEST_F(HeadlessDrawTest, APurgeDropsTheSameTexturesAsWhenEveryFrameIsDrawn) {
    // The skipped picture's entries keep their textures alive for a later draw; a purge
    // must not see them as used, or a run would load different textures when it skips.
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    EveryFrameCapture* capture = EveryFrameCapture::create(1024, 768);
    scene->addChild(capture);
    Sprite* red = Sprite::createWithTexture(solid("test.red", 220, 40, 40));
    red->setScale(6.0f);
    red->setPosition(300, 300);
    capture->addChild(red);
    Sprite* blue = Sprite::createWithTexture(solid("test.blue", 40, 40, 220));
    blue->setScale(8.0f);
    blue->setPosition(700, 400);
    capture->addChild(blue);
    for (int frame = 0; frame < 3; ++frame)
        step();
    red->removeFromParent();
    Director::getInstance()->purgeCachedData();
    TextureCache* cache = Director::getInstance()->getTextureCache();
    EXPECT_EQ(cache->getTextureForKey("test.red"), nullptr) << "a skipped draw kept the texture in use";
    step();
    expectSamePixels("after the purge");
    EXPECT_EQ(countLogLines("SdlBackend"), 0);
}

TEST_F(HeadlessDrawTest, ThePlaySceneAndItsCaptureShowTheSamePixels) {
    // Built as the scene manager builds it: its content, then the end of the doors.
    GameScene* scene = GameScene::create(true, 1, false, nullptr);
    ASSERT_NE(scene, nullptr);
    Director::getInstance()->runWithScene(scene);
    scene->loadScene();
    scene->didFinishTransition();
    for (int frame = 0; frame < 90; ++frame) {
        // A pause blurs the run once, between frames, and shows the blur until it resumes.
        if (frame == 50) scene->pauseGame(true, 1);
        if (frame == 70) scene->resumeGame();
        step();
        if (frame == 40) {
            // What makes the pattern worth testing: the play layer's picture under the sea.
            const RecordedFrame& last = Director::getInstance()->getRenderer()->getLastFrame();
            EXPECT_NE(last.find("SeaLayer"), nullptr);
            size_t targets = 0;
            for (const DrawEntry& e : last.entries)
                targets += e.kind == DrawKind::TargetBegin;
            EXPECT_GE(targets, 1u);
        }
        if (frame == 40 || frame == 89) expectSamePixels("the play scene");
        if (frame == 51 || frame == 60) expectSamePixels("paused");
    }
    // The game's own capture reads the undrawn frame too.
    bool written = false;
    scene->takeScreenshot([&](bool ok) { written = ok; });
    step();
    EXPECT_TRUE(written);
    expectSamePixels("after the capture");
    EXPECT_GT(whenRead.getScreensSkipped(), 60u);
    EXPECT_EQ(countLogLines("SdlBackend"), 0);
}

} // namespace

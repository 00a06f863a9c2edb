// Each test starts from Director::reset(): every cache and service the engine keeps across
// frames must come out of it empty, whatever it held.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "common/EngineFixture.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/LayoutReader.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/BitmapFontCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;

namespace {

class ResetTest : public EngineTest {};

// The smallest shape list the test needs: one body, ball, with a single circle fixture. That name
// is looked up again after the reset to see that it is gone.
const char kShapes[] = R"(<plist><dict><key>bodies</key><dict><key>ball</key><dict><key>fixtures</key>
  <array><dict><key>type</key><string>circle</string><key>radius</key><real>1</real></dict></array>
</dict></dict></dict></plist>)";

} // namespace

// Fills the stores through their public calls, resets without stepping a frame in between, then
// looks at what is left. The image, web and capture callbacks have had no frame in which to arrive
// when the reset comes, and their counters show whether an answer slips through later.
TEST_F(ResetTest, EveryCacheAndServiceComesOutEmpty) {
    Director* director = Director::getInstance();
    auto* scene = Scene::create();
    director->runWithScene(scene);

    TextureCache* textures = director->getTextureCache();
    ASSERT_NE(textures->addImage("form.png"), nullptr);
    int asyncCalls = 0;
    textures->addImageAsync("fontSmall.png", [&](Texture*) { ++asyncCalls; });
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("form.plist");
    ASSERT_GT(frames->getSpriteFrameCount(), 0u);
    Vector<SpriteFrame*> list;
    list.pushBack(frames->getSpriteFrameByName("formBackground.png"));
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(list, 0.1f), "still");
    ASSERT_NE(BitmapFontCache::getInstance().getFont("fontSmall.fnt"), nullptr);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(tempDir() + "/Panel.ccbi") << "<plist><dict><key>root</key><dict/></dict></plist>";
    ASSERT_NE(LayoutReader::create()->readNodeGraphFromFile(tempDir() + "/Panel.ccbi"), nullptr);
    ShaderProgramCache::getInstance()->addProgram(ShaderProgram::createWithSources("v", "f"), "game.grey");
    // The size leaves out the literal's terminating zero byte, which is not part of the XML.
    ASSERT_TRUE(BodyShapeCache::getInstance()->addShapesWithData(kShapes, sizeof(kShapes) - 1));
    std::ofstream(tempDir() + "/loop.ogg") << "";
    // The id is kept for two checks: after the reset it must have no state, and an id handed out
    // later must be larger.
    const int playing = AudioEngine::play(tempDir() + "/loop.ogg", true);
    ASSERT_GT(playing, 0);
    int httpCalls = 0;
    HttpRequest* request = HttpRequest::create();
    request->setUrl("http://127.0.0.1:9/");
    request->setResponseCallback([&](HttpClient*, HttpResponse*) { ++httpCalls; });
    HttpClient::getInstance()->send(request);
    auto* listener = TouchListener::create();
    // Returning true claims the touch, so the dispatcher goes on tracking touch 3, for which no
    // end event is sent.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    director->getEventDispatcher()->addListener(listener, scene);
    view()->injectTouchBegan(3, Vec2(10, 10));
    ASSERT_TRUE(director->getEventDispatcher()->hasTouch(3));
    int captures = 0;
    captureScreen([&](bool, const std::string&) { ++captures; }, "shot.png");
    Device::vibrate(1.0f);

    director->reset();

    // The pointers fetched before the reset are used again here, so the checks rely on reset
    // emptying the texture and frame caches in place instead of replacing them.
    EXPECT_EQ(textures->getTextureCount(), 0u);
    EXPECT_EQ(textures->getPendingAsyncCount(), 0u);
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(frames->isSheetLoaded("form.plist"));
    EXPECT_EQ(AnimationCache::getInstance()->getAnimationCount(), 0u);
    EXPECT_EQ(BitmapFontCache::getInstance().size(), 0u);
    EXPECT_EQ(LayoutReader::getCachedFileCount(), 0u);
    EXPECT_EQ(ShaderProgramCache::getInstance()->getProgram("game.grey"), nullptr);
    // The program added under the game's own name goes, while this built-in one must still be
    // found.
    EXPECT_NE(ShaderProgramCache::getInstance()->getProgram(ShaderProgramCache::kPositionTextureColor),
              nullptr);
    EXPECT_FALSE(BodyShapeCache::getInstance()->hasShape("ball"));
    EXPECT_EQ(AudioEngine::getState(playing), AudioState::None);
    EXPECT_TRUE(AudioEngine::getLog().empty());
    EXPECT_EQ(HttpClient::getInstance()->getPendingCount(), 0u);
    EXPECT_FALSE(director->getEventDispatcher()->hasTouch(3));
    EXPECT_EQ(director->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(ScreenCapture::getInstance()->getPendingCount(), 0u);
    EXPECT_TRUE(Device::getVibrationLog().empty());

    // Nothing asked for before the reset answers after it; audio ids go on increasing.
    GLView* view = GLView::create("after");
    // A new view and scene are set before stepping, so that frames run again and a late callback
    // has the chance to show itself.
    view->setFrameSize(64, 64);
    director->setView(view);
    director->runWithScene(Scene::create());
    // Thirty frames leave time for a forgotten load, request or capture to call back; a single
    // frame could miss a slow one.
    for (int i = 0; i < 30; ++i)
        director->step(kFrameTime);
    EXPECT_EQ(asyncCalls, 0);
    EXPECT_EQ(httpCalls, 0);
    EXPECT_EQ(captures, 0);
    EXPECT_GT(AudioEngine::play(tempDir() + "/loop.ogg"), playing);
}

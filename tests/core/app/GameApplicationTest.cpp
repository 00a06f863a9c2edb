/*
 * Drives the application object by hand through launch, background, foreground and the entry
 * point, then reads the outcome from the global services it sets up. Launch works from the view's
 * frame size, so tests that depend on the size set it first. The background tests put a play scene
 * on the director, set its run flags and count the pause layers that appear among its children.
 */
#include "common/GameFixture.h"

#include <cmath>

#include "core/app/ApplicationEntry.h"
#include "core/app/GameApplication.h"
#include "core/app/SplashScene.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/InternetConnectionChecker.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderProgramCache.h"
#include "engine/scene/RenderTexture.h"
#include "play/Box2DHelpers.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

using GameApplicationTest = GameTest;
// Has to equal the tag that the play scene gives its pause layer. With another value the count
// would stay 0, and the tests that expect no pause would pass without proving anything.
constexpr int kPauseLayerTag = 3;

engine::Director* director() {
    return engine::Director::getInstance();
}

TEST_F(GameApplicationTest, AsksForEightBitColourDepth24AndStencil8) {
    // Cleared first, so the values read below can only come from the call under test.
    engine::GLView::setContextAttributes({});
    GameApplication app;
    app.initContextAttributes();
    const auto attributes = engine::GLView::getContextAttributes();
    EXPECT_EQ(attributes.redBits, 8);
    EXPECT_EQ(attributes.greenBits, 8);
    EXPECT_EQ(attributes.blueBits, 8);
    EXPECT_EQ(attributes.alphaBits, 8);
    EXPECT_EQ(attributes.depthBits, 24);
    EXPECT_EQ(attributes.stencilBits, 8);
}

TEST_F(GameApplicationTest, LaunchScalesEverythingToTheScreen) {
    struct Case {
        float width, height;
        float contentScale, pointsPerMetre, layoutScale;
    };
    // The expected content scale fits the square root of 1024x768 over the screen's area. For
    // 1920x1080 that is 886.8 / 1440 = 0.6158; the ratio is then 32 / 0.6158 = 51.96 and the
    // layout scale 2 / 0.6158 = 3.248. Turning the screen keeps the area, so 768x1024 gives the
    // same row as 1024x768.
    const Case cases[] = {
        {1024, 768, 1.0f, 32.0f, 2.0f},
        {1920, 1080, 0.6158f, 51.96f, 3.248f},
        {800, 480, 1.4311f, 22.36f, 1.398f},
        {768, 1024, 1.0f, 32.0f, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        view()->setFrameSize(c.width, c.height);
        // The statistics display and the frame interval are set to values launch must change, on
        // each pass, so the checks below cannot succeed on what the previous launch left.
        director()->setDisplayStats(true);
        director()->setFrameInterval(1.0f / 30.0f);
        GameApplication app;
        EXPECT_TRUE(app.launch());
        EXPECT_NEAR(director()->getContentScaleFactor(), c.contentScale, 1e-3);
        EXPECT_NEAR(getPTMRatio(), c.pointsPerMetre, 1e-2);
        EXPECT_NEAR(getPTMRatioInv() * getPTMRatio(), 1.0f, 1e-6);
        EXPECT_NEAR(LayoutReaderHelper::getScaleFactor(), c.layoutScale, 1e-3);
        EXPECT_FALSE(director()->isDisplayStats());
        EXPECT_FLOAT_EQ(director()->getFrameInterval(), 1.0f / 60.0f);
        EXPECT_NE(dynamic_cast<SplashScene*>(director()->getRunningScene()), nullptr);
    }
}

// The backend is asked at the launch for what the first play scene's targets are, size for size,
// and finds the game's programs there with the states they are drawn with.
TEST_F(GameApplicationTest, LaunchAsksForThePlaySceneTargetsAndLoadsTheGameProgramsWithTheirStates) {
    // A backend that draws nothing and only notes the sizes it is asked to prepare, in order.
    struct Asked : engine::RenderBackend {
        std::vector<std::pair<int, int>> sizes;
        void renderFrame(const engine::RecordedFrame&) override {}
        void prepareTargetStorage(int width, int height) override { sizes.emplace_back(width, height); }
    } asked;
    for (const auto& [width, height] : {std::pair<float, float>{1024, 768}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(int(width)) + "x" + std::to_string(int(height)));
        view()->setFrameSize(width, height);
        // The recorder outlives the loop, so the sizes of the previous screen are dropped before
        // the next launch.
        asked.sizes.clear();
        director()->getRenderer()->attachBackend(&asked);
        GameApplication app;
        EXPECT_TRUE(app.launch());
        // Detached before the play scene is made, so the list holds what launch asked for and
        // nothing that the scene's own targets might add.
        director()->getRenderer()->detachBackend(&asked);
        for (const char* name : {"shaderWater", "shaderBlurH", "shaderBlurV", "shaderHSV"}) {
            const engine::ShaderProgram* program =
                engine::ShaderProgramCache::getInstance()->getProgram(name);
            ASSERT_NE(program, nullptr) << name;
            EXPECT_FALSE(program->getUsualDrawStates().empty()) << name;
        }
        // The scene is never given to the director, so this reference is what keeps it alive while
        // its targets are read.
        engine::RefPtr<GameScene> scene(GameScene::create(false, 1, false, nullptr));
        ASSERT_TRUE(scene);
        scene->loadScene(); // makes the targets
        ASSERT_TRUE(scene->sceneCapture && scene->blurPassH && scene->blurPassV);
        const std::vector<std::pair<int, int>> made = {
            {scene->sceneCapture->getPixelsWide(), scene->sceneCapture->getPixelsHigh()},
            {scene->blurPassH->getPixelsWide(), scene->blurPassH->getPixelsHigh()},
            {scene->blurPassV->getPixelsWide(), scene->blurPassV->getPixelsHigh()}};
        // Compares count and order as well as sizes: the capture, then the horizontal and the
        // vertical blur pass. A new target in the play scene, or a changed size, has to be matched
        // in launch.
        EXPECT_EQ(asked.sizes, made);
    }
}

TEST_F(GameApplicationTest, LaunchSetsTheElevenSearchPathsInOrder) {
    GameApplication app;
    // Emptied so that the list found afterwards is launch's own work.
    engine::FileUtils::getInstance()->setSearchPaths({});
    app.launch();
    const std::vector<std::string> expected = {
        "sprites/SD",    "fonts/SD",        "sprites/flags",  "ccbi",
        "localization",  "particles",       "shaders",        "physics",
        "config/velmor", "config/tarnwick", "sounds/android",
    };
    // The order is part of the contract, since the first folder that has a file wins.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expected);

    // A file in both brand folders comes from the publisher's.
    writeFile("res/config/velmor/brand.txt", "publisher");
    // The same name with different contents shows which folder wins; the next file exists only
    // here and shows that the search goes on to the later folder.
    writeFile("res/config/tarnwick/brand.txt", "studio");
    writeFile("res/config/tarnwick/studio-only.txt", "studio");
    // The search paths are relative, so moving the root makes them point into the test's own tree.
    engine::FileUtils::getInstance()->setResourceRoot(tempDir() + "/res");
    EXPECT_EQ(engine::FileUtils::getInstance()->readText("brand.txt"), "publisher");
    EXPECT_EQ(engine::FileUtils::getInstance()->readText("studio-only.txt"), "studio");
}

TEST_F(GameApplicationTest, LaunchWithoutAViewMakesOneAndKeepsASaneScale) {
    director()->setView(nullptr);
    GameApplication app;
    EXPECT_TRUE(app.launch());
    ASSERT_NE(director()->getView(), nullptr);
    EXPECT_EQ(director()->getView()->getViewName(), "Skerrin");
    // No frame size yet: the reference scale rather than an infinite one.
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(getPTMRatio(), 32.0f);
    EXPECT_TRUE(logContains("frame size"));
}

TEST_F(GameApplicationTest, LaunchKeepsAStoredCountryCode) {
    // Stored before the launch, because it is the launch that must pick it up.
    SDCloudUserDefaults::setStringForKey("fr", "InternetConnectionCheckerCountryCode");
    GameApplication app;
    app.launch();
    EXPECT_EQ(InternetConnectionChecker::getCountryCode(), "fr");
}

class BackgroundTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = GameScene::create(false, 1, false, nullptr);
        ASSERT_NE(scene, nullptr);
        director()->runWithScene(scene);
    }
    // Counts all the children with the tag instead of looking one up, so that a second layer laid
    // over the first is noticed.
    int pauseLayers() const {
        int count = 0;
        for (auto* child : scene->getChildren())
            if (child->getTag() == kPauseLayerTag) ++count;
        return count;
    }
    GameScene* scene = nullptr;
    GameApplication app;
};

TEST_F(BackgroundTest, MenuOrRunNotYetUnderWayIsNotPaused) {
    // The file is empty; the test needs only a valid id whose state can be followed, and checks
    // that it got one.
    writeFile("sounds/music.ogg", "");
    const int music = engine::AudioEngine::play(tempDir() + "/sounds/music.ogg", true);
    ASSERT_GT(music, 0);
    app.enterBackground();
    EXPECT_TRUE(director()->isFrameLoopStopped());
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioState::Paused);
    // The loop and the music stop whatever is on screen, but the pause layer is only for a run
    // under way, and this scene's run has not been started.
    EXPECT_EQ(pauseLayers(), 0);
    app.enterForeground();
    EXPECT_FALSE(director()->isFrameLoopStopped());
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioState::Playing);
    EXPECT_EQ(pauseLayers(), 0);
}

TEST_F(BackgroundTest, ActiveRunIsPausedOnceWhateverTheCycles) {
    scene->getGameState()->runStarted = true;
    // The second round enters the background with the pause layer already up and must not add
    // another. The count is taken after the return, so it also shows that coming back does not
    // lift the pause.
    for (int cycle = 0; cycle < 2; ++cycle) {
        app.enterBackground();
        app.enterForeground();
        EXPECT_EQ(pauseLayers(), 1);
    }
    EXPECT_EQ(scene->getChildByTag(kPauseLayerTag)->getLocalZOrder(), 4);
}

TEST_F(BackgroundTest, FinishedRunIsNotPaused) {
    scene->getGameState()->runStarted = true;
    // The run still counts as started, so this flag alone has to hold the pause back.
    scene->getGameState()->gameEnded = true;
    app.enterBackground();
    EXPECT_EQ(pauseLayers(), 0);
}

TEST_F(BackgroundTest, ReturnTellsTheScreensWithTheApplication) {
    int heard = 0;
    void* userData = nullptr;
    // The name is written out here and compared with the application's constant at the end, so a
    // change to either one shows.
    auto* listener = engine::CustomEventListener::create("ApplicationWillEnterForegroundNotification",
                                                         [&](engine::CustomEvent* event) {
                                                             ++heard;
                                                             userData = event->getUserData();
                                                         });
    director()->getEventDispatcher()->addListener(listener, scene);
    app.enterBackground();
    EXPECT_EQ(heard, 0);
    app.enterForeground();
    EXPECT_EQ(heard, 1);
    // Listeners get the application object itself as the event's data.
    EXPECT_EQ(userData, &app);
    EXPECT_EQ(GameApplication::ApplicationWillEnterForegroundNotification,
              "ApplicationWillEnterForegroundNotification");
}

TEST_F(GameApplicationTest, EntryPointMakesTheApplicationOnce) {
    applicationInit(nullptr);
    auto* first = dynamic_cast<GameApplication*>(engine::Application::getInstance());
    ASSERT_NE(first, nullptr);
    applicationInit(nullptr);
    // The second call must leave the existing object in place, while the two log lines expected
    // below show that both calls ran.
    EXPECT_EQ(engine::Application::getInstance(), first);
    EXPECT_EQ(countLogLines("main: "), 2);
}

} // namespace

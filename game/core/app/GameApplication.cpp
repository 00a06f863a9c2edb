/*
 * Turns the engine's start, background and foreground calls into the game's setup.
 * didFinishLaunching derives one content scale from the frame size and divides the physics and
 * layout scales by it, so all three follow from the same number. It then prepares shaders and
 * render targets and runs the splash scene. didEnterBackground and willEnterForeground undo each
 * other for the frame loop, the audio and the daily-reward reminders.
 */
#include "core/app/GameApplication.h"

#include <cmath>

#include "core/app/SplashScene.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/ResourceScene.h"
#include "core/services/InternetConnectionChecker.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"
#include "online/LeaderboardSettings.h"
#include "play/Box2DHelpers.h"
#include "play/GameScene.h"
#include "play/sea/SeaLayer.h"
#include "rewards/DailyReward.h"

const std::string GameApplication::ApplicationWillEnterForegroundNotification =
    "ApplicationWillEnterForegroundNotification";

namespace {
constexpr float kReferenceDiagonal = 886.81f; // sqrt(1024 x 768)
constexpr float kPointsPerMetreAtReference = 32.0f;
constexpr float kLayoutScaleAtReference = 2.0f;
} // namespace

const std::vector<std::string>& GameApplication::getSearchPaths() {
    // Made once and handed out by reference. The order matters for the two config folders: a name
    // found in both config/velmor and config/tarnwick comes from config/velmor.
    static const std::vector<std::string> paths = {
        "sprites/SD",    "fonts/SD",        "sprites/flags",  "ccbi",
        "localization",  "particles",       "shaders",        "physics",
        "config/velmor", "config/tarnwick", "sounds/android",
    };
    return paths;
}

float GameApplication::contentScaleFactorForFrameSize(float widthPixels, float heightPixels) {
    // A NaN size fails area > 0 too, which is why the test below is negated; a product that
    // overflows to infinity is caught by isfinite.
    const float area = widthPixels * heightPixels;
    // A view without a size yet would give an infinite scale; the reference screen's is safe.
    if (!(area > 0.0f) || !std::isfinite(area)) {
        engine::log("GameApplication: frame size %gx%g unusable, content scale 1",
                    static_cast<double>(widthPixels), static_cast<double>(heightPixels));
        return 1.0f;
    }
    return kReferenceDiagonal / std::sqrt(area);
}

void GameApplication::initContextAttributes() {
    engine::GLContextAttrs attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    engine::GLView::setContextAttributes(attributes);
}

bool GameApplication::didFinishLaunching() {
    auto* director = engine::Director::getInstance();
    if (!director->getView()) director->setView(engine::GLView::create("Skerrin"));

    InternetConnectionChecker::checkCountry(false);
    SDCloudUserDefaults::init();
    LeaderboardSettings::load();

    // The view is tested again because creating it may have given null.
    const engine::Size frame = director->getView() ? director->getView()->getFrameSize() : engine::Size();
    engine::FileUtils::getInstance()->setSearchPaths(getSearchPaths());

    const float scale = contentScaleFactorForFrameSize(frame.width, frame.height);
    director->setContentScaleFactor(scale);
    setPTMRatio(kPointsPerMetreAtReference / scale);
    LayoutReaderHelper::initWithScaleFactor(kLayoutScaleAtReference / scale);

    // The game's own programs and the play scene's render targets, before the first frame: the
    // backend builds the programs' draw states and the targets' storage ahead.
    GameScene::loadShaders();
    SeaLayer::loadWaterProgram();
    GameScene::prepareRenderTargets();

    director->setDisplayStats(false);
    director->setFrameInterval(1.0f / 60.0f);

    SplashScene* splash = SplashScene::create();
    if (splash)
        director->runWithScene(splash);
    else
        engine::log("GameApplication: the splash scene could not be made");
    return true;
}

void GameApplication::didEnterBackground() {
    auto* director = engine::Director::getInstance();
    director->stopFrameLoop();
    engine::AudioEngine::pauseAll();
    // Only a ResourceScene is told; a plain scene such as the splash gives null in the cast and is
    // passed over.
    if (auto* scene = dynamic_cast<ResourceScene*>(director->getRunningScene()))
        scene->applicationDidEnterBackground();
    DailyReward::addNotifications();
    // A phone may end a process in the background without a word: the settings land first.
    engine::SettingsStore::getInstance()->flush();
}

void GameApplication::willEnterForeground() {
    auto* director = engine::Director::getInstance();
    director->startFrameLoop();
    engine::AudioEngine::resumeAll();
    DailyReward::removeNotifications();
    SDCloudUserDefaults::synchronize();
    // Sent last, so a listener finds the frame loop and audio restarted, the reminders cancelled
    // and the settings synchronized.
    director->getEventDispatcher()->dispatchCustomEvent(ApplicationWillEnterForegroundNotification, this);
}

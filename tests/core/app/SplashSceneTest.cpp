// The splash sequence: the logo's timing, the intro video sized to cover the screen, the
// hand-over to the play scene in menu mode once the video has stopped, the once-per-installation
// work, the audio settings and the leaderboard's login.
#include <chrono>

#include "common/GameFixture.h"
#include "common/HttpPeer.h"

#include "core/app/SplashScene.h"
#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/TextureCache.h"
#include "engine/platform/VideoPlayer.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardSettings.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

// Runs the real splash scene under the game fixture and reads the outcome from the scene tree, the
// scene manager, the stored defaults and the log. A test puts its old save, settings or server
// address in place first, then launches, because the splash does its one-off work as it starts.
// Game time moves only when a test advances or steps it, so checks on the sequence follow elapsed
// time. Tests that need a short video inject its events or name a file that does not exist.
class SplashSceneTest : public GameTest {
protected:
    // A null scene is only recorded as a failure here, since EXPECT does not leave the method, and
    // the director would still be handed it.
    SplashScene* launch() {
        SplashScene* splash = SplashScene::create();
        EXPECT_NE(splash, nullptr);
        engine::Director::getInstance()->runWithScene(splash);
        return splash;
    }
    // Looks the player up afresh on each call and gives null when the tagged child is absent or of
    // another type.
    static engine::VideoPlayer* video(SplashScene* splash) {
        return dynamic_cast<engine::VideoPlayer*>(splash->getChildByTag(SplashScene::kVideoTag));
    }
    // writeFile takes a path relative to the temporary directory, so the absolute save path loses
    // that prefix first. Call it before launch(), which is when the save is imported.
    void writeOldSave(const std::string& contents) {
        const std::string prefix = tempDir() + "/";
        writeFile(SplashScene::getOldSaveDataPath().substr(prefix.size()), contents);
    }
};

// A screen size and the video size expected for it.
struct ScreenCase {
    float width, height, videoWidth, videoHeight;
};

TEST_F(SplashSceneTest, TheVideoIsTheSmallestWideRectangleThatCoversTheScreen) {
    const ScreenCase cases[] = {
        {1024.0f, 768.0f, 768.0f * 1.7777778f, 768.0f}, // 4:3: as high as the screen, cropped left and right
        {1000.0f, 500.0f, 1000.0f, 1000.0f / 1.7777778f}, // 2:1: as wide, cropped top and bottom
        {1280.0f, 720.0f, 1280.0f, 720.0f},               // 16:9: the screen
    };
    for (const ScreenCase& c : cases) {
        // For 1024 x 768 the height decides: 768 * 16/9 gives a width of 1365.33. For 1000 x 500
        // that rule would give only 888.9, so the width decides and the height becomes 562.5.
        const engine::Size size = SplashScene::getVideoSize(engine::Size(c.width, c.height));
        EXPECT_NEAR(size.width, c.videoWidth, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(size.height, c.videoHeight, 0.01f) << c.width << "x" << c.height;
        // The 0.01 lets float rounding leave a side a hair short without failing the cover rule.
        EXPECT_GE(size.width + 0.01f, c.width);
        EXPECT_GE(size.height + 0.01f, c.height);
    }

    SplashScene* splash = launch(); // the fixture's screen is 1024 x 768
    ASSERT_NE(video(splash), nullptr);
    EXPECT_NEAR(video(splash)->getContentSize().width, 1365.33f, 0.01f);
    EXPECT_EQ(video(splash)->getLocalZOrder(), 100);
    EXPECT_FALSE(video(splash)->isTouchEnabled());
}

TEST_F(SplashSceneTest, LogoThenVideoThenTheMenuThroughTheDoors) {
    SplashScene* splash = launch();
    engine::Node* logo = splash->getChildByTag(SplashScene::kLogoTag);
    ASSERT_NE(logo, nullptr);
    EXPECT_GE(logo->getScale() * logo->getContentSize().width, 1023.9f) << "the logo covers the screen";
    ASSERT_FALSE(video(splash)->isVisible());
    EXPECT_FALSE(splash->getChildByTag(SplashScene::kBackdropTag)->isVisible());

    // The logo stays opaque for the first second, is fading at 1.5 s and has left the scene by
    // 2.05 s, when the video shows.
    advance(1.0);
    EXPECT_EQ(logo->getOpacity(), 255);
    advance(0.5);
    EXPECT_LT(logo->getOpacity(), 255);
    advance(0.55);
    EXPECT_EQ(splash->getChildByTag(SplashScene::kLogoTag), nullptr);
    EXPECT_TRUE(video(splash)->isVisible());
    // Five seconds keep the video from ending by itself during the 2.1 s played below, so the end
    // comes from the injected events.
    video(splash)->setStandInDuration(5.0);
    advance(0.1);
    EXPECT_TRUE(video(splash)->isPlaying());
    advance(2.0);
    EXPECT_TRUE(splash->getChildByTag(SplashScene::kBackdropTag)->isVisible()) << "2 s into the video";

    video(splash)->injectEvent(engine::VideoEvent::Completed);
    video(splash)->injectEvent(engine::VideoEvent::Stopped);
    step();
    step();
    EXPECT_FALSE(video(splash)->isVisible());
    EXPECT_NE(splash->getActionByTag(SplashScene::kHandOverActionTag), nullptr);
    // The hand-over is a tagged action with a delay: it already runs here, but the switch must not
    // have begun until a further second has passed.
    EXPECT_FALSE(SceneManager::getInstance()->isSwitching());
    advance(1.0);
    ASSERT_TRUE(SceneManager::getInstance()->isSwitching()) << "1 s after the video stopped";
    auto* next = dynamic_cast<GameScene*>(SceneManager::getInstance()->getNextScene());
    ASSERT_NE(next, nullptr);
    // These three values are what menu mode means for the play scene: no immediate start, one
    // player and crazy mode off.
    EXPECT_FALSE(next->startNow);
    EXPECT_EQ(next->numPlayers, 1);
    EXPECT_FALSE(next->getGameState()->isCrazyModeEnabled());
}

TEST_F(SplashSceneTest, AVideoThatCannotPlayHandsOverAsIfItHadEnded) {
    SplashScene* splash = launch();
    // The name is replaced while the logo still shows, so the failure comes when playback is tried
    // at about 2 s. No event is injected: the failure alone must start the hand-over action.
    video(splash)->setFileName("noSuchVideo.mp4");
    advance(2.2);
    EXPECT_NE(splash->getActionByTag(SplashScene::kHandOverActionTag), nullptr);
    advance(1.0);
    EXPECT_TRUE(SceneManager::getInstance()->isSwitching());
}

TEST_F(SplashSceneTest, TheFirstSwitchsDoorsAndSpinnerAreDecodedAheadDuringTheSplash) {
    engine::TextureCache* textures = engine::Director::getInstance()->getTextureCache();
    SplashScene* splash = launch();
    step();
    // Taken one frame after launch so that the splash's own decodes are already in the baseline,
    // and anything above it belongs to the switch.
    const uint64_t decodes = textures->getDecodesOnGameThread(); // the splash's own pictures
    const uint64_t late = textures->getLateDecodesAhead();
    // The background decodes must be finished before the switch draws its pictures, otherwise the
    // late count could rise for reasons of timing.
    ASSERT_TRUE(waitForFirstPrefetches());
    video(splash)->setFileName("noSuchVideo.mp4");
    ASSERT_TRUE(stepUntil([] { return SceneManager::getInstance()->isSwitching(); }, 600));
    step(); // the doors and the spinner drawn
    EXPECT_NE(textures->getTextureForKey("loading.jpg"), nullptr);
    EXPECT_NE(textures->getTextureForKey("spinner.png"), nullptr);
    // Both textures exist and this count has not moved, so neither was decoded on the game thread.
    EXPECT_EQ(textures->getDecodesOnGameThread(), decodes);
    EXPECT_EQ(textures->getLateDecodesAhead(), late);
}

TEST_F(SplashSceneTest, TheFirstLaunchResetsTheDailyRewardAndASecondDoesNothingAgain) {
    // Both seeds differ from what the reset writes, 4 against 0 and false against true, so the
    // checks cannot pass unless the reset ran.
    SDCloudUserDefaults::setIntegerForKey(4, "DailyRewardLevel");
    SDCloudUserDefaults::setBoolForKey(false, "DailyRewardRewarded");
    // The first three keys have the subject before the verb and the last two have it after, so the
    // import may not depend on word order.
    writeOldSave("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                 "<key>Achievement10010Accomplished</key><true/>\n"
                 "<key>Mission10150Accomplished</key><true/>\n"
                 "<key>MilitarRange1Rewarded</key><true/>\n"
                 "<key>AccomplishedAchievement</key><true/>\n"
                 "<key>RewardedMilitarRange2</key><true/>\n"
                 "</dict></plist>\n");
    launch();
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("DailyRewardLevel"), 0);
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("DailyRewardRewarded"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("OldDailyRewardReset"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Achievement10010Accomplished"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Mission10150Accomplished"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("MilitarRange1Rewarded"));
    EXPECT_TRUE(isStored("AccomplishedAchievement")) << "both words, in any order";
    EXPECT_TRUE(isStored("RewardedMilitarRange2")) << "both words, in any order";

    // Values that a repeated reset or import would visibly overwrite: 3 would return to 0 and
    // false to true. They are synchronized before the restart so that the second launch finds
    // them.
    SDCloudUserDefaults::setIntegerForKey(3, "DailyRewardLevel");
    SDCloudUserDefaults::setBoolForKey(false, "Mission10150Accomplished");
    SDCloudUserDefaults::synchronize();
    restart();
    // Cleared after the restart so that the line looked for below can only come from the second
    // launch.
    clearLog();
    launch();
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("DailyRewardLevel"), 3) << "no second reset";
    EXPECT_FALSE(SDCloudUserDefaults::getBoolForKey("Mission10150Accomplished")) << "no second import";
    EXPECT_TRUE(logContains("Old save data already loaded"));
}

TEST_F(SplashSceneTest, TheAchievementsAreBuiltOnTheImportedProfile) {
    // Thirty games played are enough for the first two achievements checked but not for the third.
    // They are reached only if the import comes before the achievement table is built.
    writeOldSave("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
                 "<key>gameManagerGamesPlayed</key><integer>30</integer>\n"
                 "</dict></plist>\n");
    launch();
    // Built at the splash, silently: no run frame builds the table.
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Achievement10000Accomplished"));
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey("Achievement10001Accomplished"));
    EXPECT_FALSE(SDCloudUserDefaults::getBoolForKey("Achievement10002Accomplished"));
}

TEST_F(SplashSceneTest, MutedSettingsSilenceMusicAndEffectsBeforeAnythingPlays) {
    // Set before launch because the splash is what carries the stored settings over to the sound
    // manager.
    setMusicEnabled(false);
    setSoundFxEnabled(false);
    launch();
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(SoundManager::getEffectsVolume(), 0.0f);
}

TEST_F(SplashSceneTest, ALeaderboardLoginRefreshesTheBoards) {
    HttpPeer server("leaderboard_peer.py", {"--newcomer-score", "10"});
    ASSERT_TRUE(server.isRunning());
    // Must precede the launch and the login, so that requests go to the local peer.
    LeaderboardSettings::setBaseUrlForRun(server.url("/"));
    launch();
    LeaderboardManager* leaderboard = LeaderboardManager::getInstance();
    // Sends the login event without a login, which shows that the listener checks the manager's
    // state and does not trust the event alone.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        LeaderboardManager::LeaderboardManagerDidLogin);
    EXPECT_FALSE(leaderboard->isRefreshing()) << "not logged in: nothing";
    leaderboard->login();
    // The wait is bounded in real seconds because the answer comes from another process. The test
    // never asks for a refresh itself.
    EXPECT_TRUE(stepUntil([&] { return leaderboard->hasData(); }, std::chrono::seconds(5)))
        << "the login's event started the refresh";
    // The score is the one passed to the peer on its command line, so it has travelled through the
    // refresh.
    EXPECT_EQ(leaderboard->myPlayer().score, 10);
}

} // namespace

// The armory's video revive against the Java side's ad stand-in: a video left before its end
// gives the countdown back; and, with the events posted on the game thread as the bridge posts
// them, a started video is never given up by the watchdog, and it revives once.
#include <gtest/gtest.h>

#include <string>

#include "bridge/JavaTestSupport.h"
#include "core/profile/GameManager.h"
#include "core/services/AdHelper.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "hud/ArmoryLayer.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

class ArmoryVideoTest : public JavaBridgeTest {
protected:
    void SetUp() override {
        JavaBridgeTest::SetUp();
        setJavaSetting("skerrin.online", "true");
        for (const char* sheet : {"armory.plist", "form.plist", "gui.plist", "levelPreview.plist"})
            SpriteFrameCacheHelper::addSpriteFramesWithFile(sheet, false);
        GameManager::getInstance()->setTutorialDone(true);
        GameManager::getInstance()->_gamesPlayed = 3;
        scene = GameScene::create(true, 1, false, nullptr);
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        scene->loadScene();
        scene->getGameLayer()->unscheduleUpdate(); // no offers of its own
        step();
        state = scene->getGameState();
        state->lives[0] = 0;
        state->setPlayerDead(true, 1);
        scene->showArmory(8.0f, 1);
        advance(0.75);
        armory = dynamic_cast<ArmoryLayer*>(scene->getChildByTag(GameScene::kArmoryPlayer1Tag));
        ASSERT_NE(armory, nullptr);
        ASSERT_NE(armory->getVideoItem(), nullptr) << "connected, not the first game, one player";
    }
    void post(const std::string& event) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
    }
    static size_t ticks() {
        size_t n = 0;
        for (const auto& entry : engine::AudioEngine::getLog())
            n += entry.call == "play" && entry.file == "ticTac.ogg";
        return n;
    }
    bool leaving() const { return armory->getActionByTag(GameScene::kArmoryLeavingActionTag) != nullptr; }
    // A video loaded before the tap, so the tap shows it.
    void loadVideo() {
        AdHelper::loadVideoReward();
        deliverJavaCallbacks();
        ASSERT_TRUE(AdHelper::isVideoRewardReady());
    }

    GameScene* scene = nullptr;
    GameState* state = nullptr;
    ArmoryLayer* armory = nullptr;
};

TEST_F(ArmoryVideoTest, AVideoLeftBeforeItsEndResumesTheCountdownAndTheTicking) {
    setJavaSetting("skerrin.ads.cancelVideo", "true");
    advance(2.0);
    const float mask = armory->getMasks().at(0)->getPercentage();
    armory->didTapVideoItem(armory->getVideoItem());
    EXPECT_TRUE(armory->isWaitingForVideo()) << "nothing loaded yet: asked for";
    EXPECT_FALSE(armory->getVideoItem()->isEnabled());
    EXPECT_EQ(armory->getVideoItem()->getOpacity(), 120);
    deliverJavaCallbacks(); // the offer: shown
    deliverJavaCallbacks(); // opened and left
    EXPECT_EQ(armory->getVideoState(), ArmoryLayer::VideoState::Over);
    EXPECT_EQ(state->lives[0], 0);
    EXPECT_FALSE(state->videoReborn);
    EXPECT_EQ(scene->getChildByTag(GameScene::kLoadingLayerTag), nullptr);
    EXPECT_NEAR(armory->getMasks().at(0)->getPercentage(), mask, 1.0f) << "stood still meanwhile";
    EXPECT_FALSE(armory->getVideoItem()->isEnabled()) << "still used";

    const size_t before = ticks();
    advance(2.0);
    EXPECT_EQ(ticks(), before + 2);
    EXPECT_GT(armory->getMasks().at(0)->getPercentage(), mask + 20.0f);
    EXPECT_FALSE(state->isSecondChanceRefused(1));
    advance(3.5); // 8 s of countdown in all
    EXPECT_TRUE(state->isSecondChanceRefused(1));
}

TEST_F(ArmoryVideoTest, AStartedVideoOutlastsTheWatchdogAndRevivesOnce) {
    loadVideo();
    armory->didTapVideoItem(armory->getVideoItem());
    EXPECT_EQ(armory->getVideoState(), ArmoryLayer::VideoState::Showing);
    // The stand-in's own events are dropped: this test posts them itself.
    waitForJavaThreads();
    engine::Director::getInstance()->getScheduler()->clearGameThreadQueue();
    post(AdHelper::AdHelperVideoStartedNotification);
    advance(30.0);
    EXPECT_FALSE(leaving()) << "playing: no watchdog, no countdown";
    EXPECT_FALSE(state->isSecondChanceRefused(1));
    post(AdHelper::AdHelperVideoFinishedNotification);
    post(AdHelper::AdHelperVideoFinishedNotification);
    EXPECT_EQ(state->lives[0], 1);
    EXPECT_EQ(state->reborns, 1);
    EXPECT_TRUE(state->videoReborn);
    EXPECT_TRUE(leaving());
}

} // namespace

// The ad flow from the Java side's ads thread to the game's custom events.
#include <gmock/gmock.h>

#include <string>
#include <thread>
#include <vector>

#include "bridge/JavaTestSupport.h"
#include "core/services/AdHelper.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Node.h"
#include "play/GameScene.h"
#include "play/GameState.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives the ad helper against a running Java side and checks what the game sees of it. A request
// goes out to Java, the callbacks come back on another thread and are logged there, and their work
// waits until the game thread steps; only then are the events posted and the audio paused or
// resumed. The fixture records each event with the thread it came on, through listeners tied to
// its play scene. A test therefore loads, delivers, shows and delivers again, and makes a Java
// setting before the call it should affect.
class AdHelperTest : public JavaBridgeTest {
protected:
    void SetUp() override {
        JavaBridgeTest::SetUp();
        _scene = GameScene::create(false, 1, false, nullptr);
        ASSERT_NE(_scene, nullptr);
        engine::Director::getInstance()->runWithScene(_scene);
        takeJavaCalls(); // the scene's run state asks the sign-in state for its scores to beat
        for (const std::string* name :
             {&AdHelper::AdHelperReceivedOffersNotification, &AdHelper::AdHelperVideoStartedNotification,
              &AdHelper::AdHelperVideoFinishedNotification, &AdHelper::AdHelperVideoCancelledNotification}) {
            auto* listener = engine::CustomEventListener::create(*name, [this](engine::CustomEvent* event) {
                _events.push_back(event->getEventName());
                _eventThreads.push_back(std::this_thread::get_id());
            });
            engine::Director::getInstance()->getEventDispatcher()->addListener(listener, _scene);
        }
    }

    // Loads a rewarded video and waits for the offer.
    void loadVideo() {
        // The exact match needs _events to be empty on entry, and clearing it at the end lets a
        // test's own list start at the show. A failed ASSERT here leaves only this helper, not the
        // test that called it.
        AdHelper::loadVideoReward();
        deliverJavaCallbacks();
        ASSERT_THAT(_events, ElementsAre(AdHelper::AdHelperReceivedOffersNotification));
        ASSERT_TRUE(AdHelper::isVideoRewardReady());
        _events.clear();
    }

    std::vector<std::string> audioCalls() const {
        std::vector<std::string> calls;
        for (const auto& entry : engine::AudioEngine::getLog())
            if (entry.call == "pauseAll" || entry.call == "resumeAll") calls.push_back(entry.call);
        return calls;
    }

    // Compares whole lines: a search for part of a line would find "nativeOnRewarded" inside
    // "nativeOnRewardedVideoAdOpened" and report a reward for a cancelled video.
    bool logged(const char* name) const {
        for (const auto& line : logLines())
            if (line == name) return true;
        return false;
    }

    GameScene* _scene = nullptr;
    std::vector<std::string> _events;
    // Grows with _events but is not cleared by loadVideo, so after one watched video it holds
    // three ids (offer, started, finished) against two events.
    std::vector<std::thread::id> _eventThreads;
};

} // namespace

TEST_F(AdHelperTest, AWatchedVideoStartsPausesAudioThenFinishesOnTheGameThread) {
    loadVideo();
    AdHelper::showVideoReward();
    // Waits without stepping, which splits the arrival of the callbacks from their effect on the
    // game.
    waitForJavaThreads();
    // Every callback has arrived, but its work waits for the game thread.
    EXPECT_TRUE(logged("nativeOnRewardedVideoAdOpened"));
    EXPECT_TRUE(logged("nativeOnRewarded"));
    EXPECT_TRUE(logged("nativeOnRewardedVideoAdClosed"));
    EXPECT_THAT(_events, IsEmpty());
    EXPECT_THAT(audioCalls(), IsEmpty());

    step();
    EXPECT_THAT(_events, ElementsAre(AdHelper::AdHelperVideoStartedNotification,
                                     AdHelper::AdHelperVideoFinishedNotification));
    for (const auto& id : _eventThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_THAT(audioCalls(), ElementsAre("pauseAll", "resumeAll"));
    EXPECT_TRUE(AdHelper::isVideoRewardCompleted());
    EXPECT_FALSE(AdHelper::isVideoRewardReady()); // shown once
}

TEST_F(AdHelperTest, AVideoLeftBeforeItsRewardIsCancelled) {
    loadVideo();
    setJavaSetting("skerrin.ads.cancelVideo", "true");
    AdHelper::showVideoReward();
    deliverJavaCallbacks();
    EXPECT_THAT(_events, ElementsAre(AdHelper::AdHelperVideoStartedNotification,
                                     AdHelper::AdHelperVideoCancelledNotification));
    // The close comes without a reward callback before it, and that is what turns the ending into
    // a cancel.
    EXPECT_FALSE(logged("nativeOnRewarded"));
    EXPECT_FALSE(AdHelper::isVideoRewardCompleted());
    EXPECT_THAT(audioCalls(), ElementsAre("pauseAll", "resumeAll"));
}

TEST_F(AdHelperTest, TheRewardOfOneVideoDoesNotCarryOverToTheNext) {
    loadVideo();
    AdHelper::showVideoReward();
    deliverJavaCallbacks();
    // Without this the finished events of the first video would fail the exact match in the second
    // loadVideo.
    _events.clear();

    loadVideo();
    // The second video ends without a reward; a flag left from the first would make its close post
    // finished instead of cancelled.
    setJavaSetting("skerrin.ads.cancelVideo", "true");
    AdHelper::showVideoReward();
    deliverJavaCallbacks();
    EXPECT_THAT(_events, ElementsAre(AdHelper::AdHelperVideoStartedNotification,
                                     AdHelper::AdHelperVideoCancelledNotification));
}

TEST_F(AdHelperTest, ClosingAVideoResumesAPausedRun) {
    _scene->pauseGame(true, 1);
    // Proves that the pause took hold, so the check after the video can't pass on a run that was
    // never paused.
    ASSERT_TRUE(_scene->isGamePaused());
    loadVideo();
    AdHelper::showVideoReward();
    deliverJavaCallbacks();
    EXPECT_FALSE(_scene->isGamePaused());
    EXPECT_THAT(_events, ElementsAre(AdHelper::AdHelperVideoStartedNotification,
                                     AdHelper::AdHelperVideoFinishedNotification));
}

TEST_F(AdHelperTest, ClosingAVideoOutsideThePlaySceneOnlyPostsItsEvent) {
    auto* other = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(other);
    auto* listener = engine::CustomEventListener::create(
        AdHelper::AdHelperVideoFinishedNotification,
        [this](engine::CustomEvent* event) { _events.push_back(event->getEventName()); });
    // The list expected below holds one event: were the listeners of _scene still heard, started
    // would come first and finished twice.
    engine::Director::getInstance()->getEventDispatcher()->addListener(listener, other);
    // loadVideo() won't do here, as it expects the offer event, which only the listeners of _scene
    // record.
    AdHelper::loadVideoReward();
    waitForJavaThreads();
    AdHelper::showVideoReward(); // the offer arrives with the next step; the Java side has it already
    deliverJavaCallbacks();
    EXPECT_THAT(_events, ElementsAre(AdHelper::AdHelperVideoFinishedNotification));
}

TEST_F(AdHelperTest, AFailedLoadOnlyLogs) {
    setJavaSetting("skerrin.ads.fill", "false");
    AdHelper::loadVideoReward();
    AdHelper::startCachingFullScreenAds();
    deliverJavaCallbacks();
    EXPECT_TRUE(logged("nativeOnRewardedVideoAdFailedToLoad"));
    EXPECT_TRUE(logged("nativeOnAdFailedToLoad"));
    EXPECT_THAT(_events, IsEmpty());
    EXPECT_FALSE(AdHelper::isVideoRewardReady());
    EXPECT_FALSE(AdHelper::isFullScreenAdCached());
}

TEST_F(AdHelperTest, AnInterstitialLoadsOpensAndClosesWithoutEvents) {
    AdHelper::start();
    AdHelper::startCachingFullScreenAds();
    deliverJavaCallbacks();
    ASSERT_TRUE(AdHelper::isFullScreenAdCached());
    AdHelper::showCachedFullScreenAds();
    deliverJavaCallbacks();
    EXPECT_FALSE(AdHelper::isFullScreenAdCached());
    std::vector<std::string> adLines;
    // rfind from position 0 can match only at the start of the line, so this keeps the lines
    // beginning with "nativeOn", in order.
    for (const auto& line : logLines())
        if (line.rfind("nativeOn", 0) == 0) adLines.push_back(line);
    EXPECT_THAT(adLines, ElementsAre("nativeOnAdLoaded", "nativeOnAdOpened", "nativeOnAdClosed"));
    EXPECT_THAT(_events, IsEmpty());
    // Unlike a rewarded video, an interstitial leaves the game's audio alone.
    EXPECT_THAT(audioCalls(), IsEmpty());
}

TEST_F(AdHelperTest, WithoutAJavaVMNoAdIsReadyAndNothingHappens) {
    withoutJavaVM([&] {
        AdHelper::start();
        AdHelper::requestConsent();
        AdHelper::loadVideoReward();
        AdHelper::showVideoReward();
        EXPECT_FALSE(AdHelper::isVideoRewardReady());
        EXPECT_FALSE(AdHelper::isFullScreenAdCached());
    });
    deliverJavaCallbacks();
    EXPECT_THAT(_events, IsEmpty());
    // Holds only because SetUp already took the calls made by the scene's start.
    EXPECT_THAT(takeJavaCalls(), IsEmpty());
}

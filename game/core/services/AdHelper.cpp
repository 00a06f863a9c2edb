/*
 * Passes ad requests straight to the bridge and turns the Java side's rewarded-video events into
 * custom events on the director's dispatcher. The handlers are hooked to the bridge during static
 * initialisation, so the game needs no set-up call to receive them. One flag links the later
 * handlers: opening a video clears it, earning the reward sets it, and closing reads it to choose
 * between the finished and the cancelled event.
 */
#include "core/services/AdHelper.h"

#include "bridge/NativeCallbacks.h"
#include "bridge/NativeUtils.h"
#include "core/scenes/ResourceScene.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"

const std::string AdHelper::AdHelperReceivedOffersNotification = "AdHelperReceivedOffersNotification";
const std::string AdHelper::AdHelperVideoStartedNotification = "AdHelperVideoStartedNotification";
const std::string AdHelper::AdHelperVideoFinishedNotification = "AdHelperVideoFinishedNotification";
const std::string AdHelper::AdHelperVideoCancelledNotification = "AdHelperVideoCancelledNotification";

bool AdHelper::_videoRewardCompleted = false;

namespace {
// The Java side's rewarded-video events reach these handlers through the bridge.
[[maybe_unused]] const bool kInstalled = [] {
    NativeCallbacks::rewardedVideoLoaded = &AdHelper::didLoadRewardedVideo;
    NativeCallbacks::rewardedVideoOpened = &AdHelper::didOpenRewardedVideo;
    NativeCallbacks::rewarded = &AdHelper::didRewardVideo;
    NativeCallbacks::rewardedVideoClosed = &AdHelper::didCloseRewardedVideo;
    return true;
}();

void post(const std::string& eventName) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
}
} // namespace

void AdHelper::start() {
    NativeUtils::AdMob_Initialize();
}

void AdHelper::startCachingFullScreenAds() {
    NativeUtils::AdMob_LoadInterstitial();
}

bool AdHelper::isFullScreenAdCached() {
    return NativeUtils::AdMob_IsInterstitialReady();
}

void AdHelper::showCachedFullScreenAds() {
    NativeUtils::AdMob_ShowInterstitial();
}

void AdHelper::loadVideoReward() {
    NativeUtils::AdMob_LoadVideoReward();
}

bool AdHelper::isVideoRewardReady() {
    return NativeUtils::AdMob_IsVideoRewardReady();
}

void AdHelper::showVideoReward() {
    NativeUtils::AdMob_ShowVideoReward();
}

void AdHelper::requestConsent() {
    NativeUtils::AdMob_RequestConsent();
}

void AdHelper::didLoadRewardedVideo() {
    post(AdHelperReceivedOffersNotification);
}

void AdHelper::didOpenRewardedVideo() {
    engine::AudioEngine::pauseAll();
    // Cleared before the event goes out, so a listener that asks isVideoRewardCompleted() sees
    // this video's state, not the last one's.
    _videoRewardCompleted = false;
    post(AdHelperVideoStartedNotification);
}

void AdHelper::didRewardVideo() {
    // The hook is added once, at the first reward: before that the flag cannot be true, so there
    // is nothing to reset.
    static const bool hooked = [] {
        // A fresh director has shown no video.
        engine::Director::getInstance()->addCacheHooks("adHelper", nullptr,
                                                       [] { _videoRewardCompleted = false; });
        return true;
    }();
    (void)hooked;
    _videoRewardCompleted = true;
}

void AdHelper::didCloseRewardedVideo() {
    engine::AudioEngine::resumeAll();
    // With no running scene, or one that is not a ResourceScene, the cast gives null and only this
    // step is skipped; the event below still goes out.
    if (auto* scene = dynamic_cast<ResourceScene*>(engine::Director::getInstance()->getRunningScene()))
        scene->didCloseRewardedVideo();
    post(_videoRewardCompleted ? AdHelperVideoFinishedNotification : AdHelperVideoCancelledNotification);
}

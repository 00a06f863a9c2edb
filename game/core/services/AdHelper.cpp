#include "core/services/AdHelper.h"

#include "bridge/NativeUtils.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AudioEngine.h"
#include "play/GameScene.h"

const std::string AdHelper::AdHelperReceivedOffersNotification = "AdHelperReceivedOffersNotification";
const std::string AdHelper::AdHelperVideoStartedNotification = "AdHelperVideoStartedNotification";
const std::string AdHelper::AdHelperVideoFinishedNotification = "AdHelperVideoFinishedNotification";
const std::string AdHelper::AdHelperVideoCancelledNotification = "AdHelperVideoCancelledNotification";

bool AdHelper::_videoRewardCompleted = false;

namespace {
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
    _videoRewardCompleted = false;
    post(AdHelperVideoStartedNotification);
}

void AdHelper::didRewardVideo() {
    _videoRewardCompleted = true;
}

void AdHelper::didCloseRewardedVideo() {
    engine::AudioEngine::resumeAll();
    auto* scene = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    if (scene && scene->isGamePaused()) scene->resumeGame();
    post(_videoRewardCompleted ? AdHelperVideoFinishedNotification : AdHelperVideoCancelledNotification);
}

#pragma once
// The game's ad facade: interstitials and rewarded videos shown by the Java side.
//
// The rewarded-video events of the Java side become custom events, posted with no user
// data on the game thread in the order the Java side reported them:
//   loaded -> AdHelperReceivedOffersNotification
//   opened -> all audio paused, reward cleared, AdHelperVideoStartedNotification
//   rewarded -> reward earned
//   closed -> audio resumed, a paused run resumed, then AdHelperVideoFinishedNotification
//             when the reward was earned, AdHelperVideoCancelledNotification otherwise.
// A failed load only logs: a screen waiting for an offer keeps waiting.
#include <string>

class AdHelper {
public:
    static const std::string AdHelperReceivedOffersNotification;
    static const std::string AdHelperVideoStartedNotification;
    static const std::string AdHelperVideoFinishedNotification;
    static const std::string AdHelperVideoCancelledNotification;

    // Game thread; each forwards to the Java side (false without it).
    static void start();
    static void startCachingFullScreenAds();
    static bool isFullScreenAdCached();
    static void showCachedFullScreenAds();
    static void loadVideoReward();
    static bool isVideoRewardReady();
    static void showVideoReward();
    static void requestConsent();

    // The work of the rewarded-video callbacks, on the game thread (the JNI callbacks
    // queue these).
    static void didLoadRewardedVideo();
    static void didOpenRewardedVideo();
    static void didRewardVideo();
    static void didCloseRewardedVideo();

    // Whether the video now showing (or last shown) earned its reward.
    static bool isVideoRewardCompleted() { return _videoRewardCompleted; }

private:
    // Set when the reward is earned; cleared only when the next video opens.
    static bool _videoRewardCompleted;
};

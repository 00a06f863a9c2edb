package com.brastovelin.utils;

/**
 * Interstitials and rewarded videos, as a desktop stand-in of the ad network: loading
 * takes a moment, and showing "plays" the ad for a short time on the ads' own Java
 * thread, then reports in the order the network does: for a rewarded video opened,
 * completed, rewarded, closed; or opened, closed when the viewer leaves early.
 *
 * Settings (system properties): skerrin.ads.loadMillis (default 300), skerrin.ads.playMillis
 * (default 2000), skerrin.ads.fill (false: every load fails), skerrin.ads.cancelVideo
 * (true: videos are left before their reward), skerrin.ads.consent.
 */
public final class AdMobHelper {
    private static final SerialWorker ads = new SerialWorker("AdMobHelper-ads");

    private static boolean interstitialLoading;
    private static boolean interstitialReady;
    private static boolean videoLoading;
    private static boolean videoReady;
    private static volatile boolean leaveVideo;

    static {
        NativeUtils.loadLibrary();
    }

    private AdMobHelper() {}

    private static native void nativeOnAdLoaded();
    private static native void nativeOnAdFailedToLoad();
    private static native void nativeOnAdOpened();
    private static native void nativeOnAdClosed();
    private static native void nativeOnRewardedVideoAdLoaded();
    private static native void nativeOnRewardedVideoAdFailedToLoad();
    private static native void nativeOnRewardedVideoAdOpened();
    private static native void nativeOnRewarded();
    private static native void nativeOnRewardedVideoCompleted();
    private static native void nativeOnRewardedVideoAdClosed();

    public static void initialize() {
        DesktopSettings.log("ads: initialised");
    }

    public static void requestConsent() {
        DesktopSettings.log("ads: consent " + (DesktopSettings.bool("skerrin.ads.consent", true) ? "given" : "refused"));
    }

    public static synchronized void loadInterstitial() {
        if (interstitialReady || interstitialLoading) return;
        interstitialLoading = true;
        long delay = loadMillis();
        boolean fill = fills();
        ads.post(() -> {
            DesktopSettings.sleep(delay);
            synchronized (AdMobHelper.class) {
                interstitialLoading = false;
                interstitialReady = fill;
            }
            if (fill)
                nativeOnAdLoaded();
            else
                nativeOnAdFailedToLoad();
        });
    }

    public static synchronized boolean isInterstitialReady() {
        return interstitialReady;
    }

    public static synchronized void showInterstitial() {
        if (!interstitialReady) return;
        interstitialReady = false;
        long play = playMillis();
        ads.post(() -> {
            nativeOnAdOpened();
            DesktopSettings.sleep(play);
            nativeOnAdClosed();
        });
    }

    public static synchronized void loadVideoReward() {
        if (videoReady || videoLoading) return;
        videoLoading = true;
        long delay = loadMillis();
        boolean fill = fills();
        ads.post(() -> {
            DesktopSettings.sleep(delay);
            synchronized (AdMobHelper.class) {
                videoLoading = false;
                videoReady = fill;
            }
            if (fill)
                nativeOnRewardedVideoAdLoaded();
            else
                nativeOnRewardedVideoAdFailedToLoad();
        });
    }

    public static synchronized boolean isVideoRewardReady() {
        return videoReady;
    }

    public static synchronized void showVideoReward() {
        if (!videoReady) return;
        videoReady = false;
        leaveVideo = DesktopSettings.bool("skerrin.ads.cancelVideo", false);
        long play = playMillis();
        ads.post(() -> {
            nativeOnRewardedVideoAdOpened();
            DesktopSettings.sleep(play);
            if (!leaveVideo) {
                nativeOnRewardedVideoCompleted();
                nativeOnRewarded();
            }
            nativeOnRewardedVideoAdClosed();
        });
    }

    /** The viewer leaves the video now showing before its end: no reward. */
    public static void leaveVideoReward() {
        leaveVideo = true;
    }

    /** Waits until the ad events posted so far have been delivered. */
    public static boolean waitUntilIdle(int timeoutMillis) {
        return ads.waitUntilIdle(timeoutMillis);
    }

    /** Forgets loaded ads (waits for the ads' thread first). */
    public static void reset() {
        ads.waitUntilIdle(10_000);
        synchronized (AdMobHelper.class) {
            interstitialLoading = interstitialReady = videoLoading = videoReady = false;
            leaveVideo = false;
        }
    }

    private static long loadMillis() {
        return DesktopSettings.millis("skerrin.ads.loadMillis", 300);
    }

    private static long playMillis() {
        return DesktopSettings.millis("skerrin.ads.playMillis", 2000);
    }

    private static boolean fills() {
        return DesktopSettings.bool("skerrin.ads.fill", true);
    }
}

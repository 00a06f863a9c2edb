package com.brastovelin.utils;

import java.net.NetworkInterface;
import java.net.SocketException;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Deque;
import java.util.HashMap;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;

/**
 * The bridge class the game library calls: game services, ads, analytics, notifications
 * and device facts, answered as a desktop device would. The game calls on its game thread;
 * the game-services events come back on a Java thread of their own.
 *
 * Settings (system properties): skerrin.gameServices.signedIn, skerrin.gameServices.signInFails,
 * skerrin.gameServices.delayMillis, skerrin.player.id, skerrin.player.name,
 * skerrin.player.photo (the player's photo address), skerrin.gameServices.friends ("id:name:score"
 * or "id:name:score:photo address" entries separated by ','), skerrin.buildVersion,
 * skerrin.countryCode, skerrin.online, skerrin.log, skerrin.logPrivateData (notification texts
 * in the log: off unless a debug build's host turns it on).
 */
public final class NativeUtils {
    private static final int MAX_CALL_LOG = 1000;

    private static boolean libraryLoaded;
    private static final SerialWorker gameServices = new SerialWorker("NativeUtils-gameServices");
    private static final Deque<String> callLog = new ArrayDeque<>();
    private static final List<String> notifications = new ArrayList<>();
    private static final Map<String, Long> bestScores = new HashMap<>();
    private static final Set<String> unlockedAchievements = new HashSet<>();
    private static final Map<String, Integer> achievementSteps = new HashMap<>();
    private static Boolean signedIn;
    private static String lastBoard = "";

    static {
        loadLibrary();
    }

    private NativeUtils() {}

    /** Loads libgame once for all the bridge's classes, as the application does on a phone. */
    static synchronized void loadLibrary() {
        if (libraryLoaded) return;
        System.loadLibrary("game");
        libraryLoaded = true;
    }

    private static native void googlePlayDidChangeState();

    private static native void googlePlayDidRefreshScore();

    // --- Game services -------------------------------------------------------------------

    public static synchronized boolean isSignedIn() {
        record("isSignedIn()");
        return signedInNow();
    }

    public static synchronized void gameServicesSignIn() {
        record("gameServicesSignIn()");
        if (DesktopSettings.bool("skerrin.gameServices.signInFails", false)) {
            DesktopSettings.log("game services: sign-in failed");
            return;
        }
        signedIn = true;
        postStateChange();
    }

    public static synchronized void gameServicesSignOut() {
        record("gameServicesSignOut()");
        if (!signedInNow()) return;
        signedIn = false;
        postStateChange();
    }

    public static synchronized void submitScore(String leaderboardId, long score) {
        record("submitScore(" + leaderboardId + "," + score + ")");
        bestScores.merge(String.valueOf(leaderboardId), score, Math::max);
    }

    public static synchronized void unlockAchievement(String achievementId) {
        record("unlockAchievement(" + achievementId + ")");
        unlockedAchievements.add(achievementId);
    }

    public static synchronized void incrementAchievement(String achievementId, int steps) {
        record("incrementAchievement(" + achievementId + "," + steps + ")");
        achievementSteps.merge(String.valueOf(achievementId), steps, Integer::sum);
    }

    public static synchronized void showAchievements() {
        record("showAchievements()");
        DesktopSettings.log("game services: achievements screen (" + unlockedAchievements.size() + " unlocked)");
    }

    public static synchronized void showLeaderboards() {
        record("showLeaderboards()");
        DesktopSettings.log("game services: leaderboards screen");
    }

    public static synchronized void showLeaderboard(String leaderboardId) {
        record("showLeaderboard(" + leaderboardId + ")");
        DesktopSettings.log("game services: leaderboard " + leaderboardId);
    }

    public static synchronized void requestFriendScores(String leaderboardId) {
        record("requestFriendScores(" + leaderboardId + ")");
        lastBoard = String.valueOf(leaderboardId);
        long delay = DesktopSettings.millis("skerrin.gameServices.delayMillis", 100);
        gameServices.post(() -> {
            DesktopSettings.sleep(delay);
            googlePlayDidRefreshScore();
        });
    }

    public static synchronized String getMyId() {
        record("getMyId()");
        return signedInNow() ? myId() : "";
    }

    public static synchronized String getMyName() {
        record("getMyName()");
        return signedInNow() ? DesktopSettings.string("skerrin.player.name", "Player") : "";
    }

    public static synchronized int getMyScore() {
        record("getMyScore()");
        return signedInNow() ? clampToInt(bestScores.getOrDefault(lastBoard, 0L)) : 0;
    }

    public static synchronized String getPlayerName(String playerId) {
        record("getPlayerName(" + playerId + ")");
        if (signedInNow() && myId().equals(playerId)) return DesktopSettings.string("skerrin.player.name", "Player");
        String[] friend = friends().get(playerId);
        return friend != null ? friend[0] : "";
    }

    public static synchronized int getPlayerScore(String playerId) {
        record("getPlayerScore(" + playerId + ")");
        if (signedInNow() && myId().equals(playerId)) return clampToInt(bestScores.getOrDefault(lastBoard, 0L));
        String[] friend = friends().get(playerId);
        if (friend == null) return 0;
        try {
            return Integer.parseInt(friend[1]);
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    public static synchronized String getPlayerPhoto(String playerId) {
        record("getPlayerPhoto(" + playerId + ")");
        if (signedInNow() && myId().equals(playerId)) return DesktopSettings.string("skerrin.player.photo", "");
        String[] friend = friends().get(playerId);
        return friend != null ? friend[2] : "";
    }

    public static synchronized String getPlayerIds() {
        record("getPlayerIds()");
        if (!signedInNow()) return "";
        StringBuilder ids = new StringBuilder(myId());
        for (String id : friends().keySet()) ids.append(',').append(id);
        return ids.toString();
    }

    // --- Analytics: recorded only --------------------------------------------------------

    public static synchronized void GA_start() {
        record("GA_start()");
    }

    public static synchronized void GA_addDesignEvent(String eventId, int value) {
        record("GA_addDesignEvent(" + eventId + "," + value + ")");
    }

    public static synchronized void GA_addDesignEvent(String eventId) {
        record("GA_addDesignEvent(" + eventId + ")");
    }

    public static synchronized void GA_addProgressEvent(int status, String progression1, String progression2,
                                                        String progression3, int score) {
        record("GA_addProgressEvent(" + status + "," + progression1 + "," + progression2 + "," + progression3 + ","
               + score + ")");
    }

    public static synchronized void GA_addResourceEvent(int flowType, String currency, int amount, String itemType,
                                                        String itemId) {
        record("GA_addResourceEvent(" + flowType + "," + currency + "," + amount + "," + itemType + "," + itemId
               + ")");
    }

    public static synchronized void GA_setRichUser() {
        record("GA_setRichUser()");
    }

    // --- Ads -----------------------------------------------------------------------------

    public static void AdMob_Initialize() {
        record("AdMob_Initialize()");
        AdMobHelper.initialize();
    }

    public static void AdMob_LoadInterstitial() {
        record("AdMob_LoadInterstitial()");
        AdMobHelper.loadInterstitial();
    }

    public static boolean AdMob_IsInterstitialReady() {
        record("AdMob_IsInterstitialReady()");
        return AdMobHelper.isInterstitialReady();
    }

    public static void AdMob_ShowInterstitial() {
        record("AdMob_ShowInterstitial()");
        AdMobHelper.showInterstitial();
    }

    public static void AdMob_LoadVideoReward() {
        record("AdMob_LoadVideoReward()");
        AdMobHelper.loadVideoReward();
    }

    public static boolean AdMob_IsVideoRewardReady() {
        record("AdMob_IsVideoRewardReady()");
        return AdMobHelper.isVideoRewardReady();
    }

    public static void AdMob_ShowVideoReward() {
        record("AdMob_ShowVideoReward()");
        AdMobHelper.showVideoReward();
    }

    public static void AdMob_RequestConsent() {
        record("AdMob_RequestConsent()");
        AdMobHelper.requestConsent();
    }

    // --- Device --------------------------------------------------------------------------

    public static synchronized void addLocalNotification(String text, int seconds) {
        record("addLocalNotification(" + text + "," + seconds + ")");
        notifications.add(seconds + ":" + text);
        if (DesktopSettings.logsPrivateData()) {
            DesktopSettings.log("notification in " + seconds + " s: " + text);
        } else {
            DesktopSettings.log("notification in " + seconds + " s");
        }
    }

    public static synchronized void cancelAllLocalNotifications() {
        record("cancelAllLocalNotifications()");
        notifications.clear();
    }

    public static synchronized String getBuildVersion() {
        record("getBuildVersion()");
        return DesktopSettings.string("skerrin.buildVersion", "1.0");
    }

    public static synchronized String getCountryCode() {
        record("getCountryCode()");
        return DesktopSettings.string("skerrin.countryCode", Locale.getDefault().getCountry());
    }

    public static synchronized void openRateDialog() {
        record("openRateDialog()");
        DesktopSettings.log("store: rating dialog");
    }

    public static synchronized void openURL(String url) {
        record("openURL(" + url + ")");
        DesktopSettings.log("open URL: " + DesktopSettings.loggableUrl(url));
    }

    public static synchronized boolean isInternetConnectionAvailable() {
        record("isInternetConnectionAvailable()");
        String setting = System.getProperty("skerrin.online");
        if (setting != null) return Boolean.parseBoolean(setting.trim());
        return hasNetworkInterface();
    }

    public static synchronized boolean isAppInstalled(String packageId) {
        record("isAppInstalled(" + packageId + ")");
        return false;  // nothing else is installed on the desktop
    }

    // --- For the host and tests ------------------------------------------------------------

    /** The calls received since the last take, one per line, oldest first; clears them. */
    public static synchronized String takeCallLog() {
        String lines = String.join("\n", callLog);
        callLog.clear();
        return lines;
    }

    /** The scheduled notifications as "seconds:text", one per line. */
    public static synchronized String getLocalNotifications() {
        return String.join("\n", notifications);
    }

    /** Waits until the game-services events posted so far have been delivered. */
    public static boolean waitUntilIdle(int timeoutMillis) {
        return gameServices.waitUntilIdle(timeoutMillis);
    }

    /** Forgets sign-in, scores, achievements, notifications and the call log. */
    public static synchronized void reset() {
        signedIn = null;
        lastBoard = "";
        bestScores.clear();
        unlockedAchievements.clear();
        achievementSteps.clear();
        notifications.clear();
        callLog.clear();
    }

    // ---------------------------------------------------------------------------------------

    private static void record(String call) {
        synchronized (callLog) {
            if (callLog.size() >= MAX_CALL_LOG) callLog.removeFirst();
            callLog.addLast(call);
        }
    }

    /** The setting holds until the game signs in or out. */
    private static boolean signedInNow() {
        return signedIn != null ? signedIn : DesktopSettings.bool("skerrin.gameServices.signedIn", false);
    }

    private static String myId() {
        return DesktopSettings.string("skerrin.player.id", "desktop-player");
    }

    private static void postStateChange() {
        long delay = DesktopSettings.millis("skerrin.gameServices.delayMillis", 100);
        gameServices.post(() -> {
            DesktopSettings.sleep(delay);
            googlePlayDidChangeState();
        });
    }

    /**
     * Friends by id, in the order the setting lists them: {name, score, photo address}. The
     * address is the rest of the entry, colons and all; "" when the entry has none.
     */
    private static Map<String, String[]> friends() {
        Map<String, String[]> friends = new LinkedHashMap<>();
        String setting = DesktopSettings.string("skerrin.gameServices.friends", "");
        for (String entry : setting.split(",")) {
            String[] parts = entry.split(":", 4);
            if (parts.length >= 3 && !parts[0].isEmpty())
                friends.put(parts[0], new String[] {parts[1], parts[2], parts.length == 4 ? parts[3] : ""});
        }
        return friends;
    }

    private static int clampToInt(long value) {
        return (int) Math.max(Integer.MIN_VALUE, Math.min(Integer.MAX_VALUE, value));
    }

    private static boolean hasNetworkInterface() {
        try {
            for (NetworkInterface nic : Collections.list(NetworkInterface.getNetworkInterfaces()))
                if (nic.isUp() && !nic.isLoopback()) return true;
        } catch (SocketException | NullPointerException e) {
            return false;
        }
        return false;
    }
}

#pragma once
// The native face of the Java bridge class com.brastovelin.utils.NativeUtils: one static
// function per Java method, each one call through JavaCallHelpers with the method's fixed
// JNI signature. Game thread only (the Java side's answers are not synchronised).
//
// Without a Java VM, or when the Java side lacks a method, every function gives its
// neutral value: nothing, false, 0 or a null string. String results are new malloc'd
// copies: the caller frees them once the text is taken.
#include <string>
#include <vector>

#include "engine/base/Value.h"

class NativeUtils {
public:
    static constexpr const char* kClassName = "com.brastovelin.utils.NativeUtils";

    // Game services.
    static bool isSignedIn();
    static void signIn();
    static void signOut();
    static void submitScore(const char* leaderboardId, long score);
    static void unlockAchievement(const char* achievementId);
    static void incrementAchievement(const char* achievementId, int steps);
    static void showAchievements();
    static void showLeaderboards();
    static void showLeaderboard(const char* leaderboardId);
    // Answered later through Java_com_brastovelin_utils_NativeUtils_googlePlayDidRefreshScore.
    static void requestFriendScores(const char* leaderboardId);
    static char* getMyId();   // owned copy, or null
    static char* getMyName(); // owned copy, or null
    static int getMyScore();
    static char* getPlayerName(const char* playerId); // owned copy, or null
    static int getPlayerScore(const char* playerId);
    static char* getPlayerPhoto(const char* playerId); // photo address; owned copy, or null
    // The Java side's comma-separated list, split at every ',' (no trimming): "" gives no
    // ids, "a," gives "a", ",a" gives "" and "a". A null answer gives no ids.
    static std::vector<std::string> getPlayerIds();

    // Analytics.
    static void GA_start();
    static void GA_addDesignEvent(const char* eventId, int value);
    static void GA_addDesignEvent(const char* eventId);
    static void GA_addProgressEvent(int status, const char* progression1, const char* progression2,
                                    const char* progression3, int score);
    static void GA_addResourceEvent(int flowType, const char* currency, int amount, const char* itemType,
                                    const char* itemId);
    static void GA_setRichUser();

    // Ads.
    static void AdMob_Initialize();
    static void AdMob_LoadInterstitial();
    static bool AdMob_IsInterstitialReady();
    static void AdMob_ShowInterstitial();
    static void AdMob_LoadVideoReward();
    static bool AdMob_IsVideoRewardReady();
    static void AdMob_ShowVideoReward();
    static void AdMob_RequestConsent();

    // Device.
    static void addLocalNotification(const char* text, int seconds); // seconds from now
    static void cancelAllLocalNotifications();
    static char* getBuildVersion(); // owned copy, or null
    static char* getCountryCode();  // owned copy, or null
    static void openRateDialog();
    static void openURL(const char* url);
    static bool isInternetConnectionAvailable();
    static bool isAppInstalled(const char* packageId);

    // A property-list document held in a string; an empty map when it is not one.
    static engine::ValueMap deserializeValueMap(std::string text);

    // The text of an owned string result, which it frees; "" for null.
    static std::string takeString(char* owned);
};

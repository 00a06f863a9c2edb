/*
 * Gives the game typed C++ functions for one Java class, covering game services, analytics, ads,
 * notifications and device queries. Each such function passes a fixed Java method name, kClass and
 * its arguments to the JavaCallHelpers overload that fits their types, so a change of parameter
 * type here also changes the JNI signature looked up. Failures arrive as neutral values and not as
 * errors. Raw string results are malloc buffers that the caller must free, most simply by passing
 * them to takeString(), as getPlayerIds() does.
 */
#include "bridge/NativeUtils.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "bridge/JavaCallHelpers.h"
#include "engine/platform/FileUtils.h"

namespace {
constexpr const char* kClass = NativeUtils::kClassName;
}

bool NativeUtils::isSignedIn() {
    return JavaCallHelpers::jniCommonBoolCall("isSignedIn", kClass);
}

void NativeUtils::signIn() {
    JavaCallHelpers::jniCommonVoidCall("gameServicesSignIn", kClass);
}

void NativeUtils::signOut() {
    JavaCallHelpers::jniCommonVoidCall("gameServicesSignOut", kClass);
}

// The width of long depends on the platform. The cast selects the int64_t overload, and so the J
// signature, everywhere.
void NativeUtils::submitScore(const char* leaderboardId, long score) {
    JavaCallHelpers::jniCommonVoidCall("submitScore", kClass, leaderboardId, static_cast<int64_t>(score));
}

void NativeUtils::unlockAchievement(const char* achievementId) {
    JavaCallHelpers::jniCommonVoidCall("unlockAchievement", kClass, achievementId);
}

void NativeUtils::incrementAchievement(const char* achievementId, int steps) {
    JavaCallHelpers::jniCommonVoidCall("incrementAchievement", kClass, achievementId, steps);
}

void NativeUtils::showAchievements() {
    JavaCallHelpers::jniCommonVoidCall("showAchievements", kClass);
}

void NativeUtils::showLeaderboards() {
    JavaCallHelpers::jniCommonVoidCall("showLeaderboards", kClass);
}

void NativeUtils::showLeaderboard(const char* leaderboardId) {
    JavaCallHelpers::jniCommonVoidCall("showLeaderboard", kClass, leaderboardId);
}

void NativeUtils::requestFriendScores(const char* leaderboardId) {
    JavaCallHelpers::jniCommonVoidCall("requestFriendScores", kClass, leaderboardId);
}

// Null when the call fails or Java returns null; otherwise a buffer the caller frees.
char* NativeUtils::getMyId() {
    return JavaCallHelpers::jniCommonStringCall("getMyId", kClass);
}

char* NativeUtils::getMyName() {
    return JavaCallHelpers::jniCommonStringCall("getMyName", kClass);
}

// Zero stands both for a real score of 0 and for a failed call.
int NativeUtils::getMyScore() {
    return JavaCallHelpers::jniCommonIntCall("getMyScore", kClass);
}

char* NativeUtils::getPlayerName(const char* playerId) {
    return JavaCallHelpers::jniCommonStringCall("getPlayerName", kClass, playerId);
}

int NativeUtils::getPlayerScore(const char* playerId) {
    return JavaCallHelpers::jniCommonIntCall("getPlayerScore", kClass, playerId);
}

char* NativeUtils::getPlayerPhoto(const char* playerId) {
    return JavaCallHelpers::jniCommonStringCall("getPlayerPhoto", kClass, playerId);
}

// Splits at commas without trimming: "a,b" gives two IDs and "a,,b" gives three, the middle one
// empty, while a trailing comma adds none. A failed call becomes an empty string through
// takeString() and so an empty list.
std::vector<std::string> NativeUtils::getPlayerIds() {
    std::istringstream reader(takeString(JavaCallHelpers::jniCommonStringCall("getPlayerIds", kClass)));
    std::vector<std::string> ids;
    std::string id;
    while (std::getline(reader, id, ','))
        ids.push_back(id);
    return ids;
}

void NativeUtils::GA_start() {
    JavaCallHelpers::jniCommonVoidCall("GA_start", kClass);
}

void NativeUtils::GA_addDesignEvent(const char* eventId, int value) {
    JavaCallHelpers::jniCommonVoidCall("GA_addDesignEvent", kClass, eventId, value);
}

// Looks up the Java overload that takes just the string; it does not send a value of 0.
void NativeUtils::GA_addDesignEvent(const char* eventId) {
    JavaCallHelpers::jniCommonVoidCall("GA_addDesignEvent", kClass, eventId);
}

// The int, three strings, int order selects the matching five-argument overload. A null
// progression reaches Java as "", not as null.
void NativeUtils::GA_addProgressEvent(int status, const char* progression1, const char* progression2,
                                      const char* progression3, int score) {
    JavaCallHelpers::jniCommonVoidCall("GA_addProgressEvent", kClass, status, progression1, progression2,
                                       progression3, score);
}

// Here the amount stands between the strings, which selects the other five-argument overload;
// moving a parameter would look up a different signature.
void NativeUtils::GA_addResourceEvent(int flowType, const char* currency, int amount, const char* itemType,
                                      const char* itemId) {
    JavaCallHelpers::jniCommonVoidCall("GA_addResourceEvent", kClass, flowType, currency, amount, itemType,
                                       itemId);
}

void NativeUtils::GA_setRichUser() {
    JavaCallHelpers::jniCommonVoidCall("GA_setRichUser", kClass);
}

void NativeUtils::AdMob_Initialize() {
    JavaCallHelpers::jniCommonVoidCall("AdMob_Initialize", kClass);
}

void NativeUtils::AdMob_LoadInterstitial() {
    JavaCallHelpers::jniCommonVoidCall("AdMob_LoadInterstitial", kClass);
}

// False also when the call could not be made, so a failure reads as "not ready".
bool NativeUtils::AdMob_IsInterstitialReady() {
    return JavaCallHelpers::jniCommonBoolCall("AdMob_IsInterstitialReady", kClass);
}

void NativeUtils::AdMob_ShowInterstitial() {
    JavaCallHelpers::jniCommonVoidCall("AdMob_ShowInterstitial", kClass);
}

void NativeUtils::AdMob_LoadVideoReward() {
    JavaCallHelpers::jniCommonVoidCall("AdMob_LoadVideoReward", kClass);
}

bool NativeUtils::AdMob_IsVideoRewardReady() {
    return JavaCallHelpers::jniCommonBoolCall("AdMob_IsVideoRewardReady", kClass);
}

void NativeUtils::AdMob_ShowVideoReward() {
    JavaCallHelpers::jniCommonVoidCall("AdMob_ShowVideoReward", kClass);
}

void NativeUtils::AdMob_RequestConsent() {
    JavaCallHelpers::jniCommonVoidCall("AdMob_RequestConsent", kClass);
}

void NativeUtils::addLocalNotification(const char* text, int seconds) {
    JavaCallHelpers::jniCommonVoidCall("addLocalNotification", kClass, text, seconds);
}

void NativeUtils::cancelAllLocalNotifications() {
    JavaCallHelpers::jniCommonVoidCall("cancelAllLocalNotifications", kClass);
}

char* NativeUtils::getBuildVersion() {
    return JavaCallHelpers::jniCommonStringCall("getBuildVersion", kClass);
}

char* NativeUtils::getCountryCode() {
    return JavaCallHelpers::jniCommonStringCall("getCountryCode", kClass);
}

void NativeUtils::openRateDialog() {
    JavaCallHelpers::jniCommonVoidCall("openRateDialog", kClass);
}

void NativeUtils::openURL(const char* url) {
    JavaCallHelpers::jniCommonVoidCall("openURL", kClass, url);
}

bool NativeUtils::isInternetConnectionAvailable() {
    return JavaCallHelpers::jniCommonBoolCall("isInternetConnectionAvailable", kClass);
}

bool NativeUtils::isAppInstalled(const char* packageId) {
    return JavaCallHelpers::jniCommonBoolCall("isAppInstalled", kClass, packageId);
}

// The text is the function's own copy, so the pointer given to the parser is valid only during
// this call. The size is passed along, so the length does not rest on a terminator.
engine::ValueMap NativeUtils::deserializeValueMap(std::string text) {
    return engine::FileUtils::getInstance()->parseValueMap(text.data(), text.size());
}

// Takes over a malloc buffer: it copies the text, then frees the buffer, so the caller must not
// use or free the pointer afterwards. Null gives an empty string, which makes a failed call look
// the same as empty text.
std::string NativeUtils::takeString(char* owned) {
    if (!owned) return std::string();
    std::string text(owned);
    std::free(owned);
    return text;
}

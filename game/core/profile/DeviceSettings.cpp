/*
 * Each getter and setter pair maps one switch to one boolean key of SDCloudUserDefaults; nothing
 * is cached here, so a getter asks the store on each call.
 */
#include "core/profile/DeviceSettings.h"

#include "core/profile/SDCloudUserDefaults.h"

namespace {
// These strings are the stored names: changing one makes the setting saved under it unreachable,
// and the default applies again.
const char* const kMuteMusic = "SettingsMuteMusic";
const char* const kMuteSound = "SettingsMuteSound";
const char* const kDisableNotifications = "SettingsDisableNotifications";
const char* const kSplitScreen = "SettingsSplitScreen";
const char* const kVibration = "SettingsVibration";
const char* const kFriendsScores = "SettingsFriendsScores";
const char* const kEliteMode = "SettingsEliteMode";
} // namespace

bool isMusicEnabled() {
    return !SDCloudUserDefaults::getBoolForKey(kMuteMusic, false);
}
void setMusicEnabled(bool enabled) {
    // Negated here and again in the getter, so both must change together: setMusicEnabled(false)
    // stores true under the mute key, and isMusicEnabled() turns that true back into false.
    SDCloudUserDefaults::setBoolForKey(!enabled, kMuteMusic);
}

bool isSoundFxEnabled() {
    return !SDCloudUserDefaults::getBoolForKey(kMuteSound, false);
}
void setSoundFxEnabled(bool enabled) {
    SDCloudUserDefaults::setBoolForKey(!enabled, kMuteSound);
}

bool areNotificationsEnabled() {
    return !SDCloudUserDefaults::getBoolForKey(kDisableNotifications, false);
}
void setNotificationsEnabled(bool enabled) {
    SDCloudUserDefaults::setBoolForKey(!enabled, kDisableNotifications);
}

bool isSplitScreenEnabled() {
    return SDCloudUserDefaults::getBoolForKey(kSplitScreen, false);
}
void setSplitScreenEnabled(bool enabled) {
    SDCloudUserDefaults::setBoolForKey(enabled, kSplitScreen);
}

bool isVibrationEnabled() {
    return SDCloudUserDefaults::getBoolForKey(kVibration, false);
}
void setVibrationEnabled(bool enabled) {
    SDCloudUserDefaults::setBoolForKey(enabled, kVibration);
}

bool areFriendsScoresEnabled() {
    // Stored as it is, without inversion, so the default must be true for the switch to start on.
    return SDCloudUserDefaults::getBoolForKey(kFriendsScores, true);
}
void setFriendsScoresEnabled(bool enabled) {
    SDCloudUserDefaults::setBoolForKey(enabled, kFriendsScores);
}

bool isEliteModeSelected() {
    return SDCloudUserDefaults::getBoolForKey(kEliteMode, false);
}
void setEliteModeSelected(bool selected) {
    SDCloudUserDefaults::setBoolForKey(selected, kEliteMode);
}

#pragma once
// The switches of the settings screen, over the stored settings. Music, sound effects and
// notifications are stored inverted ("mute", "disable") so that a fresh installation, which
// has no keys, has all three on; friends' scores are on when absent; the rest are off.
bool isMusicEnabled();
void setMusicEnabled(bool enabled);
bool isSoundFxEnabled();
void setSoundFxEnabled(bool enabled);
bool areNotificationsEnabled();
void setNotificationsEnabled(bool enabled);
bool isSplitScreenEnabled();
void setSplitScreenEnabled(bool enabled);
bool isVibrationEnabled();
void setVibrationEnabled(bool enabled);
bool areFriendsScoresEnabled();
void setFriendsScoresEnabled(bool enabled);
bool isEliteModeSelected();
void setEliteModeSelected(bool selected);

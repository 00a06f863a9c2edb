#pragma once
// Notifications the device shows later, when the game is not in front. Game thread only.
#include <string>

class LocalNotification {
public:
    // Text shown `seconds` from now. The sound file is not passed on: the device plays
    // its own notification sound.
    static void scheduleLocalNotification(int seconds, std::string text, std::string soundFile);
    static void cancelAllLocalNotifications();
    // Nothing to ask for on this platform.
    static void askPermissions();
    static void askAppTrackingTransparency();
};

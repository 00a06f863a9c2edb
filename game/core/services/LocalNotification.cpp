/*
 * Hands notification requests to the bridge, whose call takes the text before the delay; the
 * permission calls do nothing.
 */
#include "core/services/LocalNotification.h"

#include "bridge/NativeUtils.h"

void LocalNotification::scheduleLocalNotification(int seconds, std::string text, std::string /*soundFile*/) {
    NativeUtils::addLocalNotification(text.c_str(), seconds);
}

void LocalNotification::cancelAllLocalNotifications() {
    NativeUtils::cancelAllLocalNotifications();
}

void LocalNotification::askPermissions() {}

void LocalNotification::askAppTrackingTransparency() {}

#include "rewards/DailyReward.h"

#include "core/services/LocalNotification.h"

void DailyReward::addNotifications() {
    // Reminders of an earlier session must not pile up with today's.
    LocalNotification::cancelAllLocalNotifications();
}

void DailyReward::removeNotifications() {
    LocalNotification::cancelAllLocalNotifications();
}

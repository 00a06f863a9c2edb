#include "rewards/DailyReward.h"

// Nothing is scheduled yet: the device's local notifications come with the device services.
void DailyReward::addNotifications() {}

void DailyReward::removeNotifications() {}

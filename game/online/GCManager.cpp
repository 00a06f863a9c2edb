#include "online/GCManager.h"

#include "online/GCManagerAndroid.h"

const std::string GCManager::GCChangedStateNotification = "GCChangedStateNotification";
const std::string GCManager::GCScoresRefreshedNotification = "GCScoresRefreshedNotification";

GCManager* GCManager::getInstance() {
    return GCManagerAndroid::getInstance();
}

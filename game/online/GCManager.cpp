#include "online/GCManager.h"

#include "online/GCManagerAndroid.h"

const std::string GCManager::GCChangedStateNotification = "GCChangedStateNotification";
const std::string GCManager::GCScoresRefreshedNotification = "GCScoresRefreshedNotification";

GCManager* GCManager::getInstance() {
    static GCManagerAndroid* instance = new GCManagerAndroid(); // lives for the whole process
    return instance;
}

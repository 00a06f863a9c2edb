#include "online/GCManager.h"

#include <algorithm>

#include "engine/Director.h"
#include "online/GCManagerAndroid.h"

const std::string GCManager::GCChangedStateNotification = "GCChangedStateNotification";
const std::string GCManager::GCScoresRefreshedNotification = "GCScoresRefreshedNotification";

GCManager* GCManager::getInstance() {
    static GCManagerAndroid* instance = [] {
        auto* made = new GCManagerAndroid(); // lives for the whole process
        // A fresh director forgets open deferrals and their queue.
        engine::Director::getInstance()->addCacheHooks("gcManager", nullptr, [made] {
            made->_deferralCount = 0;
            made->_deferred.clear();
        });
        return made;
    }();
    return instance;
}

void GCManager::endDeferringAchievements() {
    if (_deferralCount <= 0) return;
    if (--_deferralCount > 0) return;
    std::vector<std::string> queue;
    queue.swap(_deferred);
    if (!isLogged()) return;
    for (const std::string& id : queue)
        sendAchievementUnlock(id);
}

void GCManager::unlockAchievement(const std::string& achievementId) {
    if (_deferralCount > 0) {
        if (std::find(_deferred.begin(), _deferred.end(), achievementId) == _deferred.end())
            _deferred.push_back(achievementId);
        return;
    }
    if (isLogged()) sendAchievementUnlock(achievementId);
}

#include "online/LeaderboardManager.h"

#include "core/text/TimeUtil.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"

const std::string LeaderboardManager::LeaderboardManagerDidLogin = "LeaderboardManagerDidLogin";
const std::string LeaderboardManager::LeaderboardManagerDidRefreshLeaderboard =
    "LeaderboardManagerDidRefreshLeaderboard";
const std::string LeaderboardManager::LeaderboardManagerDidUpdateMyPlayerData =
    "LeaderboardManagerDidUpdateMyPlayerData";

namespace {
LeaderboardManager*& instanceSlot() {
    static LeaderboardManager* instance = nullptr;
    return instance;
}
void post(const std::string& name) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}
} // namespace

LeaderboardManager* LeaderboardManager::getInstance() {
    LeaderboardManager*& slot = instanceSlot();
    if (!slot) {
        slot = new LeaderboardManager(); // lives until a fresh director forgets it
        static const bool hooked = [] {
            engine::Director::getInstance()->addCacheHooks("leaderboardManager", nullptr, [] {
                delete instanceSlot();
                instanceSlot() = nullptr;
            });
            return true;
        }();
        (void)hooked;
    }
    return slot;
}

void LeaderboardManager::refreshLeaderboard(bool force) {
    if (!isLogged()) return;
    const double now = TimeUtil::nowSeconds();
    if (!force && _lastRefresh >= 0.0 && now - _lastRefresh < kRefreshInterval) {
        post(LeaderboardManagerDidRefreshLeaderboard);
        return;
    }
    _lastRefresh = now;
    ++_refreshes;
    post(LeaderboardManagerDidRefreshLeaderboard);
}

void LeaderboardManager::didLogin(const std::string& token) {
    _token = token;
    post(LeaderboardManagerDidLogin);
}

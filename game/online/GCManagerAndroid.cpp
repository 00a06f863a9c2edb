#include "online/GCManagerAndroid.h"

#include <algorithm>

#include "bridge/NativeCallbacks.h"
#include "bridge/NativeUtils.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"

const char* const GCManagerAndroid::kDistanceLeaderboardId = "skerrin.leaderboard.distance";
const char* const GCManagerAndroid::kEliteLeaderboardId = "skerrin.leaderboard.elite";
const char* const GCManagerAndroid::kKillsLeaderboardId = "skerrin.leaderboard.kills";

namespace {
// The Java side's game-services events reach these handlers through the bridge.
[[maybe_unused]] const bool kInstalled = [] {
    NativeCallbacks::googlePlayDidChangeState = &GCManagerAndroid::googlePlayDidChangeState;
    NativeCallbacks::googlePlayDidRefreshScore = &GCManagerAndroid::googlePlayDidRefreshScore;
    return true;
}();

GCManagerAndroid* manager() {
    return static_cast<GCManagerAndroid*>(GCManager::getInstance());
}

void post(const std::string& eventName) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
}
} // namespace

bool GCManagerAndroid::isLogged() {
    return NativeUtils::isSignedIn();
}

void GCManagerAndroid::requestFriendScores() {
    NativeUtils::requestFriendScores(kDistanceLeaderboardId);
}

void GCManagerAndroid::reportDistance(int distance, bool crazyMode) {
    NativeUtils::submitScore(kDistanceLeaderboardId, distance);
    if (crazyMode) NativeUtils::submitScore(kEliteLeaderboardId, distance);
    requestFriendScores();
}

void GCManagerAndroid::reportEnemyKills(int kills) {
    NativeUtils::submitScore(kKillsLeaderboardId, kills);
}

void GCManagerAndroid::sendAchievementUnlock(const std::string& achievementId) {
    NativeUtils::unlockAchievement(achievementId.c_str());
}

std::vector<UserScore> GCManagerAndroid::getAllScores() {
    const std::string myId = NativeUtils::takeString(NativeUtils::getMyId());
    std::vector<UserScore> scores;
    for (const std::string& id : NativeUtils::getPlayerIds()) {
        UserScore record(UserScoreType::GameServices, id,
                         NativeUtils::takeString(NativeUtils::getPlayerName(id.c_str())), id == myId,
                         NativeUtils::getPlayerScore(id.c_str()));
        const auto lower = std::find_if(scores.begin(), scores.end(),
                                        [&](const UserScore& placed) { return placed.score < record.score; });
        scores.insert(lower, std::move(record));
    }
    return scores;
}

bool GCManagerAndroid::getScore(const std::string& playerId, UserScore* out) {
    const int score = NativeUtils::getPlayerScore(playerId.c_str());
    if (score < 1 || !out) return false;
    const std::string myId = NativeUtils::takeString(NativeUtils::getMyId());
    *out = UserScore(UserScoreType::GameServices, playerId,
                     NativeUtils::takeString(NativeUtils::getPlayerName(playerId.c_str())), playerId == myId,
                     score);
    return true;
}

bool GCManagerAndroid::getMyScore(UserScore* out) {
    const std::string myId = NativeUtils::takeString(NativeUtils::getMyId());
    if (myId.empty()) return false;
    return getScore(myId, out);
}

void GCManagerAndroid::syncAchievements() {
    // The achievements hold no accomplished entry to re-send.
}

void GCManagerAndroid::syncBestDistance() {
    if (!isLogged()) return;
    const int bestDistance = GameManager::getInstance()->_bestDistance;
    if (bestDistance > 0) NativeUtils::submitScore(kDistanceLeaderboardId, bestDistance);
}

void GCManagerAndroid::googlePlayDidChangeState() {
    GCManagerAndroid* gc = manager();
    if (gc->isLogged()) gc->requestFriendScores();
    post(GCChangedStateNotification);
    gc->syncAchievements();
    gc->syncBestDistance();
}

void GCManagerAndroid::googlePlayDidRefreshScore() {
    post(GCScoresRefreshedNotification);
}

#include "online/GCManagerAndroid.h"

#include <algorithm>
#include <memory>

#include "bridge/NativeCallbacks.h"
#include "bridge/NativeUtils.h"
#include "core/profile/GameManager.h"
#include "core/services/RequestUrl.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"
#include "engine/platform/Image.h"
#include "rewards/Achievement.h"

const char* const GCManagerAndroid::kDistanceLeaderboardId = "skerrin.leaderboard.distance";
const char* const GCManagerAndroid::kEliteLeaderboardId = "skerrin.leaderboard.elite";
const char* const GCManagerAndroid::kKillsLeaderboardId = "skerrin.leaderboard.kills";

namespace {
// The Java side's game-services events reach these handlers through the bridge, which hands
// each one whole to the game thread.
[[maybe_unused]] const bool kInstalled = [] {
    NativeCallbacks::googlePlayDidChangeState = &GCManagerAndroid::googlePlayDidChangeState;
    NativeCallbacks::googlePlayDidRefreshScore = &GCManagerAndroid::googlePlayDidRefreshScore;
    return true;
}();

void post(const std::string& eventName) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
}

std::string myId() {
    return NativeUtils::takeString(NativeUtils::getMyId());
}

// The photo in a reply, or null; the failures the engine has not logged yet get one line.
engine::RefPtr<engine::Image> photoFrom(engine::HttpResponse* response, const std::string& shownUrl) {
    // A failed transfer was logged by the HTTP client.
    if (!response || !response->isSucceeded()) return nullptr;
    const std::vector<uint8_t>& body = response->getBody();
    if (body.empty()) {
        engine::log("GCManager: the player photo from %s came without a picture", shownUrl.c_str());
        return nullptr;
    }
    // The decoder logs the one line of a body that is no picture.
    engine::DecodedPixels pixels =
        engine::Image::decode(body.data(), body.size(), "the player photo from " + shownUrl);
    if (pixels.empty()) return nullptr;
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image || !image->initWithPixels(std::move(pixels))) return nullptr;
    return image;
}

} // namespace

GCManagerAndroid* GCManagerAndroid::getInstance() {
    static GCManagerAndroid* instance = [] {
        auto* made = new GCManagerAndroid(); // lives for the whole process
        // A fresh director forgets open deferrals, their queue and a requested sync.
        engine::Director::getInstance()->addCacheHooks("gcManager", nullptr,
                                                       [made] { made->forgetDeferral(); });
        return made;
    }();
    return instance;
}

void GCManagerAndroid::forgetDeferral() {
    _deferralCount = 0;
    _pendingIds.clear();
    _syncRequested = false;
}

// --- Sign-in and the platform's screens ---

void GCManagerAndroid::login(bool startSignIn) {
    if (startSignIn)
        NativeUtils::signIn();
    else
        NativeUtils::isSignedIn();
}

bool GCManagerAndroid::isLogged() {
    return NativeUtils::isSignedIn();
}

void GCManagerAndroid::showLeaderboard() {
    NativeUtils::showLeaderboards();
}

void GCManagerAndroid::showAchievements() {
    NativeUtils::showAchievements();
}

void GCManagerAndroid::resetAchievements() {}

std::string GCManagerAndroid::getMyName() {
    return NativeUtils::takeString(NativeUtils::getMyName());
}

// --- Boards ---

void GCManagerAndroid::reportDistance(int distance, bool elite) {
    NativeUtils::submitScore(kDistanceLeaderboardId, distance);
    if (elite) NativeUtils::submitScore(kEliteLeaderboardId, distance);
    requestFriendScores();
}

void GCManagerAndroid::reportEnemyKills(int kills) {
    NativeUtils::submitScore(kKillsLeaderboardId, kills);
}

void GCManagerAndroid::requestFriendScores() {
    NativeUtils::requestFriendScores(kDistanceLeaderboardId);
}

std::vector<UserScore> GCManagerAndroid::getAllScores() {
    const std::string own = myId();
    std::vector<UserScore> scores;
    for (const std::string& id : NativeUtils::getPlayerIds()) {
        UserScore record(UserScoreType::GameServices, id,
                         NativeUtils::takeString(NativeUtils::getPlayerName(id.c_str())), id == own,
                         NativeUtils::getPlayerScore(id.c_str()));
        // Before the first lower score: highest first, equal scores in the order listed.
        const auto lower = std::find_if(scores.begin(), scores.end(),
                                        [&](const UserScore& placed) { return placed.score < record.score; });
        scores.insert(lower, std::move(record));
    }
    return scores;
}

bool GCManagerAndroid::getScore(const std::string& playerId, UserScore* out) {
    const int score = NativeUtils::getPlayerScore(playerId.c_str());
    if (score < 1 || !out) return false;
    *out = UserScore(UserScoreType::GameServices, playerId,
                     NativeUtils::takeString(NativeUtils::getPlayerName(playerId.c_str())),
                     playerId == myId(), score);
    return true;
}

bool GCManagerAndroid::getMyScore(UserScore* out) {
    const std::string own = myId();
    if (own.empty()) return false;
    return getScore(own, out);
}

// --- Photos ---

void GCManagerAndroid::getUserPhoto(const std::string& playerId, const PhotoCallback& callback) {
    const std::string url = NativeUtils::takeString(NativeUtils::getPlayerPhoto(playerId.c_str()));
    // Called through a copy: the caller may drop its own callback inside the call.
    if (url.empty() || !RequestUrl::allowOrLog(url, "GCManager: player photo")) {
        PhotoCallback answer = callback;
        if (answer) answer(nullptr);
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setResponseCallback(
        [callback, shown = RequestUrl::forLog(url)](engine::HttpClient*, engine::HttpResponse* response) {
            const engine::RefPtr<engine::Image> photo = photoFrom(response, shown);
            if (callback) callback(photo.get());
        });
    engine::HttpClient::getInstance()->send(request);
}

// --- Achievements ---

void GCManagerAndroid::achievementDidAccomplish(Achievement* achievement) {
    if (!achievement) return;
    const std::string& id = achievement->getGameServicesId();
    if (id.empty()) return;
    if (_deferralCount <= 0) {
        NativeUtils::unlockAchievement(id.c_str());
        return;
    }
    if (std::find(_pendingIds.begin(), _pendingIds.end(), id) == _pendingIds.end()) _pendingIds.push_back(id);
}

void GCManagerAndroid::beginDeferringAchievements() {
    ++_deferralCount;
}

void GCManagerAndroid::endDeferringAchievements() {
    if (_deferralCount <= 0) return; // an end without a begin
    if (--_deferralCount > 0) return;
    std::vector<std::string> pending;
    pending.swap(_pendingIds);
    if (_syncRequested) {
        // The sync re-sends every accomplished achievement, the pending ones among them.
        _syncRequested = false;
        syncAchievements();
        return;
    }
    if (!isLogged()) return; // stored as accomplished: the next sign-in's sync sends them
    for (const std::string& id : pending)
        NativeUtils::unlockAchievement(id.c_str());
}

void GCManagerAndroid::syncAchievements() {
    if (!isLogged()) return;
    if (_deferralCount > 0) {
        _syncRequested = true;
        return;
    }
    for (const Achievement* achievement : Achievement::getAchievements())
        if (achievement->isAccomplished() && !achievement->getGameServicesId().empty())
            NativeUtils::unlockAchievement(achievement->getGameServicesId().c_str());
}

void GCManagerAndroid::syncBestDistance() {
    if (!isLogged()) return;
    const int bestDistance = GameManager::getInstance()->_bestDistance;
    if (bestDistance > 0) NativeUtils::submitScore(kDistanceLeaderboardId, bestDistance);
}

// --- The Java side's events, on the game thread ---

void GCManagerAndroid::googlePlayDidChangeState() {
    GCManagerAndroid* manager = getInstance();
    if (manager->isLogged()) manager->requestFriendScores();
    post(GCChangedStateNotification);
    manager->syncAchievements();
    manager->syncBestDistance();
}

void GCManagerAndroid::googlePlayDidRefreshScore() {
    post(GCScoresRefreshedNotification);
}

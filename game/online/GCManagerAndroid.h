#pragma once
// The game-services manager over the Java bridge (NativeUtils). Scores travel to the bridge as
// 64-bit values; no call checks the sign-in state first, the Java side decides. Game thread
// only: the bridge hands the Java side's events to the game thread before they reach it.
#include "online/GCManager.h"

class GCManagerAndroid : public GCManager {
public:
    // Configured board ids of the game's game-services project.
    static const char* const kDistanceLeaderboardId;
    static const char* const kEliteLeaderboardId;
    static const char* const kKillsLeaderboardId;

    // The one manager, made on first use (what GCManager::getInstance() returns).
    static GCManagerAndroid* getInstance();

    void login(bool startSignIn) override;
    bool isLogged() override;
    void showLeaderboard() override;
    void showAchievements() override;
    void resetAchievements() override; // nothing on this platform
    void reportDistance(int distance, bool elite) override;
    void reportEnemyKills(int kills) override;
    void requestFriendScores() override;
    std::vector<UserScore> getAllScores() override;
    bool getScore(const std::string& playerId, UserScore* out) override;
    bool getMyScore(UserScore* out) override;
    void getUserPhoto(const std::string& playerId, const PhotoCallback& callback) override;
    void achievementDidAccomplish(Achievement* achievement) override;
    std::string getMyName() override;
    void beginDeferringAchievements() override;
    // The end that closes the last deferral runs the sync asked for meanwhile, or else sends
    // the queue when signed in, or else drops it (the next sign-in's sync sends them all).
    void endDeferringAchievements() override;

    // Signed in: unlocks every accomplished achievement with a game-services id, in ascending
    // id order; while a deferral is open it only asks the last end to do so.
    void syncAchievements();
    // Signed in and a best distance above 0: submits it to the distance board.
    void syncBestDistance();

    // The sign-in state changed (the bridge calls it on the game thread): when signed in, ask
    // for the friends' scores; post GCChangedStateNotification; sync the achievements and the
    // best distance.
    static void googlePlayDidChangeState();
    // The friends' scores have arrived: post GCScoresRefreshedNotification.
    static void googlePlayDidRefreshScore();

    bool isDeferringAchievements() const { return _deferralCount > 0; }
    int getDeferralCount() const { return _deferralCount; }
    // Game-services ids accomplished during the deferral, oldest first, each once.
    const std::vector<std::string>& getPendingAchievementIds() const { return _pendingIds; }
    bool isSyncRequested() const { return _syncRequested; }

private:
    GCManagerAndroid() = default;
    void forgetDeferral();

    int _deferralCount = 0;
    std::vector<std::string> _pendingIds;
    bool _syncRequested = false;
};

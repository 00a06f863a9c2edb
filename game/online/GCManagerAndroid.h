#pragma once
// Game services over the Java bridge (NativeUtils).
#include "online/GCManager.h"

class GCManagerAndroid : public GCManager {
public:
    // Configured board ids of the game's game-services project.
    static const char* const kDistanceLeaderboardId;
    static const char* const kEliteLeaderboardId;
    static const char* const kKillsLeaderboardId;

    bool isLogged() override;
    void requestFriendScores() override;
    void reportDistance(int distance, bool crazyMode) override;
    void reportEnemyKills(int kills) override;
    std::vector<UserScore> getAllScores() override;
    bool getScore(const std::string& playerId, UserScore* out) override;
    bool getMyScore(UserScore* out) override;

    // Re-sends the accomplished achievements when signed in.
    void syncAchievements();
    // Signed in and a best distance above 0: submits it to the distance board.
    void syncBestDistance();

    // Game thread. The sign-in state changed: when signed in, ask for the friends'
    // scores; post GCChangedStateNotification; sync the achievements and the best distance.
    static void googlePlayDidChangeState();
    // Game thread. The friends' scores have arrived: post GCScoresRefreshedNotification.
    static void googlePlayDidRefreshScore();

protected:
    void sendAchievementUnlock(const std::string& achievementId) override;

private:
    friend class GCManager;
    GCManagerAndroid() = default;
};

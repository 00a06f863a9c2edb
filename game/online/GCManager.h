#pragma once
// The game-services manager: the platform's implementation over the Java bridge, made on
// first use and never destroyed: the sign-in state, the friends' scores and the player's own
// board entry. Game thread only.
#include <string>
#include <vector>

#include "online/UserScore.h"

class GCManager {
public:
    static const std::string GCChangedStateNotification;
    static const std::string GCScoresRefreshedNotification;

    static GCManager* getInstance();

    virtual bool isLogged() = 0;
    // Asks for the friends' scores of the distance board; they arrive later with
    // GCScoresRefreshedNotification.
    virtual void requestFriendScores() = 0;
    // The board entries of the player and his friends that the Java side knows, asked afresh:
    // highest score first, equal scores in the Java side's order, the signed-in player's entry
    // marked local.
    virtual std::vector<UserScore> getAllScores() = 0;
    // Fills `out` with that player's entry and answers true when his score is above 0; false
    // leaves `out` as it was.
    virtual bool getScore(const std::string& playerId, UserScore* out) = 0;
    // The signed-in player's own entry, as getScore; false without a signed-in player.
    virtual bool getMyScore(UserScore* out) = 0;

    // Submits the run's distance (metres) to the distance board, in crazy mode also to the elite
    // board, then asks for the friends' scores.
    virtual void reportDistance(int distance, bool crazyMode) = 0;
    virtual void reportEnemyKills(int kills) = 0; // to the kills board

    // Achievement unlocks are queued, each id once, while at least one deferral is open. Closing
    // the last one sends the queue when signed in; the queue is emptied either way.
    void beginDeferringAchievements() { ++_deferralCount; }
    void endDeferringAchievements();
    bool isDeferringAchievements() const { return _deferralCount > 0; }
    // Unlocks the achievement at once, or queues it during a deferral.
    void unlockAchievement(const std::string& achievementId);
    const std::vector<std::string>& getDeferredAchievements() const { return _deferred; }

protected:
    GCManager() = default;
    virtual ~GCManager() = default;
    virtual void sendAchievementUnlock(const std::string& achievementId) = 0;

private:
    int _deferralCount = 0;
    std::vector<std::string> _deferred;
};

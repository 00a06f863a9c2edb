#pragma once
// The game-services manager: the platform's implementation over the Java bridge, made on
// first use and never destroyed. It carries what the sign-in and friends'-score callbacks
// need: the sign-in state and the request for the friends' scores.
#include <string>
#include <vector>

class GCManager {
public:
    static const std::string GCChangedStateNotification;
    static const std::string GCScoresRefreshedNotification;

    static GCManager* getInstance();

    virtual bool isLogged() = 0;
    // Asks for the friends' scores of the distance board; they arrive later with
    // GCScoresRefreshedNotification.
    virtual void requestFriendScores() = 0;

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

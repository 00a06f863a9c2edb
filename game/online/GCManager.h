#pragma once
// The game-services manager: the one object through which the game reaches the platform's game
// services (the Java side operates them). It submits each run's distance and kills to three
// boards, reads the friends' scores of the distance board and their photos, unlocks the
// achievements (holding them back while a run is played) and posts two events when the Java
// side reports a change. Made on first use and never destroyed. Game thread only.
#include <functional>
#include <string>
#include <vector>

#include "online/UserScore.h"

class Achievement;

namespace engine {
class Image;
}

class GCManager {
public:
    // The answer of getUserPhoto: the decoded photo, or null. The image lives only for the call.
    using PhotoCallback = std::function<void(engine::Image*)>;

    static const std::string GCChangedStateNotification;    // the sign-in state changed
    static const std::string GCScoresRefreshedNotification; // the friends' scores arrived

    static GCManager* getInstance();

    // true starts the platform's sign-in; false only asks whether the player is signed in.
    virtual void login(bool startSignIn) = 0;
    virtual bool isLogged() = 0;
    virtual void showLeaderboard() = 0; // the platform's list of the game's boards
    virtual void showAchievements() = 0;
    virtual void resetAchievements() = 0;

    // Submits the run's distance (whole metres) to the distance board, in elite mode to the
    // elite board too, then asks for the friends' scores.
    virtual void reportDistance(int distance, bool elite) = 0;
    virtual void reportEnemyKills(int kills) = 0; // to the kills board
    // Asks for the friends' scores of the distance board; GCScoresRefreshedNotification follows.
    virtual void requestFriendScores() = 0;
    // The board entries the Java side lists (the player's own among them), asked afresh:
    // highest score first, equal scores in the Java side's order, the player's entry marked local.
    virtual std::vector<UserScore> getAllScores() = 0;
    // Fills `out` with that player's entry and answers true when his score is 1 or more; false
    // leaves `out` as it was.
    virtual bool getScore(const std::string& playerId, UserScore* out) = 0;
    // The signed-in player's own entry, as getScore; false when the Java side knows no own id.
    virtual bool getMyScore(UserScore* out) = 0;
    // Downloads the player's photo and answers through the callback: within the call when the
    // player has no photo address or its address is refused, else on the game thread once the
    // transfer has ended. The request keeps its own copy of the callback.
    virtual void getUserPhoto(const std::string& playerId, const PhotoCallback& callback) = 0;
    // An achievement became accomplished: unlocked at once, or queued while a deferral is open.
    virtual void achievementDidAccomplish(Achievement* achievement) = 0;
    virtual std::string getMyName() = 0;
    // Unlocks are held back from the first begin to the last end (a run).
    virtual void beginDeferringAchievements() = 0;
    virtual void endDeferringAchievements() = 0;

protected:
    GCManager() = default;
    virtual ~GCManager() = default;
};

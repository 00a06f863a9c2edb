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

protected:
    GCManager() = default;
    virtual ~GCManager() = default;
};

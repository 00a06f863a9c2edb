#pragma once
// The game-services manager: the platform's implementation over the Java bridge, made on
// first use and never destroyed. It carries what the sign-in and friends'-score callbacks
// need: the sign-in state and the request for the friends' scores.
#include <string>

class GCManager {
public:
    static const std::string GCChangedStateNotification;
    static const std::string GCScoresRefreshedNotification;

    static GCManager* getInstance();

    virtual bool isLogged() = 0;
    // Asks for the friends' scores of the distance board; they arrive later with
    // GCScoresRefreshedNotification.
    virtual void requestFriendScores() = 0;

protected:
    GCManager() = default;
    virtual ~GCManager() = default;
};

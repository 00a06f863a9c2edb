#pragma once
// One score entry: a game-services entry of the player or a friend, or the player's own best
// kept on the device. A plain value, copied and assigned as a whole.
#include <string>
#include <utility>

enum class UserScoreType : int {
    Local = 0,        // the own best kept on the device: no player id, so no photo
    GameServices = 1, // an entry of the game-services board
};

struct UserScore {
    UserScore() = default;
    UserScore(UserScoreType scoreType, std::string id, std::string displayName, bool localPlayer, int value)
        : type(scoreType), playerId(std::move(id)), name(std::move(displayName)), isLocalPlayer(localPlayer),
          score(value) {}

    UserScoreType type = UserScoreType::Local;
    std::string playerId;
    std::string name;
    bool isLocalPlayer = false;
    int score = 0; // metres
};

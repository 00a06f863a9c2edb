#pragma once
// The plain records of the own leaderboard, carried between a leaderboard service, the manager
// and the screens. Copied and assigned as a whole.
#include <string>

struct LeaderboardPlayer {
    std::string ident; // the player's identity on the server; the local player's GUID for that player
    std::string name = "New player";
    std::string countryCode; // two letters when valid
    int value1 = 0;          // three numbers the server sends with a player, shown as they are
    int value2 = 0;
    int value3 = 0;
    int rank = 0;  // in the current period, 1 = best; 0 = no rank
    int score = 0; // in the current period; below 1 = no score
};

struct LeaderboardCountry {
    std::string countryCode;
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    int rank = 0; // the 1-based place of its line in the reply
};

// The local player's result in the last finished period.
struct LeaderboardLastResult {
    std::string ident; // names that result: the same one is shown once
    int rank = 0;
    int score = 0;

    bool isPresent() const { return !ident.empty() && rank >= 1 && score >= 1; }
};

// The worst rank that still earns each trophy. A rank below 1 is no place on the board (a
// default player, a result not yet known) and earns nothing.
struct TrophyRanks {
    int goldRank = 1;
    int silverRank = 2;
    int bronzeRank = 3;

    enum class Trophy { None, Gold, Silver, Bronze };
    Trophy trophyFor(int rank) const {
        if (rank < 1) return Trophy::None;
        if (rank <= goldRank) return Trophy::Gold;
        if (rank <= silverRank) return Trophy::Silver;
        if (rank <= bronzeRank) return Trophy::Bronze;
        return Trophy::None;
    }
};

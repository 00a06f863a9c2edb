#pragma once
// A second leaderboard service over a public web leaderboard: one board, read and written with
// GET requests that carry the board's read or write code in the path, read back as
// "|"-separated lines of six fields. It needs no login; countries, players around a rank,
// periods, trophies and last results answer with neutral values. Nothing in the game makes one.
//
// The codes are secrets: the client's log shows the URLs with them masked. Without all three
// settings well formed the service is off: it sends nothing and answers as a failed request.
#include <functional>
#include <string>
#include <vector>

#include "online/ILeaderboardService.h"

class LeaderboardServiceDreamlo : public ILeaderboardService {
public:
    static constexpr int kFields = 6;

    // From LeaderboardSettings.
    LeaderboardServiceDreamlo();
    // Refused values (see LeaderboardSettings) leave the service off.
    LeaderboardServiceDreamlo(std::string baseUrl, std::string readCode, std::string writeCode);

    bool isOn() const { return !_baseUrl.empty(); }

    void login() override;
    bool isLogged() override { return isOn(); }
    bool mustUpdateGame() override { return false; }
    void updateScore(LeaderboardPlayer player) override;
    void updatePlayerData(LeaderboardPlayer player) override;
    void requestPlayerScore(LeaderboardPlayer player) override;
    void requestTopPlayer() override;
    void requestPlayersInRange(int first, int count) override;
    void requestPlayersAroundRank(int rank, int halfSize) override;
    void requestCountries() override;
    int getRemainingTimeToLeaderboardReset() override;
    LeaderboardLastResult getLastResult() override;
    TrophyRanks getTrophyRanks() override;

    std::string getPublicURL() const;  // base + "lb/" + read code + "/"
    std::string getPrivateURL() const; // base + "lb/" + write code + "/"

    // One GET; `callback` runs once on the game thread, (false, "") for a failed exchange. The
    // client's log shows `url` with the codes masked.
    void command(const std::string& url, const char* caller,
                 std::function<void(bool ok, std::string body)> callback);

    // A default player unless the line has six fields; rank = index field + 1.
    static LeaderboardPlayer parsePlayerPipe(const std::string& line);
    static bool isPlayerLine(const std::string& line);

private:
    void requestOnePlayer(const std::string& url, const char* caller, bool top);
    std::string masked(const std::string& url) const;

    std::string _baseUrl;
    std::string _readCode;
    std::string _writeCode;
};

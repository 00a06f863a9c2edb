#pragma once
// The leaderboard service in use: the own leaderboard server, reached with HTTP GET requests to
// its PHP endpoints under a base URL, answering with line-based, "|"-separated text. The
// leaderboard manager makes the one instance, is its delegate and its only caller.
//
// The login token is held in memory only and never logged; it travels in the query, which the
// HTTP client's log cuts. Without a base URL the service is off: login answers false at once.
#include <functional>
#include <string>
#include <vector>

#include "online/ILeaderboardService.h"

class LeaderboardServiceHttp : public ILeaderboardService {
public:
    static constexpr size_t kTokenLength = 8;
    static constexpr int kLoginReplyLines = 5;
    static constexpr int kPlayerFields = 12;
    static constexpr int kCountryFields = 4;

    // `baseUrl` ("https://host/", checked by LeaderboardSettings; empty: off); `myIdent` the
    // manager's own player, whose line alone carries the last result.
    LeaderboardServiceHttp(std::string baseUrl, std::string myIdent);

    void login() override;
    bool isLogged() override { return !_token.empty(); }
    bool mustUpdateGame() override { return _mustUpdate; }
    void updateScore(LeaderboardPlayer player) override;
    void updatePlayerData(LeaderboardPlayer player) override;
    void requestPlayerScore(LeaderboardPlayer player) override;
    void requestTopPlayer() override;
    void requestPlayersInRange(int first, int count) override;
    void requestPlayersAroundRank(int rank, int halfSize) override;
    void requestCountries() override;
    // Seconds until the period ends on the server's clock as of the login, 0..86399.
    int getRemainingTimeToLeaderboardReset() override;
    LeaderboardLastResult getLastResult() override { return _lastResult; }
    TrophyRanks getTrophyRanks() override { return _trophyRanks; }

    const std::string& getURL() const { return _baseUrl; }

    // One GET through the engine's HTTP client; `callback` runs once on the game thread with
    // (false, "") for any failed exchange, else (true, body). `caller` names the operation in
    // the failure's log line.
    void command(const std::string& url, const char* caller,
                 std::function<void(bool ok, std::string body)> callback);

    static LeaderboardPlayer parsePlayerPipe(const std::string& line);           // default unless 12 fields
    static LeaderboardLastResult parsePlayerResultPipe(const std::string& line); // empty unless 12 fields
    static LeaderboardCountry parseCountryPipe(const std::string& line);         // empty unless 4 fields
    // One entry per line of a list reply, a default record for a line of another form;
    // `badLines` counts those.
    static std::vector<LeaderboardPlayer> parsePlayerLines(const std::string& body, size_t& badLines);
    static std::vector<LeaderboardCountry> parseCountryLines(const std::string& body, size_t& badLines);
    static bool isPlayerLine(const std::string& line);
    static bool isCountryLine(const std::string& line);

private:
    std::string url(const std::string& pathAndQuery) const { return _baseUrl + pathAndQuery; }
    void didReceiveLogin(bool ok, const std::string& body);
    void didReceivePlayers(bool ok, const std::string& body, bool aroundRank, const char* caller);

    std::string _baseUrl;
    std::string _myIdent;

    std::string _token;
    int _serverTime = 0;      // server's time of day at the login, 0..86399
    long long _loginTime = 0; // local wall clock at the login, whole seconds
    int _resetTime = 0;       // time of day the period ends on the server's clock, 0..86399
    bool _mustUpdate = false;
    LeaderboardLastResult _lastResult;
    TrophyRanks _trophyRanks;
};

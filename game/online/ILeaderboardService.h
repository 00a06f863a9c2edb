#pragma once
// A leaderboard server as the leaderboard manager sees it, and the callbacks through which a
// service answers. Game thread only: every operation is called there and every callback arrives
// there. Each request of operations 1 and 4 to 10 is answered through exactly one callback, as a
// rule after the call has returned, with its data by value and a success flag last; failures
// reach the delegate as false, a default player or an empty list, never as an error.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/LeaderboardRecords.h"

class ILeaderboardServiceDelegate {
public:
    virtual ~ILeaderboardServiceDelegate() = default;

    virtual void didLogin(bool success) = 0;
    virtual void didUpdateScore(LeaderboardPlayer player, bool success) = 0;      // the record sent
    virtual void didUpdatePlayerData(LeaderboardPlayer player, bool success) = 0; // the record sent
    virtual void didRequestPlayerScore(LeaderboardPlayer player, bool success) = 0;
    virtual void didRequestTopPlayer(LeaderboardPlayer player, bool success) = 0;
    virtual void didRequestPlayersInRange(std::vector<LeaderboardPlayer> players, bool success) = 0;
    virtual void didRequestPlayersAroundRank(std::vector<LeaderboardPlayer> players, bool success) = 0;
    virtual void didRequestCountries(std::vector<LeaderboardCountry> countries, bool success) = 0;
};

class ILeaderboardService {
public:
    virtual ~ILeaderboardService() = default;

    // Not owned; replies that find it null are dropped.
    ILeaderboardServiceDelegate* delegate = nullptr;
    // Debug switch for log(); off unless a developer turns it on.
    bool logEnabled = false;

    virtual void login() = 0; // already logged in: didLogin(true) before it returns
    virtual bool isLogged() = 0;
    virtual bool mustUpdateGame() = 0; // only ever turns from false to true
    virtual void updateScore(LeaderboardPlayer player) = 0;
    virtual void updatePlayerData(LeaderboardPlayer player) = 0;
    virtual void requestPlayerScore(LeaderboardPlayer player) = 0;
    virtual void requestTopPlayer() = 0;
    virtual void requestPlayersInRange(int first, int count) = 0;
    virtual void requestPlayersAroundRank(int rank, int halfSize) = 0;
    virtual void requestCountries() = 0;
    virtual int getRemainingTimeToLeaderboardReset() = 0; // seconds
    virtual LeaderboardLastResult getLastResult() = 0;
    virtual TrophyRanks getTrophyRanks() = 0;

    // Writes the message to the engine's log while logEnabled is set.
    void log(const std::string& message) const;

    // The text helpers of the servers' replies (LeaderboardProtocol's rules).
    static std::vector<std::string> split(const std::string& text, char delimiter);
    static std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

protected:
    // One GET through LeaderboardProtocol::send; `callback` runs once on the game thread unless
    // the service has been destroyed by then. `logUrl` as there (empty: the URL itself).
    void send(const std::string& url, const std::string& logUrl, const char* caller,
              std::function<void(bool ok, std::string body)> callback);
    // log(): "<caller> received: 1" or "... 0".
    void logReceived(const std::string& caller, bool ok) const;

private:
    std::shared_ptr<int> _alive = std::make_shared<int>(0); // replies find it gone after destruction
};

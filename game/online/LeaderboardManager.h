#pragma once
// The own leaderboard service's manager, made on first use and never destroyed. What the
// start-up needs of it: whether it holds a login token, and the refresh of the cached boards
// that follows a login. Game thread only.
#include <string>

class LeaderboardManager {
public:
    static const std::string LeaderboardManagerDidLogin;
    static const std::string LeaderboardManagerDidRefreshLeaderboard;
    static const std::string LeaderboardManagerDidUpdateMyPlayerData;
    static constexpr double kRefreshInterval = 119.0; // s within which an unforced refresh is skipped

    static LeaderboardManager* getInstance();

    bool isLogged() const { return !_token.empty(); }
    // When logged in and no refresh runs: an unforced call within kRefreshInterval of the last
    // refresh only posts LeaderboardManagerDidRefreshLeaderboard; otherwise the refresh runs
    // and posts it when done.
    void refreshLeaderboard(bool force);
    int getRefreshCount() const { return _refreshes; }

    // Stores the service's login token and posts LeaderboardManagerDidLogin.
    void didLogin(const std::string& token);

private:
    LeaderboardManager() = default;
    std::string _token;
    double _lastRefresh = -1.0; // wall-clock seconds; negative before the first
    int _refreshes = 0;
};

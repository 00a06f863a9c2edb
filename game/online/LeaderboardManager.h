#pragma once
// The one object between the leaderboard screens and the own leaderboard service: the local
// player's identity (a GUID made once and stored, a name, a country code), the login, the
// refresh chain (own line, top player, the players around the own rank, the country board)
// with a cache of 119 s, the score and player data held back until a login (a score the server
// failed to take is held too, and sent again once it answers), and three events,
// each posted synchronously with the manager as user data. Made on first use, never destroyed
// (a director reset forgets it). Game thread only.
#include <memory>
#include <string>
#include <vector>

#include "online/ILeaderboardService.h"

namespace engine {
class Sprite;
}

class LeaderboardManager : public ILeaderboardServiceDelegate {
public:
    static const std::string LeaderboardManagerDidLogin;              // a login succeeded, held data sent
    static const std::string LeaderboardManagerDidRefreshLeaderboard; // a refresh ended or was cached
    static const std::string LeaderboardManagerDidUpdateMyPlayerData; // name or country changed

    static constexpr const char* kMyPlayerIdentKey = "leaderboardManagerMyPlayerIdent";
    static constexpr const char* kMyPlayerNameKey = "leaderboardManagerMyPlayerName";
    static constexpr const char* kMyPlayerCountryCodeKey = "leaderboardManagerMyPlayerCountryCode";
    static constexpr const char* kMyPlayerLastResultIdentKey = "leaderboardManagerMyPlayerLastResultIdent";
    static constexpr int kRefreshCacheSeconds = 119; // an unforced refresh within it only posts the event
    static constexpr int kAroundHalfSize = 25;
    static constexpr int kResetInterval = 86400;
    static constexpr const char* kUnknownFlag = "unknownFlag.png";

    static LeaderboardManager* getInstance();
    // Forgets the manager (a director reset does it too); replies still on their way are dropped.
    static void destroyInstance();

    void login();
    bool isLogged() { return _service->isLogged(); }
    bool mustUpdateGame() { return _service->mustUpdateGame(); }
    // Nothing while logged out or refreshing; the event alone while the data are fresh.
    void refreshLeaderboard(bool force);

    void updateMyName(const std::string& name);
    void updateMyCountry(const std::string& code);
    void updateMyScore(int score);

    int getLeaderboardResetInterval() const { return kResetInterval; }
    int getRemainingTimeToLeaderboardReset(); // seconds; 86399 while logged out
    TrophyRanks getTrophyRanks();             // 1, 2, 3 while logged out
    LeaderboardLastResult getLastResult();    // empty while logged out
    bool mustShowLeaderboardLastResult();
    void useLastResult();

    // The flag of a two-letter code (any case): "<CODE>.png", or "unknownFlag.png" for another
    // code or a missing image. Autoreleased; null only when neither image exists.
    static engine::Sprite* createCountryFlagSprite(const std::string& code);

    // What the screens read.
    bool hasData() const { return _hasData; }
    bool isRefreshing() const { return _isRefreshing; }
    const LeaderboardPlayer& myPlayer() const { return _myPlayer; }
    const LeaderboardPlayer& topPlayer() const { return _topPlayer; }
    const std::vector<LeaderboardPlayer>& aroundPlayers() const { return _aroundPlayers; }
    const std::vector<LeaderboardCountry>& countries() const { return _countries; }
    int pendingScore() const { return _pendingScore; }
    bool pendingPlayerData() const { return _pendingPlayerData; }
    ILeaderboardService* service() { return _service.get(); }
    // Puts another service in place of the HTTP one (the screens' tests script a board with
    // it); the manager becomes its delegate and the old service's replies are dropped.
    void useService(std::unique_ptr<ILeaderboardService> service);

    // ILeaderboardServiceDelegate
    void didLogin(bool success) override;
    void didUpdateScore(LeaderboardPlayer player, bool success) override;
    void didUpdatePlayerData(LeaderboardPlayer player, bool success) override;
    void didRequestPlayerScore(LeaderboardPlayer player, bool success) override;
    void didRequestTopPlayer(LeaderboardPlayer player, bool success) override;
    void didRequestPlayersInRange(std::vector<LeaderboardPlayer> players, bool success) override;
    void didRequestPlayersAroundRank(std::vector<LeaderboardPlayer> players, bool success) override;
    void didRequestCountries(std::vector<LeaderboardCountry> countries, bool success) override;

    ~LeaderboardManager() override;

private:
    LeaderboardManager();
    void post(const std::string& name);
    void endRefresh();
    void failRefresh();
    // The pending score, when it is above what the server holds for the player.
    void sendPendingScore();

    bool _hasData = false;
    bool _isRefreshing = false;
    LeaderboardPlayer _myPlayer;
    LeaderboardPlayer _topPlayer;
    std::vector<LeaderboardPlayer> _aroundPlayers;
    std::vector<LeaderboardCountry> _countries;
    std::unique_ptr<ILeaderboardService> _service;
    int _pendingScore = 0;      // offered and not yet taken by the server
    int _scoreBeforeUpdate = 0; // the own score before the update under way
    bool _pendingPlayerData = false;
    long long _lastRefreshTime = 0; // wall clock, whole seconds
};

/*
 * Turns each leaderboard operation into one GET request and passes the parsed reply to the
 * delegate. The requests run through command(), whose callback arrives later and captures this, so
 * the service has to outlive the requests it has sent. login() comes first: its reply fills the
 * token that both update requests carry, and the clock values behind the reset countdown. Reading
 * requests carry no token. The static parsers keep no state and turn a malformed line into a
 * default record, so the callers test the line's form separately to tell a bad reply from a real
 * one.
 */
#include "online/LeaderboardServiceHttp.h"

#include <cmath>

#include "core/text/TimeUtil.h"
#include "engine/base/Log.h"
#include "online/LeaderboardProtocol.h"

namespace {

constexpr int kSecondsPerDay = 86400;

// Rounded down to whole seconds, so the time since the login is a whole number that can be added
// to the server's time of day.
long long wholeSecondsNow() {
    return static_cast<long long>(std::floor(TimeUtil::nowSeconds()));
}

} // namespace

LeaderboardServiceHttp::LeaderboardServiceHttp(std::string baseUrl, std::string myIdent)
    : _baseUrl(std::move(baseUrl)), _myIdent(std::move(myIdent)) {}

// Takes a complete address, so callers put their path and query through url() first. The callback
// is moved on to send() and is not kept here.
void LeaderboardServiceHttp::command(const std::string& url, const char* caller,
                                     std::function<void(bool ok, std::string body)> callback) {
    send(url, std::string(), caller, std::move(callback));
}

// Two cases are answered inside this call, before it returns: a token already held gives true, and
// a missing base URL gives false. The delegate must therefore be ready for didLogin before login()
// is called. With a token held nothing is sent, so the server time, reset time and trophy ranks
// stay as the first login left them.
void LeaderboardServiceHttp::login() {
    log("LeaderboardServiceHttp::login");
    if (!_token.empty()) {
        if (delegate) delegate->didLogin(true);
        return;
    }
    if (_baseUrl.empty()) {
        engine::logWarning("LeaderboardServiceHttp::login: no leaderboard server is set: not logged in");
        if (delegate) delegate->didLogin(false);
        return;
    }
    // The ident is percent-encoded so that a character such as "&" or "=" in it stays part of the
    // value and cannot begin another query parameter.
    command(url("skerrin-login.php?id_player=" + LeaderboardProtocol::percentEncode(_myIdent)),
            "LeaderboardServiceHttp::login",
            [this](bool ok, std::string body) { didReceiveLogin(ok, body); });
}

// Reads the reply by line position: a version number, the token, the server's time of day, the
// reset time, and the gold, silver and bronze ranks joined by "|". A failed exchange brings an
// empty body, which has too few lines, so it changes no field and ends in didLogin(false).
void LeaderboardServiceHttp::didReceiveLogin(bool ok, const std::string& body) {
    logReceived("LeaderboardServiceHttp::login", ok);
    const std::vector<std::string> lines = split(body, '\n');
    if (lines.size() >= static_cast<size_t>(kLoginReplyLines)) {
        // A first line of 2 or more means this game is too old for the server. The other lines are
        // then left unread, so no token is stored and the login fails with mustUpdateGame() true.
        if (LeaderboardProtocol::readInt(lines[0]) >= 2) {
            _mustUpdate = true;
        } else {
            // A token of another length is dropped, which makes the login fail, though the times
            // and ranks below are still taken from the reply.
            if (lines[1].size() == kTokenLength) _token = lines[1];
            LeaderboardProtocol::readTimeOfDay(lines[2], _serverTime);
            LeaderboardProtocol::readTimeOfDay(lines[3], _resetTime);
            const std::vector<std::string> ranks = split(lines[4], '|');
            // Ranks are replaced as a set: with two or four parts the earlier three values stay.
            if (ranks.size() == 3) {
                _trophyRanks.goldRank = LeaderboardProtocol::readInt(ranks[0]);
                _trophyRanks.silverRank = LeaderboardProtocol::readInt(ranks[1]);
                _trophyRanks.bronzeRank = LeaderboardProtocol::readInt(ranks[2]);
            }
            // Taken together with _serverTime: the pair ties the local clock to the server's, and
            // getRemainingTimeToLeaderboardReset() depends on both describing the same moment.
            _loginTime = wholeSecondsNow();
        }
    }
    // Warns only when the exchange itself worked, because a failed one already has its own line in
    // the log.
    if (ok && _token.empty())
        engine::logWarning("LeaderboardServiceHttp::login: the server gave no login (%s)",
                           _mustUpdate ? "the game must be updated" : "no token in the reply");
    // Success is judged by the token and not by ok: a reply that arrived without a usable token is
    // still a failed login.
    if (delegate) delegate->didLogin(!_token.empty());
}

void LeaderboardServiceHttp::updateScore(LeaderboardPlayer player) {
    log("LeaderboardServiceHttp::updateScore");
    const std::string request =
        "skerrin-update-player-score.php?id_player=" + LeaderboardProtocol::percentEncode(player.ident) +
        "&new_score=" + std::to_string(player.score) + "&token=" + LeaderboardProtocol::percentEncode(_token);
    // The lambda holds its own copy of player, so the delegate gets back exactly the record that
    // was sent. The body must be "OK" and nothing else; even "OK" followed by a newline counts as
    // a failure.
    command(url(request), "LeaderboardServiceHttp::updateScore", [this, player](bool ok, std::string body) {
        logReceived("LeaderboardServiceHttp::updateScore", ok);
        if (delegate) delegate->didUpdateScore(player, ok && body == "OK");
    });
}

// Sends name and country but no score, which goes through updateScore(). Both texts are
// percent-encoded, since a name may hold spaces or "&". The answer follows the same exact "OK"
// rule.
void LeaderboardServiceHttp::updatePlayerData(LeaderboardPlayer player) {
    log("LeaderboardServiceHttp::updatePlayerData");
    const std::string request =
        "skerrin-update-player-data.php?id_player=" + LeaderboardProtocol::percentEncode(player.ident) +
        "&new_name=" + LeaderboardProtocol::percentEncode(player.name) +
        "&new_country=" + LeaderboardProtocol::percentEncode(player.countryCode) +
        "&token=" + LeaderboardProtocol::percentEncode(_token);
    command(url(request), "LeaderboardServiceHttp::updatePlayerData",
            [this, player](bool ok, std::string body) {
                logReceived("LeaderboardServiceHttp::updatePlayerData", ok);
                if (delegate) delegate->didUpdatePlayerData(player, ok && body == "OK");
            });
}

void LeaderboardServiceHttp::requestPlayerScore(LeaderboardPlayer player) {
    log("LeaderboardServiceHttp::requestPlayerScore");
    // A string literal lives for the whole run, so the callback may keep this bare pointer until
    // the reply comes.
    const char* caller = "LeaderboardServiceHttp::requestPlayerScore";
    command(url("skerrin-get-player.php?id_player=" + LeaderboardProtocol::percentEncode(player.ident)),
            caller, [this, caller](bool ok, std::string body) {
                logReceived(caller, ok);
                if (!delegate) return;
                // An empty body has two meanings, told apart by ok: after a good exchange it is a
                // valid answer with no player (default player, true), after a failed one it is a
                // failure (default player, false).
                if (body.empty()) {
                    delegate->didRequestPlayerScore(LeaderboardPlayer(), ok);
                    return;
                }
                if (!isPlayerLine(body)) {
                    engine::logWarning("%s: the reply is no player line", caller);
                    delegate->didRequestPlayerScore(LeaderboardPlayer(), false);
                    return;
                }
                LeaderboardPlayer parsed = parsePlayerPipe(body);
                // One line holds both the current standing and the last result, but the result is
                // kept for the game's own player only. The empty test matters when _myIdent is
                // empty too, as a line without an ident would otherwise match. It is stored before
                // the delegate is told, so getLastResult() is already up to date inside
                // didRequestPlayerScore.
                if (!parsed.ident.empty() && parsed.ident == _myIdent)
                    _lastResult = parsePlayerResultPipe(body);
                delegate->didRequestPlayerScore(parsed, true);
            });
}

void LeaderboardServiceHttp::requestTopPlayer() {
    log("LeaderboardServiceHttp::requestTopPlayer");
    const char* caller = "LeaderboardServiceHttp::requestTopPlayer";
    command(url("skerrin-top-player.php"), caller, [this, caller](bool ok, std::string body) {
        logReceived(caller, ok);
        if (!delegate) return;
        if (body.empty()) {
            delegate->didRequestTopPlayer(LeaderboardPlayer(), ok);
            return;
        }
        if (!isPlayerLine(body)) {
            engine::logWarning("%s: the reply is no player line", caller);
            delegate->didRequestTopPlayer(LeaderboardPlayer(), false);
            return;
        }
        delegate->didRequestTopPlayer(parsePlayerPipe(body), true);
    });
}

void LeaderboardServiceHttp::requestPlayersInRange(int first, int count) {
    log("LeaderboardServiceHttp::requestPlayersInRange");
    // In 64 bits: the ends of a range near the 32-bit limits are written as they are.
    const long long start = static_cast<long long>(first) - 1;
    // The two ends differ by count: first 11 and count 10 give start_rank=10 and end_rank=20.
    const long long end = static_cast<long long>(first) + count - 1;
    const char* caller = "LeaderboardServiceHttp::requestPlayersInRange";
    command(url("skerrin-players-range.php?start_rank=" + std::to_string(start) +
                "&end_rank=" + std::to_string(end)),
            caller,
            [this, caller](bool ok, std::string body) { didReceivePlayers(ok, body, false, caller); });
}

void LeaderboardServiceHttp::requestPlayersAroundRank(int rank, int halfSize) {
    log("LeaderboardServiceHttp::requestPlayersAroundRank");
    const char* caller = "LeaderboardServiceHttp::requestPlayersAroundRank";
    command(url("skerrin-players-around-rank.php?rank=" + std::to_string(rank) +
                "&half_size=" + std::to_string(halfSize)),
            caller, [this, caller](bool ok, std::string body) { didReceivePlayers(ok, body, true, caller); });
}

// Shared end of both list requests; aroundRank picks which delegate method gets the list. An empty
// body is reported as a failure here even when ok is true, unlike in the single-player and country
// requests.
void LeaderboardServiceHttp::didReceivePlayers(bool ok, const std::string& body, bool aroundRank,
                                               const char* caller) {
    logReceived(caller, ok);
    if (!delegate) return;
    std::vector<LeaderboardPlayer> players;
    bool success = false;
    if (!body.empty()) {
        size_t bad = 0;
        players = parsePlayerLines(body, bad);
        // Fails only if no line had the right form. With one bad line out of three, the list still
        // has three entries, one of them a default player, and counts as a success with a warning.
        if (bad == players.size()) {
            engine::logWarning("%s: the reply holds no player line", caller);
            players.clear();
        } else {
            if (bad > 0)
                engine::logWarning("%s: %zu of %zu lines are no player lines", caller, bad, players.size());
            success = true;
        }
    }
    if (aroundRank)
        delegate->didRequestPlayersAroundRank(std::move(players), success);
    else
        delegate->didRequestPlayersInRange(std::move(players), success);
}

void LeaderboardServiceHttp::requestCountries() {
    log("LeaderboardServiceHttp::requestCountries");
    const char* caller = "LeaderboardServiceHttp::requestCountries";
    command(url("skerrin-countries.php"), caller, [this, caller](bool ok, std::string body) {
        logReceived(caller, ok);
        if (!delegate) return;
        if (body.empty()) {
            delegate->didRequestCountries({}, ok);
            return;
        }
        // The same rule as for players: one good line is enough for success, and bad lines stay in
        // the list as default records.
        size_t bad = 0;
        std::vector<LeaderboardCountry> countries = parseCountryLines(body, bad);
        if (bad == countries.size()) {
            engine::logWarning("%s: the reply holds no country line", caller);
            delegate->didRequestCountries({}, false);
            return;
        }
        if (bad > 0)
            engine::logWarning("%s: %zu of %zu lines are no country lines", caller, bad, countries.size());
        delegate->didRequestCountries(std::move(countries), true);
    });
}

int LeaderboardServiceHttp::getRemainingTimeToLeaderboardReset() {
    // Taken into one day: a clock set back since the login gives a time of day, never a
    // countdown past 24 hours.
    const int t = LeaderboardProtocol::timeOfDay(wholeSecondsNow() - _loginTime + _serverTime);
    return t <= _resetTime ? _resetTime - t : _resetTime + kSecondsPerDay - t;
}

std::vector<LeaderboardPlayer> LeaderboardServiceHttp::parsePlayerLines(const std::string& body,
                                                                        size_t& badLines) {
    std::vector<LeaderboardPlayer> players;
    badLines = 0;
    for (const std::string& line : split(body, '\n')) {
        if (!isPlayerLine(line)) ++badLines;
        // Bad lines are added as well, so an entry's index matches its line in the reply.
        players.push_back(parsePlayerPipe(line));
    }
    return players;
}

std::vector<LeaderboardCountry> LeaderboardServiceHttp::parseCountryLines(const std::string& body,
                                                                          size_t& badLines) {
    std::vector<LeaderboardCountry> countries;
    badLines = 0;
    for (const std::string& line : split(body, '\n')) {
        if (!isCountryLine(line)) ++badLines;
        countries.push_back(parseCountryPipe(line));
        // The line carries no rank, so it comes from the position, starting at 1. Bad lines take a
        // place too: after one good and one bad line, the next country has rank 3.
        countries.back().rank = static_cast<int>(countries.size());
    }
    return countries;
}

bool LeaderboardServiceHttp::isPlayerLine(const std::string& line) {
    return split(line, '|').size() == static_cast<size_t>(kPlayerFields);
}

bool LeaderboardServiceHttp::isCountryLine(const std::string& line) {
    return split(line, '|').size() == static_cast<size_t>(kCountryFields);
}

// Reads the player's identity and current standing. Fields 7 to 9 are left to
// parsePlayerResultPipe(), which reads the same line, so a change to the line's layout touches
// both methods and kPlayerFields.
LeaderboardPlayer LeaderboardServiceHttp::parsePlayerPipe(const std::string& line) {
    LeaderboardPlayer player;
    const std::vector<std::string> f = split(line, '|');
    if (f.size() != static_cast<size_t>(kPlayerFields)) return player;
    player.ident = f[0];
    player.name = f[1];
    player.countryCode = f[2];
    player.value1 = LeaderboardProtocol::readInt(f[3]);
    player.value2 = LeaderboardProtocol::readInt(f[4]);
    player.value3 = LeaderboardProtocol::readInt(f[5]);
    player.score = LeaderboardProtocol::readInt(f[10]);
    player.rank = LeaderboardProtocol::readInt(f[11]);
    return player;
}

// Takes the last result from the middle of a full player line. Its score and rank (fields 8 and 9)
// are separate from the current ones in fields 10 and 11.
LeaderboardLastResult LeaderboardServiceHttp::parsePlayerResultPipe(const std::string& line) {
    LeaderboardLastResult result;
    const std::vector<std::string> f = split(line, '|');
    if (f.size() != static_cast<size_t>(kPlayerFields)) return result;
    result.ident = f[7];
    result.score = LeaderboardProtocol::readInt(f[8]);
    result.rank = LeaderboardProtocol::readInt(f[9]);
    return result;
}

LeaderboardCountry LeaderboardServiceHttp::parseCountryPipe(const std::string& line) {
    LeaderboardCountry country;
    const std::vector<std::string> f = split(line, '|');
    if (f.size() != static_cast<size_t>(kCountryFields)) return country;
    country.countryCode = f[0];
    country.value1 = LeaderboardProtocol::readInt(f[1]);
    country.value2 = LeaderboardProtocol::readInt(f[2]);
    country.value3 = LeaderboardProtocol::readInt(f[3]);
    return country;
}

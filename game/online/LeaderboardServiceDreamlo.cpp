/*
 * Talks to a leaderboard server through GET URLs and reports to the delegate. Requests for scores
 * and players build a URL from the base and a code, pass through command, which sends nothing
 * unless the service is on, and are answered in a callback that parses pipe-separated lines into
 * players. Operations without a request here answer at once with a failure, an empty result or
 * defaults. The delegate may be null and is tested before each use.
 */
#include "online/LeaderboardServiceDreamlo.h"

#include "engine/base/Log.h"
#include "online/LeaderboardProtocol.h"
#include "online/LeaderboardSettings.h"

// Delegates to the other constructor, so the stored settings go through the same checks as values
// passed in.
LeaderboardServiceDreamlo::LeaderboardServiceDreamlo()
    : LeaderboardServiceDreamlo(LeaderboardSettings::getDreamloBaseUrl(),
                                LeaderboardSettings::getDreamloReadCode(),
                                LeaderboardSettings::getDreamloWriteCode()) {}

LeaderboardServiceDreamlo::LeaderboardServiceDreamlo(std::string baseUrl, std::string readCode,
                                                     std::string writeCode) {
    // All or nothing: one invalid value leaves the three members as they were, so the service
    // never holds a partial setup.
    if (LeaderboardSettings::isValidBaseUrl(baseUrl) &&
        LeaderboardSettings::isValidDreamloReadCode(readCode) &&
        LeaderboardSettings::isValidDreamloWriteCode(writeCode)) {
        _baseUrl = std::move(baseUrl);
        _readCode = std::move(readCode);
        _writeCode = std::move(writeCode);
    }
}

std::string LeaderboardServiceDreamlo::getPublicURL() const {
    // The base is joined to "lb/" without adding a slash. Read requests use this URL; updateScore
    // uses the one with the write code.
    return _baseUrl + "lb/" + _readCode + "/";
}

std::string LeaderboardServiceDreamlo::getPrivateURL() const {
    return _baseUrl + "lb/" + _writeCode + "/";
}

std::string LeaderboardServiceDreamlo::masked(const std::string& url) const {
    // Both codes are part of the URL paths, so they are replaced before a URL is given out for
    // logging.
    return LeaderboardProtocol::replaceAll(LeaderboardProtocol::replaceAll(url, _writeCode, "(write code)"),
                                           _readCode, "(read code)");
}

void LeaderboardServiceDreamlo::command(const std::string& url, const char* caller,
                                        std::function<void(bool ok, std::string body)> callback) {
    // When off, the callback still runs, with a failure and before command returns, so callers
    // need no separate path.
    if (!isOn()) {
        engine::logWarning("%s: the second leaderboard service is not set up: nothing sent", caller);
        callback(false, std::string());
        return;
    }
    send(url, masked(url), caller, std::move(callback));
}

void LeaderboardServiceDreamlo::login() {
    // Login involves no exchange: the delegate hears at once whether the service is set up.
    if (!isOn())
        engine::logWarning("LeaderboardServiceDreamlo::login: the service is not set up: not logged in");
    if (delegate) delegate->didLogin(isOn());
}

void LeaderboardServiceDreamlo::updateScore(LeaderboardPlayer player) {
    log("LeaderboardServiceDreamlo::updateScore");
    // Encoding each part keeps a "/" or a space from changing the path. Ident "a b", score 120,
    // name "Ann" and country "FR" end the URL with add/a%20b/120/0/Ann_FR.
    const std::string text = LeaderboardProtocol::percentEncode(player.name) + "_" +
                             LeaderboardProtocol::percentEncode(player.countryCode);
    const std::string url = getPrivateURL() + "add/" + LeaderboardProtocol::percentEncode(player.ident) +
                            "/" + std::to_string(player.score) + "/0/" + text;
    // The player is captured by value, because the reply comes after this method has returned.
    command(url, "LeaderboardServiceDreamlo::updateScore", [this, player](bool ok, std::string body) {
        logReceived("LeaderboardServiceDreamlo::updateScore", ok);
        // A completed exchange is not enough: the body must be exactly "OK".
        if (delegate) delegate->didUpdateScore(player, ok && body == "OK");
    });
}

void LeaderboardServiceDreamlo::updatePlayerData(LeaderboardPlayer /*player*/) {
    // Name and country travel with the next score.
    log("LeaderboardServiceDreamlo::updatePlayerData");
}

void LeaderboardServiceDreamlo::requestOnePlayer(const std::string& url, const char* caller, bool top) {
    // caller is kept as a bare pointer, so it must outlive the exchange; the calls in this class
    // pass string literals.
    command(url, caller, [this, caller, top](bool ok, std::string body) {
        logReceived(caller, ok);
        if (!delegate) return;
        LeaderboardPlayer player;
        bool success = ok;
        // An empty body is not parsed. If the exchange succeeded, the delegate gets a default
        // player, with rank and score 0, and success stays true; a body that is no player line
        // turns it false.
        if (!body.empty()) {
            if (isPlayerLine(body)) {
                player = parsePlayerPipe(body);
            } else {
                engine::logWarning("%s: the reply is no player line", caller);
                success = false;
            }
        }
        if (top)
            delegate->didRequestTopPlayer(player, success);
        else
            delegate->didRequestPlayerScore(player, success);
    });
}

void LeaderboardServiceDreamlo::requestPlayerScore(LeaderboardPlayer player) {
    log("LeaderboardServiceDreamlo::requestPlayerScore");
    requestOnePlayer(getPublicURL() + "pipe-get/" + LeaderboardProtocol::percentEncode(player.ident),
                     "LeaderboardServiceDreamlo::requestPlayerScore", false);
}

void LeaderboardServiceDreamlo::requestTopPlayer() {
    log("LeaderboardServiceDreamlo::requestTopPlayer");
    requestOnePlayer(getPublicURL() + "pipe/1", "LeaderboardServiceDreamlo::requestTopPlayer", true);
}

void LeaderboardServiceDreamlo::requestPlayersInRange(int first, int count) {
    log("LeaderboardServiceDreamlo::requestPlayersInRange");
    const char* caller = "LeaderboardServiceDreamlo::requestPlayersInRange";
    // Callers count ranks from 1, the URL from 0: first 11 and count 10 give pipe/10/10. The
    // subtraction is done in 64 bits so that it cannot overflow.
    const std::string url = getPublicURL() + "pipe/" + std::to_string(static_cast<long long>(first) - 1) +
                            "/" + std::to_string(count);
    command(url, caller, [this, caller, first](bool ok, std::string body) {
        logReceived(caller, ok);
        if (!delegate) return;
        std::vector<LeaderboardPlayer> players;
        bool success = false;
        if (!body.empty()) {
            const std::vector<std::string> lines = split(body, '\n');
            size_t bad = 0;
            for (const std::string& line : lines) {
                if (!isPlayerLine(line)) ++bad;
                // The parser has already added 1 to the index, hence the - 1 below. With first 11,
                // the third line has index 2, is parsed as rank 3 and becomes 11 + 3 - 1 = 13.
                LeaderboardPlayer player = parsePlayerPipe(line);
                // The line's index counts from 0 within the range asked for.
                player.rank = LeaderboardProtocol::clampInt(static_cast<long long>(first) + player.rank - 1);
                players.push_back(std::move(player));
            }
            // The reply fails as a whole only when no line has the right form; some bad lines
            // among good ones just cause a warning.
            if (bad == lines.size()) {
                engine::logWarning("%s: the reply holds no player line", caller);
                players.clear();
            } else {
                if (bad > 0)
                    engine::logWarning("%s: %zu of %zu lines are no player lines", caller, bad, lines.size());
                success = ok;
            }
        }
        delegate->didRequestPlayersInRange(std::move(players), success);
    });
}

void LeaderboardServiceDreamlo::requestPlayersAroundRank(int /*rank*/, int /*halfSize*/) {
    log("LeaderboardServiceDreamlo::requestPlayersAroundRank");
    // Answered with a failure before returning, so whoever waits for the delegate is not left
    // waiting.
    if (delegate) delegate->didRequestPlayersAroundRank({}, false);
}

void LeaderboardServiceDreamlo::requestCountries() {
    log("LeaderboardServiceDreamlo::didRequestCountries");
    if (delegate) delegate->didRequestCountries({}, false);
}

int LeaderboardServiceDreamlo::getRemainingTimeToLeaderboardReset() {
    log("LeaderboardServiceDreamlo::getRemainingTimeToLeaderboardReset");
    return 0;
}

LeaderboardLastResult LeaderboardServiceDreamlo::getLastResult() {
    log("LeaderboardServiceDreamlo::getLastResult");
    // The default has an empty ident, so its isPresent() is false.
    return LeaderboardLastResult();
}

TrophyRanks LeaderboardServiceDreamlo::getTrophyRanks() {
    log("LeaderboardServiceDreamlo::getTrophyRanks");
    // The defaults: gold for rank 1, silver for 2, bronze for 3.
    return TrophyRanks();
}

bool LeaderboardServiceDreamlo::isPlayerLine(const std::string& line) {
    // The count must match exactly; a line with more fields is refused just like a shorter one.
    return split(line, '|').size() == static_cast<size_t>(kFields);
}

LeaderboardPlayer LeaderboardServiceDreamlo::parsePlayerPipe(const std::string& line) {
    LeaderboardPlayer player;
    const std::vector<std::string> f = split(line, '|');
    // Guards the indexing below, which reaches up to f[5]. A line of another shape gives a default
    // player.
    if (f.size() != static_cast<size_t>(kFields)) return player;
    player.ident = f[0];
    player.score = LeaderboardProtocol::readInt(f[1]);
    // Field 3 carries what updateScore sent as name and country: "Ann_FR" gives "Ann" and "FR".
    // Without any item the name stays "New player", and without a second one the country stays
    // empty.
    const std::vector<std::string> text = split(f[3], '_');
    if (!text.empty()) player.name = text[0];
    if (text.size() > 1) player.countryCode = text[1];
    // The index counts from 0 and the rank from 1, so "4" becomes 5. Adding in 64 bits and
    // clamping keeps an index of 2147483647 from overflowing.
    player.rank =
        LeaderboardProtocol::clampInt(static_cast<long long>(LeaderboardProtocol::readInt(f[5])) + 1);
    return player;
}

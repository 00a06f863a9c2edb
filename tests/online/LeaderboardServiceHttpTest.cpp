// The own leaderboard service against the loopback leaderboard server.
#include <gtest/gtest.h>

#include <memory>

#include "online/LeaderboardServiceHttp.h"
#include "online/LeaderboardTestSupport.h"

namespace {

// The tests run the service against a local server that can be told to misbehave, and compare
// three things: the answer given to the delegate, the requests the server recorded and the lines
// in the log. A test starts the server, makes a service with service(), usually logs in, and sends
// each call through exchange(), which waits for its answer. The login comes first where writes
// must succeed, since it brings the token they carry. It also brings the server's clock and the
// trophy ranks.
class LeaderboardServiceHttpTest : public LeaderboardTest {
protected:
    // The ident that the services are made with; only the line of this player may fill the last
    // result.
    static constexpr const char* kMe = "me-ident";

    // A service for kMe at the server's base URL, reporting to `_answers`.
    LeaderboardServiceHttp& service(const std::string& scheme = "http") {
        // Assigning destroys the service made before, so a reference from an earlier call of
        // service() must not be used after this.
        _service = std::make_unique<LeaderboardServiceHttp>(baseUrl(scheme), kMe);
        _service->delegate = &_answers;
        return *_service;
    }
    // Sends through `send` and waits for the one answer it gives.
    const RecordingDelegate::Answer& exchange(const std::function<void()>& send) {
        return LeaderboardTest::exchange(_answers, send);
    }
    bool login(LeaderboardServiceHttp& s) {
        return exchange([&] { s.login(); }).success;
    }
    // The token the server saw in the last write (the service never shows it).
    std::string tokenSent() const {
        std::string token;
        // The last match wins, and 6 is the length of "token=". Taking everything up to the end
        // works because the token is the final parameter of both update requests.
        for (const auto& r : requests()) {
            const size_t at = r.find("token=");
            if (at != std::string::npos) token = r.substr(at + 6);
        }
        return token;
    }

    std::unique_ptr<LeaderboardServiceHttp> _service;
    RecordingDelegate _answers;
};

TEST_F(LeaderboardServiceHttpTest, LoginReadsTheReplyOnlyWhenItsFormIsRight) {
    struct Case {
        const char* fault;
        bool logged;
        bool mustUpdate;
        TrophyRanks trophies;
    };
    // The parts of the reply count separately. With "status2" the login fails but the update flag
    // is set, with "crlf" it fails although the trophy ranks are read, and with "fields" it
    // succeeds without them. The last three faults leave everything at its default.
    for (const Case& c :
         {Case{"", true, false, {3, 10, 50}}, Case{"login=status2", false, true, {}},
          Case{"login=short", false, false, {}}, Case{"login=crlf", false, false, {3, 10, 50}},
          Case{"login=fields", true, false, {}}, Case{"login=html", false, false, {}},
          Case{"login=500", false, false, {}}, Case{"login=down", false, false, {}}}) {
        SCOPED_TRACE(c.fault);
        std::vector<std::string> args{"--trophies", "3|10|50"};
        // An empty fault name stands for a healthy server and adds no argument.
        if (*c.fault) args.insert(args.end(), {"--fault", c.fault});
        ASSERT_TRUE(startServer(args));
        LeaderboardServiceHttp& s = service();
        EXPECT_EQ(login(s), c.logged);
        EXPECT_EQ(s.isLogged(), c.logged);
        EXPECT_EQ(s.mustUpdateGame(), c.mustUpdate);
        EXPECT_EQ(s.getTrophyRanks().goldRank, c.trophies.goldRank);
        EXPECT_EQ(s.getTrophyRanks().bronzeRank, c.trophies.bronzeRank);
        EXPECT_EQ(countRequests("skerrin-login.php?id_player=me-ident"), 1u);
    }
}

TEST_F(LeaderboardServiceHttpTest, ALoginWhileLoggedInAnswersAtOnceAndSendsNothing) {
    ASSERT_TRUE(startServer());
    LeaderboardServiceHttp& s = service();
    ASSERT_TRUE(login(s));
    // The answer has to be there when login() returns, so the call is made directly and not
    // through exchange().
    const size_t before = _answers.answers.size();
    s.login();
    ASSERT_EQ(_answers.answers.size(), before + 1) << "before login returns";
    EXPECT_TRUE(_answers.last().success);
    settle();
    EXPECT_EQ(countRequests("skerrin-login.php"), 1u);
}

TEST_F(LeaderboardServiceHttpTest, RemainingTimeCountsOnTheServersClockFromTheLogin) {
    struct Case {
        const char* serverTime;
        const char* resetTime;
        double later; // wall-clock seconds after the login
        int remaining;
    };
    // From 23:50:00 to midnight is 600 s. Equal times leave 0, and one second later the count
    // wraps to 86399. After 1800.5 s only 1800 whole seconds are taken off 3600. A clock set back
    // by three days and a minute gives 3600 + 259260 = 262860, which is 3660 once whole days are
    // removed.
    for (const Case& c : {Case{"23:50:00", "0:00:00", 0, 600}, Case{"12:00:00", "12:00:00", 0, 0},
                          Case{"12:00:00", "12:00:00", 1, 86399}, Case{"12:00:00", "13:00:00", 1800.5, 1800},
                          Case{"12:00:00", "13:00:00", -3 * 86400 - 60, 3660}}) {
        SCOPED_TRACE(std::string(c.serverTime) + " " + c.resetTime + " +" + std::to_string(c.later));
        // Set before the login, because the elapsed time is measured from there. The later 1800.5
        // s lead from .25 to .75 of a second, so no further whole second is completed.
        setWallClock(1800000000.25);
        ASSERT_TRUE(startServer({"--server-time", c.serverTime, "--reset-time", c.resetTime}));
        LeaderboardServiceHttp& s = service();
        ASSERT_TRUE(login(s));
        advanceWallClock(c.later);
        EXPECT_EQ(s.getRemainingTimeToLeaderboardReset(), c.remaining);
    }
}

TEST_F(LeaderboardServiceHttpTest, RequestsCarryTheirValuesPercentEncoded) {
    ASSERT_TRUE(startServer());
    LeaderboardServiceHttp& s = service();
    ASSERT_TRUE(login(s));
    LeaderboardPlayer me;
    me.ident = kMe;
    // The literal is split because a hex escape takes in every hex digit that follows: the e of
    // the next part would otherwise be read as part of \xA9.
    me.name = "Ann L\xC3\xA9"
              "e&x=y~/";
    me.countryCode = "ES";
    // A negative score has to keep its sign in the query.
    me.score = -5;
    EXPECT_TRUE(exchange([&] { s.updatePlayerData(me); }).success);
    EXPECT_EQ(_answers.last().player.name, me.name) << "the record sent";
    EXPECT_TRUE(exchange([&] { s.updateScore(me); }).success);
    exchange([&] { s.requestPlayersInRange(1, 50); });
    exchange([&] { s.requestPlayersAroundRank(7, 25); });
    const std::string token = tokenSent();
    ASSERT_EQ(token.size(), 8u);
    const std::vector<std::string> sent = requests();
    // The login, two updates and two lists make five; the login is sent[0], so the checks start at
    // index 1.
    ASSERT_EQ(sent.size(), 5u);
    // The space becomes %20, the two bytes of the accented letter %C3%A9, and the characters that
    // would end or split a parameter %26, %3D and %2F. The tilde stays as it is.
    EXPECT_EQ(sent[1],
              "/lb/skerrin-update-player-data.php?id_player=me-ident&new_name=Ann%20L%C3%A9e%26x%3Dy~%2F"
              "&new_country=ES&token=" +
                  token);
    EXPECT_EQ(sent[2], "/lb/skerrin-update-player-score.php?id_player=me-ident&new_score=-5&token=" + token);
    // First rank 1 goes out as start_rank 0, while the 50 is sent unchanged.
    EXPECT_EQ(sent[3], "/lb/skerrin-players-range.php?start_rank=0&end_rank=50");
    EXPECT_EQ(sent[4], "/lb/skerrin-players-around-rank.php?rank=7&half_size=25");
}

TEST_F(LeaderboardServiceHttpTest, OnlyTheOwnLineCarriesTheLastResult) {
    // Both players have a last result, but only the other one is on the board; the own line
    // therefore comes back with the newcomer's score of 100.
    ASSERT_TRUE(startServer({"--player", "other|Bob|FR|900", "--last-result", "other|rOther|50|2",
                             "--last-result", "me-ident|r1|300|4", "--newcomer-score", "100"}));
    LeaderboardServiceHttp& s = service();
    ASSERT_TRUE(login(s));
    LeaderboardPlayer other;
    other.ident = "other";
    // The other player is asked for first, while no own line has been read yet, so a last result
    // found now could only have come from the wrong line.
    const auto& answer = exchange([&] { s.requestPlayerScore(other); });
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(answer.player.name, "Bob");
    EXPECT_EQ(answer.player.rank, 1);
    EXPECT_FALSE(s.getLastResult().isPresent()) << "another player's line";
    LeaderboardPlayer me;
    me.ident = kMe;
    EXPECT_EQ(exchange([&] { s.requestPlayerScore(me); }).player.score, 100);
    EXPECT_EQ(s.getLastResult().ident, "r1");
    EXPECT_EQ(s.getLastResult().score, 300);
    EXPECT_EQ(s.getLastResult().rank, 4);
}

TEST_F(LeaderboardServiceHttpTest, UpdatesSucceedOnlyOnExactlyOK) {
    // The server answers "ERROR token" to a write with the wrong token: here, none yet.
    ASSERT_TRUE(startServer());
    LeaderboardServiceHttp& s = service();
    LeaderboardPlayer me;
    me.ident = kMe;
    me.score = 10;
    EXPECT_FALSE(exchange([&] { s.updateScore(me); }).success) << "no token yet";
    ASSERT_TRUE(login(s));
    EXPECT_TRUE(exchange([&] { s.updateScore(me); }).success);
    ASSERT_TRUE(startServer({"--fault", "update-player-score=crlf"}));
    LeaderboardServiceHttp& crlf = service();
    // The new service starts without a token, so it logs in again; otherwise the update would fail
    // for that reason and not for the line end.
    ASSERT_TRUE(login(crlf));
    EXPECT_FALSE(exchange([&] { crlf.updateScore(me); }).success) << "OK with a line end";
}

// Every fault of a server ends in a failed answer of the request's form, logged with the
// operation and the reason, never the body.
TEST_F(LeaderboardServiceHttpTest, EveryFaultOfTheServerIsAFailedExchange) {
    for (const char* mode :
         {"slow", "down", "garbage", "html", "500", "oversized", "fields", "nul", "latin1"}) {
        SCOPED_TRACE(mode);
        // The second fault takes the login out of the first one, so that each request below is
        // sent by a logged-in service.
        ASSERT_TRUE(startServer({"--player", "p1|Ann|US|500", "--player", "p2|Bob|FR|300", "--fault",
                                 std::string("all=") + mode, "--fault", "login=none"}));
        LeaderboardServiceHttp& s = service();
        ASSERT_TRUE(login(s));
        // Clears what the login and the earlier modes logged, so the log checks below concern this
        // mode's requests only.
        clearLog();
        LeaderboardPlayer p1;
        p1.ident = "p1";
        p1.score = 900;
        const auto& score = exchange([&] { s.requestPlayerScore(p1); });
        EXPECT_FALSE(score.success);
        // A failed request hands back a default player, not the ident or score that was asked
        // with.
        EXPECT_EQ(score.player.name, "New player");
        const auto& top = exchange([&] { s.requestTopPlayer(); });
        EXPECT_FALSE(top.success);
        EXPECT_EQ(top.player.ident, "");
        const auto& range = exchange([&] { s.requestPlayersInRange(1, 10); });
        EXPECT_FALSE(range.success);
        EXPECT_TRUE(range.players.empty());
        const auto& around = exchange([&] { s.requestPlayersAroundRank(1, 25); });
        EXPECT_FALSE(around.success);
        EXPECT_TRUE(around.players.empty());
        const auto& countries = exchange([&] { s.requestCountries(); });
        EXPECT_FALSE(countries.success);
        EXPECT_TRUE(countries.countries.empty());
        EXPECT_FALSE(exchange([&] { s.updateScore(p1); }).success);
        EXPECT_FALSE(exchange([&] { s.updatePlayerData(p1); }).success);
        EXPECT_TRUE(logContains("LeaderboardServiceHttp::requestCountries: "));
        EXPECT_FALSE(logContains("Maintenance"));
        // Ann is a name on the board, so finding it would mean that part of a reply was logged.
        EXPECT_FALSE(logContains("Ann"));
    }
}

TEST_F(LeaderboardServiceHttpTest, ListsWithSomeBadLinesKeepDefaultEntries) {
    ASSERT_TRUE(
        startServer({"--player", "p1|Ann|US|500", "--player", "p2|Bob|FR|300", "--fault", "countries=crlf"}));
    LeaderboardServiceHttp& s = service();
    // No login has been made: the lists are read without a token.
    const auto& range = exchange([&] { s.requestPlayersInRange(1, 10); });
    ASSERT_TRUE(range.success);
    ASSERT_EQ(range.players.size(), 2u);
    EXPECT_EQ(range.players[1].name, "Bob");
    EXPECT_EQ(range.players[1].rank, 2);
    const auto& countries = exchange([&] { s.requestCountries(); });
    ASSERT_TRUE(countries.success) << "a CR stays in the last number's field, which still reads";
    ASSERT_EQ(countries.countries.size(), 2u);
    EXPECT_EQ(countries.countries[0].countryCode, "US");
    EXPECT_EQ(countries.countries[0].value3, 500);
    EXPECT_EQ(countries.countries[1].rank, 2);
}

TEST_F(LeaderboardServiceHttpTest, WithoutADelegateOnlyTheLoginIsStillRead) {
    ASSERT_TRUE(startServer());
    LeaderboardServiceHttp& s = service();
    // Has to come after service(), which sets the recorder as the delegate.
    s.delegate = nullptr;
    s.login();
    // Sent without waiting for the login, and with nobody to tell about the result.
    s.requestTopPlayer();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(s.isLogged());
    EXPECT_TRUE(_answers.answers.empty());
}

TEST_F(LeaderboardServiceHttpTest, TheTokenNeverReachesTheLog) {
    // Both writes fail, one with a status and one without a reply, since failures write log lines
    // of their own.
    ASSERT_TRUE(startServer({"--fault", "update-player-data=500", "--fault", "update-player-score=down"}));
    LeaderboardServiceHttp& s = service();
    s.logEnabled = true;
    ASSERT_TRUE(login(s));
    LeaderboardPlayer me;
    me.ident = kMe;
    me.score = 5;
    exchange([&] { s.updatePlayerData(me); });
    exchange([&] { s.updateScore(me); });
    const std::string token = tokenSent();
    // Makes sure that a real token is searched for below; an empty string would be found in any
    // text.
    ASSERT_EQ(token.size(), 8u);
    EXPECT_TRUE(logContains("LeaderboardServiceHttp::login received: 1"));
    // The query is cut to dots as a whole, which keeps the token out together with the other
    // values.
    EXPECT_TRUE(logContains("skerrin-update-player-data.php?..."));
    EXPECT_FALSE(logContains(token));
}

TEST_F(LeaderboardServiceHttpTest, SpeaksHttpsToATrustedServer) {
    std::string cert, key;
    if (!makeCertificate(cert, key)) GTEST_SKIP() << "openssl is not available";
    // The scheme is given twice, here for the server and below for the service's base URL, and the
    // two must agree.
    ASSERT_TRUE(startServer({"--tls", cert, key, "--player", "p1|Ann|US|500"}, "https"));
    LeaderboardServiceHttp& s = service("https");
    ASSERT_TRUE(login(s));
    EXPECT_EQ(exchange([&] { s.requestTopPlayer(); }).player.name, "Ann");
}

TEST_F(LeaderboardServiceHttpTest, WithoutAServerTheLoginFailsAtOnceAndSendsNothing) {
    // Made directly, because service() takes its base URL from a running server.
    LeaderboardServiceHttp s("", kMe);
    s.delegate = &_answers;
    s.login();
    // Nothing is stepped or awaited before this check, so the failure has to be reported inside
    // login().
    ASSERT_EQ(_answers.answers.size(), 1u);
    EXPECT_FALSE(_answers.last().success);
    EXPECT_EQ(countLogLines("no leaderboard server is set"), 1);
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
}

} // namespace

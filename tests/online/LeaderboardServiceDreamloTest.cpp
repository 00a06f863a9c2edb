// The second leaderboard service: off without its three settings, and against the loopback
// server's board when they are set.
#include <gtest/gtest.h>

#include "online/LeaderboardServiceDreamlo.h"
#include "online/LeaderboardTestSupport.h"

namespace {

// The tests check the second service both switched off by incomplete settings and switched on
// against a local server. Server and settings are given the same two codes, and the service is
// made only after the settings are written. Calls then go out through exchange(), which waits for
// the recorded answer, while the server's request list shows the exact paths sent. Both codes are
// part of those paths, so the tests also search the log to see that neither appears there.
constexpr const char* kReadCode = "0123456789abcdef01234567";
// Six characters and 38 times k make a code of 44, next to the read code's 24.
const std::string kWriteCode = "Wr1te-" + std::string(38, 'k');

class LeaderboardServiceDreamloTest : public LeaderboardTest {
protected:
    // The server has to start first, because the base URL in the settings comes from it. A false
    // return means that either the server didn't start or the service refused the settings, so
    // callers assert on it.
    bool startBoard(std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--read-code", kReadCode, "--write-code", kWriteCode});
        if (!startServer(args)) return false;
        writeSettings({{LeaderboardSettings::kDreamloBaseUrlKey, engine::Value(_peer->url("/"))},
                       {LeaderboardSettings::kDreamloReadCodeKey, engine::Value(kReadCode)},
                       {LeaderboardSettings::kDreamloWriteCodeKey, engine::Value(kWriteCode)}});
        _service = std::make_unique<LeaderboardServiceDreamlo>();
        _service->delegate = &_answers;
        return _service->isOn();
    }
    // Binds the shared helper to this fixture's recorder. The tests read the returned answer
    // before they send again.
    const RecordingDelegate::Answer& exchange(const std::function<void()>& send) {
        return LeaderboardTest::exchange(_answers, send);
    }

    std::unique_ptr<LeaderboardServiceDreamlo> _service;
    RecordingDelegate _answers;
};

TEST_F(LeaderboardServiceDreamloTest, WithoutItsThreeSettingsInFormItSendsNothing) {
    // The server runs although nothing should reach it: its empty request list at the end is the
    // proof.
    ASSERT_TRUE(startServer({"--read-code", kReadCode, "--write-code", kWriteCode}));
    struct Case {
        const char* what;
        engine::ValueMap settings;
    };
    const engine::Value url(_peer->url("/")), read(kReadCode), write(kWriteCode);
    // Each case spoils one thing and keeps the rest valid. The last one differs from a working set
    // only in its host, so plain http is refused there although the local server may use it.
    for (const Case& c :
         {Case{"none", {}},
          Case{"no write code",
               {{LeaderboardSettings::kDreamloBaseUrlKey, url},
                {LeaderboardSettings::kDreamloReadCodeKey, read}}},
          Case{"short read code",
               {{LeaderboardSettings::kDreamloBaseUrlKey, url},
                {LeaderboardSettings::kDreamloReadCodeKey, engine::Value("abc")},
                {LeaderboardSettings::kDreamloWriteCodeKey, write}}},
          Case{"plain http elsewhere",
               {{LeaderboardSettings::kDreamloBaseUrlKey, engine::Value("http://board.example/")},
                {LeaderboardSettings::kDreamloReadCodeKey, read},
                {LeaderboardSettings::kDreamloWriteCodeKey, write}}}}) {
        SCOPED_TRACE(c.what);
        writeSettings(c.settings);
        LeaderboardServiceDreamlo s;
        s.delegate = &_answers;
        EXPECT_FALSE(s.isOn());
        // The recorder is shared by all cases, and the count of five below holds for one case
        // alone.
        _answers.answers.clear();
        s.login();
        LeaderboardPlayer p;
        p.ident = "me";
        s.updateScore(p);
        s.requestPlayerScore(p);
        s.requestTopPlayer();
        s.requestPlayersInRange(1, 25);
        ASSERT_EQ(_answers.answers.size(), 5u) << "each answered at once";
        for (const auto& a : _answers.answers)
            EXPECT_FALSE(a.success) << a.what;
        // The last case points to another host, which the local server's list could not show, so
        // the client's own queue is checked too.
        EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
    }
    settle();
    EXPECT_TRUE(requests().empty());
    EXPECT_FALSE(logContains(kReadCode));
    EXPECT_FALSE(logContains(kWriteCode));
}

TEST_F(LeaderboardServiceDreamloTest, ScoresGoUpEncodedAndRangesComeBackRanked) {
    // The scores 900, 800 and 700 leave the fourth rank to the 600 sent below.
    ASSERT_TRUE(
        startBoard({"--player", "p1|Bob|FR|900", "--player", "p2|Cy|DE|800", "--player", "p3|Di|IT|700"}));
    LeaderboardServiceDreamlo& s = *_service;
    s.logEnabled = true;
    EXPECT_TRUE(exchange([&] { s.login(); }).success);
    EXPECT_TRUE(s.isLogged());
    LeaderboardPlayer ann;
    // The slash and the space would break the path if sent as they are; they have to go out as %2F
    // and %20.
    ann.ident = "ann/1 x";
    ann.name = "Ann Lee";
    ann.countryCode = "ES";
    ann.score = 600;
    EXPECT_TRUE(exchange([&] { s.updateScore(ann); }).success);
    EXPECT_EQ(countRequests("/lb/" + kWriteCode + "/add/ann%2F1%20x/600/0/Ann%20Lee_ES"), 1u);

    // Name and country travel as one field, Ann Lee_ES, and must come back as two.
    const auto& mine = exchange([&] { s.requestPlayerScore(ann); });
    ASSERT_TRUE(mine.success);
    EXPECT_EQ(mine.player.name, "Ann Lee");
    EXPECT_EQ(mine.player.countryCode, "ES");
    EXPECT_EQ(mine.player.rank, 4);
    EXPECT_EQ(exchange([&] { s.requestTopPlayer(); }).player.name, "Bob");

    const auto& range = exchange([&] { s.requestPlayersInRange(1, 25); });
    // Ranks start at 1 but the board's lines at 0, so first rank 1 is sent as 0.
    EXPECT_EQ(countRequests("/lb/" + std::string(kReadCode) + "/pipe/0/25"), 1u);
    ASSERT_TRUE(range.success);
    ASSERT_EQ(range.players.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(range.players[i].rank, 1 + i) << "first + the line's index";
    // The second argument is a count, not a last rank: two lines from rank 3 are the players with
    // 700 and 600.
    const auto& later = exchange([&] { s.requestPlayersInRange(3, 2); });
    ASSERT_EQ(later.players.size(), 2u);
    EXPECT_EQ(later.players[0].rank, 3);
    EXPECT_EQ(later.players[1].name, "Ann Lee");

    const size_t before = _answers.answers.size();
    // Called without exchange(), which would wait for an answer that doesn't come.
    s.updatePlayerData(ann);
    EXPECT_EQ(_answers.answers.size(), before) << "never reported";
    EXPECT_FALSE(exchange([&] { s.requestCountries(); }).success);
    EXPECT_FALSE(exchange([&] { s.requestPlayersAroundRank(1, 25); }).success);
    EXPECT_EQ(s.getRemainingTimeToLeaderboardReset(), 0);
    EXPECT_TRUE(logContains("LeaderboardServiceDreamlo::requestPlayersInRange received: 1"));
}

TEST_F(LeaderboardServiceDreamloTest, TheCodesNeverReachTheLog) {
    // Every board request fails, so the log lines of failed exchanges are covered as well.
    ASSERT_TRUE(startBoard({"--fault", "board=500"}));
    LeaderboardServiceDreamlo& s = *_service;
    s.logEnabled = true;
    LeaderboardPlayer p;
    p.ident = "me";
    p.score = 3;
    EXPECT_FALSE(exchange([&] { s.updateScore(p); }).success);
    EXPECT_FALSE(exchange([&] { s.requestTopPlayer(); }).success);
    // These two lines show that the requests were logged with placeholders; without them, the
    // absence of the codes could just mean an empty log.
    EXPECT_TRUE(logContains("(write code)/add/me/3"));
    EXPECT_TRUE(logContains("(read code)/pipe/1"));
    EXPECT_FALSE(logContains(kReadCode));
    EXPECT_FALSE(logContains(kWriteCode));
}

} // namespace

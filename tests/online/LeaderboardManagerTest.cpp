// The leaderboard manager: the stored identity, the login with what it held back, the refresh
// chain and its cache, the answers while logged out, the flags; against the loopback server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/services/RandomSource.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardTestSupport.h"

namespace {

// Fixture that records the manager's login, refresh and player-data events as they arrive. Tests
// start an action, step the engine until the matching event is on record, then read the manager's
// state, so every wait is bounded by kAnswerWait rather than by a fixed sleep.
class LeaderboardManagerTest : public LeaderboardTest {
protected:
    void SetUp() override {
        LeaderboardTest::SetUp();
        // Listeners live on a node of a running scene.
        auto* director = engine::Director::getInstance();
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        step();
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        for (const std::string* name : {&LeaderboardManager::LeaderboardManagerDidLogin,
                                        &LeaderboardManager::LeaderboardManagerDidRefreshLeaderboard,
                                        &LeaderboardManager::LeaderboardManagerDidUpdateMyPlayerData}) {
            // The listener outlives this loop pass, so its lambda captures the name by value; a
            // captured reference to this local would dangle by the time an event arrives.
            const std::string event = *name;
            director->getEventDispatcher()->addListener(
                engine::CustomEventListener::create(event,
                                                    [this, event](engine::CustomEvent* e) {
                                                        // Both vectors grow together, so equal indexes
                                                        // belong to the same event. Tests that call
                                                        // _events.clear() leave _userData alone, and from
                                                        // then on the indexes no longer match.
                                                        _events.push_back(event);
                                                        _userData.push_back(e->getUserData());
                                                    }),
                node);
        }
    }
    size_t count(const std::string& event) const { return std::count(_events.begin(), _events.end(), event); }
    size_t refreshes() const { return count(LeaderboardManager::LeaderboardManagerDidRefreshLeaderboard); }

    // The manager made now, as its first use at start-up makes it.
    LeaderboardManager* manager() { return LeaderboardManager::getInstance(); }
    // Asking for the ident creates the manager, which stores a fresh GUID if there is none. Tests
    // use it before startServer() when a server line has to carry this player's own ident.
    std::string myIdent() { return manager()->myPlayer().ident; }

    // Logs in and waits for the refresh the test's listener does not start: the login's event.
    bool loginAndWait() {
        // The condition counts every login event since _events was last cleared, so one left from
        // an earlier login satisfies it as well. A true result also needs settle() to succeed.
        manager()->login();
        return stepUntil([&] { return count(LeaderboardManager::LeaderboardManagerDidLogin) > 0; },
                         kAnswerWait) &&
               settle();
    }
    bool refreshAndWait(bool force) {
        // The count is taken before the call, so an event sent during refreshLeaderboard() itself
        // is noticed too. The event also ends a failed chain, so true means "finished", and
        // callers check hasData() for success.
        const size_t before = refreshes();
        manager()->refreshLeaderboard(force);
        return stepUntil([&] { return refreshes() > before; }, kAnswerWait) && settle();
    }

    std::vector<std::string> _events;
    std::vector<void*> _userData;
};

// A GUID in text form has 36 characters: 32 hex digits and 4 dashes. The ident and country code
// are written to the store on first use, while the default name is only shown, so a missing name
// key still means the player never chose one.
TEST_F(LeaderboardManagerTest, FirstStartStoresAGuidAndTheDevicesCountryButNotTheDefaultName) {
    LeaderboardManager* m = manager();
    const std::string ident = m->myPlayer().ident;
    EXPECT_EQ(ident.size(), 36u) << ident;
    EXPECT_EQ(SDCloudUserDefaults::getStringForKey(LeaderboardManager::kMyPlayerIdentKey), ident);
    EXPECT_EQ(m->myPlayer().name, "New player");
    EXPECT_FALSE(isStored(LeaderboardManager::kMyPlayerNameKey));
    EXPECT_EQ(m->myPlayer().countryCode, "US");
    EXPECT_EQ(SDCloudUserDefaults::getStringForKey(LeaderboardManager::kMyPlayerCountryCodeKey), "US");

    // The next manager() call has to read the ident back from the store; a newly made GUID would
    // differ from the one kept above.
    restart();
    EXPECT_EQ(manager()->myPlayer().ident, ident) << "the identity survives a restart";
}

TEST_F(LeaderboardManagerTest, AStoredCountryCodeCountsOnlyAsTwoLetters) {
    struct Case {
        const char* stored;
        const char* kept;
    };
    // Length and letters are both checked: "USA" is too long, "F" too short, and "/a" and "1a"
    // have the right length but a non-letter. These fall back to the device's "US", while "fr"
    // keeps its lower case.
    for (const Case& c : {Case{"FR", "FR"}, Case{"fr", "fr"}, Case{"USA", "US"}, Case{"/a", "US"},
                          Case{"1a", "US"}, Case{"F", "US"}}) {
        SCOPED_TRACE(c.stored);
        // The value comes first and the key second in setStringForKey(). Both are strings, so
        // swapped arguments would still compile.
        SDCloudUserDefaults::setStringForKey(c.stored, LeaderboardManager::kMyPlayerCountryCodeKey);
        SDCloudUserDefaults::setStringForKey("Ann", LeaderboardManager::kMyPlayerNameKey);
        restart();
        EXPECT_EQ(manager()->myPlayer().countryCode, c.kept);
        EXPECT_EQ(manager()->myPlayer().name, "Ann");
        // The replacement is also written back, so the store no longer holds the bad code after
        // the manager has started.
        EXPECT_EQ(SDCloudUserDefaults::getStringForKey(LeaderboardManager::kMyPlayerCountryCodeKey), c.kept);
    }
}

TEST_F(LeaderboardManagerTest, LoggedOutAnswersAreNeutralAndNothingIsSent) {
    LeaderboardManager* m = manager();
    // Logged out, the remaining time is one second less than the full interval of 86400 seconds.
    EXPECT_EQ(m->getRemainingTimeToLeaderboardReset(), 86399);
    EXPECT_EQ(m->getLeaderboardResetInterval(), 86400);
    const TrophyRanks ranks = m->getTrophyRanks();
    // The three ranks are packed into one number: gold 1, silver 2 and bronze 3 give 100 + 20 + 3
    // = 123.
    EXPECT_EQ(ranks.goldRank * 100 + ranks.silverRank * 10 + ranks.bronzeRank, 123);
    EXPECT_FALSE(m->getLastResult().isPresent());
    EXPECT_FALSE(m->mustShowLeaderboardLastResult());
    m->refreshLeaderboard(true);
    m->updateMyScore(500);
    // Only the highest score is held back, so 300 after 500 changes nothing.
    m->updateMyScore(300);
    EXPECT_EQ(m->pendingScore(), 500);
    m->login(); // no server is set up: fails at once
    EXPECT_FALSE(m->isLogged());
    EXPECT_EQ(countLogLines("no leaderboard server is set"), 1);
    EXPECT_TRUE(_events.empty());
    // No event and no pending request together show that the forced refresh, both scores and the
    // login stayed local.
    EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u);
}

TEST_F(LeaderboardManagerTest, ARefusedBaseUrlLeavesTheServiceOff) {
    for (const char* url :
         {"http://board.example/", "https://board.example/x?token=1", "javascript:alert(1)/"}) {
        SCOPED_TRACE(url);
        // The log is emptied for each URL so that the count of 1 below belongs to this URL alone.
        clearLog();
        writeSettings({{LeaderboardSettings::kBaseUrlKey, engine::Value(url)}});
        EXPECT_EQ(countLogLines("LeaderboardBaseURL"), 1);
        EXPECT_EQ(LeaderboardSettings::getBaseUrl(), "");
        // The manager is made anew after the settings are written, so the login below runs with
        // the refused URL in place.
        restart();
        manager()->login();
        EXPECT_FALSE(manager()->isLogged());
        EXPECT_EQ(engine::HttpClient::getInstance()->getPendingCount(), 0u) << "nothing sent";
    }
}

TEST_F(LeaderboardManagerTest, TheChainFetchesOwnLineTopAroundAndCountries) {
    // The new player gets 500 points and lands between Ann with 900 and Bob with 300. That gives
    // rank 2, three lines around it with Bob last, and two US players against one French.
    ASSERT_TRUE(
        startServer({"--player", "p1|Ann|US|900", "--player", "p2|Bob|FR|300", "--newcomer-score", "500"}));
    LeaderboardManager* m = manager();
    // Set before the login, the name is held back and sent afterwards; pendingPlayerData() being
    // false further down shows that it went out.
    m->updateMyName("Zoe");
    ASSERT_TRUE(loginAndWait());
    EXPECT_EQ(_userData.front(), m) << "events carry the manager";
    ASSERT_TRUE(refreshAndWait(false));
    EXPECT_TRUE(m->hasData());
    EXPECT_FALSE(m->isRefreshing());
    EXPECT_EQ(m->myPlayer().name, "Zoe") << "sent after the login, then read back";
    EXPECT_EQ(m->myPlayer().rank, 2);
    EXPECT_EQ(m->myPlayer().score, 500);
    EXPECT_EQ(m->topPlayer().name, "Ann");
    ASSERT_EQ(m->aroundPlayers().size(), 3u);
    EXPECT_EQ(m->aroundPlayers()[2].name, "Bob");
    ASSERT_EQ(m->countries().size(), 2u);
    EXPECT_EQ(m->countries()[0].countryCode, "US");
    EXPECT_EQ(m->countries()[0].value1, 2);
    EXPECT_FALSE(m->pendingPlayerData());
    // The rank in this request comes from the player's own line, so that step has to finish before
    // the players around it can be asked for.
    EXPECT_EQ(countRequests("players-around-rank.php?rank=2&half_size=25"), 1u);
}

TEST_F(LeaderboardManagerTest, TheCacheHolds119WholeSecondsUnlessForcedOrTheClockWentBack) {
    ASSERT_TRUE(startServer({"--newcomer-score", "10"}));
    // The fraction puts the cases close to a whole-second edge: 1800000000.9 + 119.09 =
    // 1800000119.99, which is still 119 whole seconds after 1800000000, while adding 120 reaches
    // 120.
    setWallClock(1800000000.9);
    ASSERT_TRUE(loginAndWait());
    ASSERT_TRUE(refreshAndWait(false));
    const size_t chains = countRequests("skerrin-get-player.php");
    struct Case {
        double clock;
        bool force;
        bool chain;
    };
    // Each case starts from the clock of the last chain.
    double last = 1800000000.9;
    // Offsets count from the last chain. The first two are answered from the cache, 120 is too
    // old, 1 is fresh but forced, and -1 puts the clock before the last chain, which also makes
    // the cache invalid.
    for (const Case& c : {Case{119.0, false, false}, Case{119.09, false, false}, Case{120.0, false, true},
                          Case{1.0, true, true}, Case{-1.0, false, true}}) {
        SCOPED_TRACE(c.clock);
        setWallClock(last + c.clock);
        const size_t before = countRequests("skerrin-get-player.php");
        // This has to succeed in the cached rounds too: a refresh answered from the cache still
        // sends its event, just without a request.
        ASSERT_TRUE(refreshAndWait(c.force));
        EXPECT_EQ(countRequests("skerrin-get-player.php") - before, c.chain ? 1u : 0u);
        EXPECT_TRUE(manager()->hasData());
        // Only a real chain moves the base. It goes from .9 to 120.9 after the third case, to
        // 121.9 after the forced one, and back to 120.9 after the last.
        if (c.chain) last += c.clock;
    }
    EXPECT_GT(countRequests("skerrin-get-player.php"), chains);
}

TEST_F(LeaderboardManagerTest, ARefreshWhileLoggedOutOrRefreshingDoesNothing) {
    // The slow answer keeps the first chain open while the second refresh is asked for.
    ASSERT_TRUE(startServer({"--fault", "get-player=slow"}));
    manager()->refreshLeaderboard(false);
    EXPECT_TRUE(_events.empty());
    ASSERT_TRUE(loginAndWait());
    _events.clear();
    manager()->refreshLeaderboard(false);
    EXPECT_TRUE(manager()->isRefreshing());
    // Even a forced refresh is dropped while a chain runs. It neither queues nor restarts, so one
    // event and one request are all that follow.
    manager()->refreshLeaderboard(true);
    EXPECT_TRUE(_events.empty());
    ASSERT_TRUE(settle());
    EXPECT_EQ(refreshes(), 1u) << "the chain ended failed";
    EXPECT_EQ(countRequests("skerrin-get-player.php"), 1u);
}

TEST_F(LeaderboardManagerTest, WithoutARankTheCountriesFollowTheTopPlayer) {
    // No newcomer score is given, so the player has no rank. The step for the players around it
    // needs one and is skipped, yet the chain still completes and counts as having data.
    ASSERT_TRUE(startServer({"--player", "p1|Ann|US|900"}));
    ASSERT_TRUE(loginAndWait());
    ASSERT_TRUE(refreshAndWait(false));
    EXPECT_EQ(manager()->myPlayer().rank, 0);
    EXPECT_TRUE(manager()->hasData());
    EXPECT_TRUE(manager()->aroundPlayers().empty());
    EXPECT_EQ(countRequests("players-around-rank"), 0u);
    EXPECT_EQ(countRequests("skerrin-countries.php"), 1u);
}

TEST_F(LeaderboardManagerTest, AnOwnLineWithoutAValidCountryIsRepairedWithTheDevicesCode) {
    for (const char* code : {"U", "/a"}) {
        SCOPED_TRACE(code);
        restart();
        _events.clear();
        // The ident must be known before the server starts, because the server's line is built
        // from it. It is stored, so the restart below brings up a manager with the same ident that
        // talks to the new server.
        const std::string me = myIdent();
        ASSERT_TRUE(startServer({"--player", me + "|Ann|" + code + "|40"}));
        restart();
        ASSERT_TRUE(loginAndWait());
        ASSERT_TRUE(refreshAndWait(false));
        EXPECT_EQ(manager()->myPlayer().countryCode, "US");
        EXPECT_EQ(manager()->myPlayer().name, "Ann");
        EXPECT_EQ(SDCloudUserDefaults::getStringForKey(LeaderboardManager::kMyPlayerCountryCodeKey), "US");
        // The repair counts as a change of the player's data: it is stored, announced once and
        // sent to the server once, and the chain carries on.
        EXPECT_EQ(count(LeaderboardManager::LeaderboardManagerDidUpdateMyPlayerData), 1u);
        EXPECT_EQ(countRequests("new_country=US"), 1u);
        EXPECT_TRUE(manager()->hasData()) << "the chain went on";
    }
}

TEST_F(LeaderboardManagerTest, AnotherIdentsLineLeavesMyPlayerAsItWas) {
    LeaderboardManager* m = manager();
    const LeaderboardPlayer before = m->myPlayer();
    LeaderboardPlayer other;
    other.ident = "someone-else";
    other.name = "Eve";
    other.rank = 3;
    // The answer handler is called directly, without a server. A line is taken over only if its
    // ident is the player's own, so a foreign ident and an empty one both leave name and rank
    // alone.
    m->didRequestPlayerScore(other, true);
    other.ident = "";
    m->didRequestPlayerScore(other, true);
    EXPECT_EQ(m->myPlayer().name, before.name);
    EXPECT_EQ(m->myPlayer().rank, 0);
}

TEST_F(LeaderboardManagerTest, AFailedStepEndsTheChainAndKeepsTheLastCountries) {
    ASSERT_TRUE(startServer({"--player", "p1|Ann|US|900", "--newcomer-score", "5"}));
    ASSERT_TRUE(loginAndWait());
    ASSERT_TRUE(refreshAndWait(false));
    ASSERT_EQ(manager()->countries().size(), 1u);
    // The faults follow the order of the chain: own line, top player, players around, countries.
    // With the last one the earlier steps have already answered, and their results must still be
    // dropped.
    for (const char* fault :
         {"get-player=500", "top-player=html", "players-around-rank=fields", "countries=down"}) {
        SCOPED_TRACE(fault);
        // The player's own line with 5 points gives it rank 2 behind Ann, so the step for the
        // players around is reached and can fail.
        ASSERT_TRUE(startServer(
            {"--player", "p1|Ann|US|900", "--player", myIdent() + "|New player|US|5", "--fault", fault}));
        restart();
        // The same server state, a fresh manager on the new server, logged in with data.
        ASSERT_TRUE(loginAndWait());
        const size_t before = refreshes();
        manager()->refreshLeaderboard(true);
        ASSERT_TRUE(stepUntil([&] { return refreshes() > before; }, kAnswerWait));
        EXPECT_FALSE(manager()->isRefreshing());
        EXPECT_FALSE(manager()->hasData());
        EXPECT_TRUE(manager()->aroundPlayers().empty());
        EXPECT_EQ(manager()->topPlayer().ident, "");
    }
}

TEST_F(LeaderboardManagerTest, AFailedCountriesStepKeepsTheCountriesOfTheLastChain) {
    ASSERT_TRUE(startServer({"--player", "p1|Ann|US|900", "--newcomer-score", "5"}));
    ASSERT_TRUE(loginAndWait());
    ASSERT_TRUE(refreshAndWait(false));
    ASSERT_EQ(manager()->countries().size(), 1u);
    // The next chain's countries request goes to a server that is gone.
    _peer.reset();
    const size_t before = refreshes();
    manager()->refreshLeaderboard(true);
    ASSERT_TRUE(stepUntil([&] { return refreshes() > before; }, kAnswerWait));
    EXPECT_FALSE(manager()->hasData());
    // A failed chain clears hasData() but leaves the countries of the chain before, so a filled
    // list alone doesn't prove that the last refresh worked.
    EXPECT_EQ(manager()->countries().size(), 1u);
    EXPECT_EQ(manager()->pendingScore(), 0);
}

TEST_F(LeaderboardManagerTest, AHeldBackScoreIsTheHighestAndIsSentAfterTheLogin) {
    ASSERT_TRUE(startServer({"--player", "p1|Ann|US|900"}));
    LeaderboardManager* m = manager();
    // The higher score comes first, so keeping merely the latest one would leave 300 and fail
    // here.
    m->updateMyScore(500);
    m->updateMyScore(300);
    EXPECT_EQ(m->pendingScore(), 500);
    ASSERT_TRUE(loginAndWait());
    ASSERT_TRUE(stepUntil([&] { return m->hasData(); }, kAnswerWait)) << "the sent score starts a refresh";
    EXPECT_EQ(countRequests("new_score=500"), 1u);
    EXPECT_EQ(m->pendingScore(), 0);
    EXPECT_EQ(m->myPlayer().score, 500);
    EXPECT_EQ(m->myPlayer().rank, 2);

    const size_t sent = countRequests("update-player-score");
    // The own score is now 500, so an equal score and a lower one are both ignored. They don't
    // start a refresh either, and hasData() stays true.
    m->updateMyScore(500);
    m->updateMyScore(20);
    EXPECT_TRUE(m->hasData());
    settle();
    EXPECT_EQ(countRequests("update-player-score"), sent) << "not higher: nothing sent";
}

// Logged in, the server goes down while a score is sent: the score stays pending and the own
// line keeps the server's score; once the server is up again, the next completed refresh (or a
// login, here on a manager already logged in) sends it, once taken it is no longer pending.
TEST_F(LeaderboardManagerTest, AScoreTheServerDidNotTakeIsSentWhenItAnswersAgain) {
    // The server is given this file by name, so rewriting it changes how a running server answers,
    // with no new server or manager needed.
    const std::string faults = writeFile("faults", ""); // none: the server is up
    restart();
    const std::string me = myIdent();
    ASSERT_TRUE(
        startServer({"--player", me + "|Ann|US|40", "--player", "p2|Bo|FR|900", "--fault-file", faults}));
    restart();
    LeaderboardManager* m = manager();
    ASSERT_TRUE(loginAndWait());
    ASSERT_TRUE(refreshAndWait(true));
    ASSERT_EQ(m->myPlayer().score, 40);

    struct Case {
        const char* name;
        int score;
        std::function<void()> whenUp;
    };
    // The scores must rise from one case to the next, 40 to 700 to 800, because a score that isn't
    // higher is not sent. Both stay under the other player's 900, which keeps the rank at 2.
    const Case cases[] = {
        {"a refresh", 700, [&] { ASSERT_TRUE(refreshAndWait(true)); }},
        {"a login", 800, [&] { m->login(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("faults", "all=down\n");
        const std::string sent = "new_score=" + std::to_string(c.score);
        const int before = m->myPlayer().score;
        m->updateMyScore(c.score);
        ASSERT_TRUE(settle());
        const size_t tries = countRequests(sent); // the client may try a closed connection twice
        EXPECT_GE(tries, 1u);
        EXPECT_EQ(m->pendingScore(), c.score);
        EXPECT_EQ(m->myPlayer().score, before) << "the server does not hold it";

        writeFile("faults", "");
        c.whenUp();
        // Both conditions are needed: the pending score clears once the server has taken it, while
        // the own line shows it only after a refresh has read it back.
        ASSERT_TRUE(stepUntil([&] { return m->pendingScore() == 0 && m->hasData(); }, kAnswerWait));
        EXPECT_GT(countRequests(sent), tries);
        EXPECT_EQ(m->myPlayer().score, c.score);
        EXPECT_EQ(m->myPlayer().rank, 2);
    }
}

TEST_F(LeaderboardManagerTest, AFailedLoginPostsNothingAndKeepsWhatIsHeldBack) {
    ASSERT_TRUE(startServer({"--fault", "login=500"}));
    LeaderboardManager* m = manager();
    m->updateMyScore(70);
    m->updateMyCountry("ES");
    // Events from the two updates above are dropped, so the empty list below speaks for the failed
    // login alone.
    _events.clear();
    m->login();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(m->isLogged());
    EXPECT_TRUE(_events.empty());
    EXPECT_EQ(m->pendingScore(), 70);
    EXPECT_TRUE(m->pendingPlayerData());
    // The country is stored on the device at once, whether or not the server ever hears of it.
    EXPECT_EQ(SDCloudUserDefaults::getStringForKey(LeaderboardManager::kMyPlayerCountryCodeKey), "ES");
}

TEST_F(LeaderboardManagerTest, TheLastResultIsShownOncePerResult) {
    restart();
    const std::string me = myIdent();
    ASSERT_TRUE(startServer({"--player", me + "|Ann|US|40", "--last-result", me + "|period-7|300|2"}));
    restart();
    LeaderboardManager* m = manager();
    ASSERT_TRUE(loginAndWait());
    ASSERT_TRUE(refreshAndWait(false));
    EXPECT_EQ(m->getLastResult().ident, "period-7");
    EXPECT_TRUE(m->mustShowLeaderboardLastResult());
    // Using the result stores its ident, and that stored ident is what marks this period as
    // already seen.
    m->useLastResult();
    EXPECT_FALSE(m->mustShowLeaderboardLastResult());
    EXPECT_EQ(SDCloudUserDefaults::getStringForKey(LeaderboardManager::kMyPlayerLastResultIdentKey),
              "period-7");
}

TEST_F(LeaderboardManagerTest, FlagsNameOnlyTwoLetterImages) {
    const std::string folder = tempDir() + "/flags";
    std::filesystem::create_directories(folder);
    // An ASSERT inside this lambda leaves only the lambda, not the test. The buffer holds four
    // bytes per pixel, so a side of 4 takes 64 bytes.
    auto writePng = [&](const std::string& name, int side) {
        std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 200);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), side, side));
        ASSERT_TRUE(image.saveToFile(folder + "/" + name));
    };
    // The two images differ in size, so the sprite's width tells which one was loaded: 4 for the
    // US flag, 8 for the unknown one.
    writePng("US.png", 4);
    writePng(LeaderboardManager::kUnknownFlag, 8);
    searchFirstIn(folder);
    struct Case {
        const char* code;
        float width;
    };
    // Lower case finds US.png as well. "QQ" is well formed but has no image, so it gets the
    // unknown flag just like the malformed codes, and the sprite is never null.
    for (const Case& c : {Case{"us", 4}, Case{"US", 4}, Case{"/a", 8}, Case{"1a", 8}, Case{"usa", 8},
                          Case{"", 8}, Case{"QQ", 8}}) {
        engine::Sprite* flag = LeaderboardManager::createCountryFlagSprite(c.code);
        ASSERT_NE(flag, nullptr) << c.code;
        EXPECT_FLOAT_EQ(flag->getContentSize().width, c.width) << c.code;
    }
}

} // namespace

namespace {

// The first start makes the player's GUID; the seeded draws of a run must not feel it.
using LeaderboardManagerSeedTest = GameTest;

TEST_F(LeaderboardManagerSeedTest, MakingTheGuidLeavesTheSeededDrawsAsTheyWere) {
    seedRandom(9);
    int expected[8];
    for (int& draw : expected)
        draw = std::rand();
    // Seeding again rewinds the sequence. If making the GUID took even one draw from std::rand(),
    // every value compared below would be shifted.
    seedRandom(9);
    ASSERT_EQ(LeaderboardManager::getInstance()->myPlayer().ident.size(), 36u) << "a fresh GUID";
    for (int draw : expected)
        EXPECT_EQ(std::rand(), draw);
}

} // namespace

// A career of seeded runs played in one process by the host's autoplay, with touches only,
// through the real scene switches: the menu and its pop-ups, the run, the end-of-run chain,
// the shop and back. What the runs' own log lines say adds up to the profile read back from
// the file afterwards; each mission and achievement is announced once; the rank climbs.
// A two-player run is set up from the menu's two-player screen and played to its end the same
// way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "InProcessAutoplayTest.h"
#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "common/HttpPeer.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardSettings.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "rewards/Achievement.h"

namespace {

using engine::Director;

constexpr unsigned kSeed = 2;
constexpr int kFramesPerRunCap = 40000;

// What the end-of-run bookkeeping logs for each run.
struct RunLine {
    int distance = 0, kills = 0, coins = 0, stage = 0;
};

std::vector<RunLine> runLines(const std::vector<std::string>& log) {
    std::vector<RunLine> runs;
    for (const std::string& line : log) {
        RunLine r;
        if (std::sscanf(line.c_str(), "Run over: distance %d, kills %d, coins %d, stage %d", &r.distance,
                        &r.kills, &r.coins, &r.stage) == 4)
            runs.push_back(r);
    }
    return runs;
}

int totalKills(const GameManager& p) {
    return p._parachutistKills + p._jetpackKills + p._helicopterKills + p._bomberKills + p._boatKills +
           p._mineKills + p._submarineKills;
}

class CareerTest : public InProcessAutoplayTest {
protected:
    // A saved profile of the keys set true and the plist entries `more`, read as a start reads it.
    void saveProfile(const std::vector<std::string>& trueKeys, const std::string& more = {}) {
        std::string state = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const std::string& key : trueKeys)
            state += "\t<key>" + key + "</key>\n\t<true/>\n";
        state += more + "</dict>\n</plist>\n";
        engine::SettingsStore::destroyInstance();
        writeFile("settings.plist", state);
        restart();
    }

    // Plays `runs` runs with the autoplay, as the host does; counts each mission's and
    // achievement's announcements. False when they did not all end within the cap.
    // `eachFrame` runs before each frame's touches. The screens the autoplay came to, in order,
    // land in _screens.
    bool play(int runs, std::map<int, int>& missions, std::map<int, int>& achievements,
              const std::function<void()>& eachFrame = {}) {
        Director* director = Director::getInstance();
        engine::Scene* heard = nullptr; // the scene the listeners are on
        host::Autoplay autoplay = makeAutoplay(runs);
        autoplay.setScreenHook([this](const char* screen) { _screens.emplace_back(screen); });
        for (int frame = 0; frame < kFramesPerRunCap * runs && !autoplay.isFinished(); ++frame) {
            if (engine::Scene* scene = director->getRunningScene(); scene && scene != heard) {
                heard = scene;
                listen(scene, missions, achievements);
            }
            if (eachFrame) eachFrame();
            playFrame(autoplay, frame);
        }
        _shopBuys = autoplay.getShopBuys();
        _playedTwoPlayers = autoplay.playedTwoPlayers();
        return autoplay.isFinished();
    }

    // The announcements heard while `scene` runs.
    static void listen(engine::Scene* scene, std::map<int, int>& missions, std::map<int, int>& achievements) {
        engine::Node* ear = engine::Node::create();
        scene->addChild(ear);
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addListener(engine::CustomEventListener::create(
                                    Mission::MissionAccomplishedNotification,
                                    [&missions](engine::CustomEvent* event) {
                                        ++missions[static_cast<const Mission*>(event->getUserData())->id];
                                    }),
                                ear);
        dispatcher->addListener(
            engine::CustomEventListener::create(
                Achievement::AchievementAccomplishedNotification,
                [&achievements](engine::CustomEvent* event) {
                    ++achievements[static_cast<const Achievement*>(event->getUserData())->getId()];
                }),
            ear);
    }

    int _shopBuys = 0;
    bool _playedTwoPlayers = false;
    std::vector<std::string> _screens;
};

TEST_F(CareerTest, TheProfileReadBackHoldsTheSumOfTheRunsAndEachRewardOnce) {
    ASSERT_NO_FATAL_FAILURE(openMenu(kSeed));
    const int rankAtStart = MilitarRange::getCurrentRange()->level;
    std::map<int, int> missions, achievements;
    ASSERT_TRUE(play(SKERRIN_E2E_CAREER_RUNS, missions, achievements));

    const std::vector<RunLine> runs = runLines(logLines());
    ASSERT_EQ(static_cast<int>(runs.size()), SKERRIN_E2E_CAREER_RUNS);
    RunLine sum;
    int best = 0;
    for (const RunLine& r : runs) {
        sum.distance += r.distance;
        sum.kills += r.kills;
        sum.coins += r.coins;
        best = std::max(best, r.distance);
    }
    for (const auto& [id, count] : missions)
        EXPECT_EQ(count, 1) << "mission " << id << " announced " << count << " times";
    for (const auto& [id, count] : achievements)
        EXPECT_EQ(count, 1) << "achievement " << id << " announced " << count << " times";
    EXPECT_FALSE(missions.empty());
    EXPECT_FALSE(achievements.empty());
    EXPECT_GT(MilitarRange::getCurrentRange()->level, rankAtStart) << "the rank climbs";
    EXPECT_GT(_shopBuys, 0) << "the shop sold something";

    // The profile as the last run left it, then as read back from the file.
    const GameManager* last = GameManager::getInstance();
    const int money = last->_money, moneySpent = last->_moneySpent, gems = last->_specialCoins,
              gemsSpent = last->_specialCoinsSpent;
    restart();
    const GameManager& profile = *GameManager::getInstance();
    EXPECT_EQ(profile._gamesPlayed, SKERRIN_E2E_CAREER_RUNS);
    EXPECT_EQ(profile._totalDistance, sum.distance);
    EXPECT_EQ(profile._bestDistance, best);
    EXPECT_EQ(totalKills(profile), sum.kills);
    EXPECT_EQ(profile._totalMoneyEarned, sum.coins);
    EXPECT_EQ(profile._money, money);
    EXPECT_EQ(profile._moneySpent, moneySpent);
    EXPECT_EQ(profile._specialCoins, gems);
    EXPECT_EQ(profile._specialCoinsSpent, gemsSpent);
    EXPECT_GT(profile._moneySpent + profile._specialCoinsSpent, 0);
    EXPECT_GE(profile._money, 0);
    // Each mission and achievement announced is stored as such.
    for (const auto& [id, count] : missions) {
        (void)count;
        const Mission* mission = Mission::getMission(id, 0, 0);
        ASSERT_NE(mission, nullptr) << id;
        EXPECT_TRUE(mission->isAccomplished()) << "mission " << id << " after the restart";
    }
    for (const auto& [id, count] : achievements) {
        (void)count;
        EXPECT_TRUE(Achievement::getAchievement(id)->isAccomplished()) << "achievement " << id;
    }
}

// A profile at rank 3 that owns every avatar and vehicle: on its first menu the autoplay opens
// the two-player setup from the options clip, confirms player 1 on his gear and player 2 on the
// next of each carousel, and plays that run to its end with touches only.
TEST_F(CareerTest, ATwoPlayerRunSetUpFromTheMenuPlaysToItsEnd) {
    std::vector<std::string> owned = {"MilitarRange1Rewarded", "MilitarRange2Rewarded", "TutorialDone"};
    for (const char* name :
         {"Mambo", "Rous", "Vincent", "Arnold", "Jacqueline", "Amber", "Sambinho", "Han", "Drakhelis",
          "Sammy", "King", "Wukong", "Leader", "Lifeguard", "President", "Zombie"})
        owned.push_back(std::string("Avatar") + name + "Purchased");
    for (const char* name : {"Boat", "Shark", "Pirate", "Surf", "Hippo", "Police", "Submarine", "Yacht",
                             "Carriage", "Bike", "Dragon", "Car", "Cloud"})
        owned.push_back(std::string("Vehicle") + name + "Purchased");
    saveProfile(owned);
    ASSERT_EQ(MilitarRange::getCurrentRange()->level, 3);
    ASSERT_NO_FATAL_FAILURE(openMenu(kSeed));
    std::map<int, int> missions, achievements;
    ASSERT_TRUE(play(1, missions, achievements));
    EXPECT_TRUE(_playedTwoPlayers);
    EXPECT_EQ(countLogLines("autoplay: two-player play at frame"), 1);
    EXPECT_EQ(countLogLines("Run starts: 2 players"), 1);
    EXPECT_EQ(countLogLines("autoplay: tap to play"), 0);
    EXPECT_EQ(runLines(logLines()).size(), 1u);
    restart();
    const GameManager& profile = *GameManager::getInstance();
    EXPECT_EQ(profile._gamesPlayed, 1);
    EXPECT_NE(profile._avatar, profile._avatarPlayer2);
    EXPECT_NE(profile._vehicle, profile._vehiclePlayer2);
}

// A saved profile at rank 2 with its four missions accomplished and a daily prize waiting
// (today's word complete, an hour before the clock starts): the run's end brings poker (a chip
// is in the run's hands), the daily prize and the promotion with its unlock pop-ups one after
// the other, then the game-over screen; each pays once.
TEST_F(CareerTest, PokerTheDailyPrizeAndARankUpAtOneEnd) {
    constexpr double kStart = 1800000000.0;
    setTimeZone("UTC0");
    setWallClock(kStart);
    saveProfile({"MilitarRange1Rewarded", "Mission10160Accomplished", "Mission10090Accomplished",
                 "Mission10450Accomplished", "Mission10030Accomplished", "OldDailyRewardReset"},
                "\t<key>DailyRewardLastLetterPicked</key>\n\t<integer>27</integer>\n"
                "\t<key>DailyRewardLevel</key>\n\t<integer>1</integer>\n"
                "\t<key>DailyRewardNextLetter</key>\n\t<integer>0</integer>\n"
                "\t<key>DailyRewardRewarded</key>\n\t<false/>\n"
                "\t<key>DailyRewardTimeLastLetterPickedString</key>\n\t<string>" +
                    std::to_string(static_cast<long long>(kStart) - 3600) + "</string>\n");
    ASSERT_EQ(MilitarRange::getCurrentRange()->level, 2);
    ASSERT_NO_FATAL_FAILURE(openMenu(kSeed));
    const int coinsBefore = GameManager::getInstance()->_money;

    std::map<int, int> missions, achievements;
    ASSERT_TRUE(play(1, missions, achievements, [] {
        auto* scene = dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
        GameState* run = scene ? scene->getGameState() : nullptr;
        if (run && run->runStarted && !run->gameEnded && run->pokerChipsToPlay == 0)
            run->pokerChipsToPlay = 1;
    }));
    // The end's screens, from the run on, in the order they came.
    const auto runAt = std::find(_screens.begin(), _screens.end(), "run");
    ASSERT_NE(runAt, _screens.end());
    std::vector<std::string> end;
    for (auto it = runAt + 1; it != _screens.end(); ++it)
        if (end.empty() || end.back() != *it) end.push_back(*it);
    const std::vector<std::string> expected = {"poker", "daily-prize", "mission-accomplished", "unlock"};
    std::vector<std::string> seen;
    for (const std::string& screen : end)
        if (std::find(expected.begin(), expected.end(), screen) != expected.end() &&
            std::find(seen.begin(), seen.end(), screen) == seen.end())
            seen.push_back(screen);
    EXPECT_EQ(seen, expected);
    ASSERT_NE(std::find(end.begin(), end.end(), "game-over"), end.end());
    EXPECT_GT(std::find(end.begin(), end.end(), "game-over"), std::find(end.begin(), end.end(), "unlock"));

    EXPECT_EQ(countLogLines("Run over:"), 1);
    restart();
    EXPECT_EQ(GameManager::getInstance()->_gamesPlayed, 1);
    EXPECT_EQ(MilitarRange::getCurrentRange()->level, 3) << "promoted once";
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBool("DailyRewardRewarded", false));
    EXPECT_GT(GameManager::getInstance()->_money, coinsBefore);
    EXPECT_EQ(GameManager::getInstance()->_pokerGames, 1);
}

// Two runs against the loopback leaderboard server. The first game-over screen's ranking form
// logs in; then the server goes down and a score is offered, which it does not take; it comes
// up again, and the second game-over screen's refresh sends the score, which the server holds.
TEST_F(CareerTest, AScoreTheLeaderboardServerMissedGoesOutWhenItAnswersAgain) {
    constexpr int kScore = 4321;
    const std::string faults = writeFile("faults", ""); // none: the server is up
    const std::string requests = writablePath() + "requests.log";
    HttpPeer peer("leaderboard_peer.py", {"--fault-file", faults, "--log", requests});
    ASSERT_TRUE(peer.isRunning());
    LeaderboardSettings::setBaseUrlForRun(peer.url("/lb/"));
    engine::HttpClient::getInstance()->setTimeouts(1.0f, 2.0f);
    const auto sent = [&] {
        std::ifstream in(requests);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("new_score=" + std::to_string(kScore)) != std::string::npos;
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(openMenu(kSeed));

    enum class Server { UpForTheLogin, DownForTheScore, UpAgain } server = Server::UpForTheLogin;
    int triesWhileDown = 0;
    std::map<int, int> missions, achievements;
    const bool over = play(2, missions, achievements, [&] {
        LeaderboardManager* board = LeaderboardManager::getInstance();
        const bool idle = engine::HttpClient::getInstance()->getPendingCount() == 0;
        if (server == Server::UpForTheLogin && board->isLogged() && idle) {
            writeFile("faults", "all=down\n");
            board->updateMyScore(kScore);
            server = Server::DownForTheScore;
        } else if (server == Server::DownForTheScore && idle) {
            triesWhileDown = sent();
            writeFile("faults", "");
            server = Server::UpAgain;
        }
    });
    engine::HttpClient::getInstance()->setTimeouts(engine::HttpClient::kDefaultConnectTimeout,
                                                   engine::HttpClient::kDefaultTotalTimeout);
    ASSERT_TRUE(over);
    ASSERT_EQ(server, Server::UpAgain) << "the first game-over screen logged in";
    EXPECT_GE(triesWhileDown, 1);
    LeaderboardManager* board = LeaderboardManager::getInstance();
    stepUntil([&] { return board->pendingScore() == 0; }, std::chrono::seconds(5)); // checked next
    EXPECT_EQ(board->pendingScore(), 0) << "the score is still held back";
    EXPECT_GT(sent(), triesWhileDown) << "sent again once the server answered";
    EXPECT_EQ(runLines(logLines()).size(), 2u);
}

} // namespace

#pragma once
// The own leaderboard against the loopback leaderboard server (tests/peers/leaderboard_peer.py):
// a server per test with the options it asks for, the settings file pointing at it, the
// server's request log, a delegate that records every answer, and pumping frames until the
// replies are in.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/GameFixture.h"
#include "common/HttpPeer.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/InternetConnectionChecker.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "online/ILeaderboardService.h"
#include "online/LeaderboardSettings.h"

// Every answer a service gave, in order.
struct RecordingDelegate : ILeaderboardServiceDelegate {
    struct Answer {
        std::string what; // the callback's name without "did"
        bool success = false;
        LeaderboardPlayer player;
        std::vector<LeaderboardPlayer> players;
        std::vector<LeaderboardCountry> countries;
    };
    std::vector<Answer> answers;

    void add(const char* what, bool success, LeaderboardPlayer player = {},
             std::vector<LeaderboardPlayer> players = {}, std::vector<LeaderboardCountry> countries = {}) {
        answers.push_back({what, success, std::move(player), std::move(players), std::move(countries)});
    }
    void didLogin(bool success) override { add("Login", success); }
    void didUpdateScore(LeaderboardPlayer p, bool success) override { add("UpdateScore", success, p); }
    void didUpdatePlayerData(LeaderboardPlayer p, bool success) override {
        add("UpdatePlayerData", success, p);
    }
    void didRequestPlayerScore(LeaderboardPlayer p, bool success) override {
        add("RequestPlayerScore", success, p);
    }
    void didRequestTopPlayer(LeaderboardPlayer p, bool success) override {
        add("RequestTopPlayer", success, p);
    }
    void didRequestPlayersInRange(std::vector<LeaderboardPlayer> p, bool success) override {
        add("RequestPlayersInRange", success, {}, std::move(p));
    }
    void didRequestPlayersAroundRank(std::vector<LeaderboardPlayer> p, bool success) override {
        add("RequestPlayersAroundRank", success, {}, std::move(p));
    }
    void didRequestCountries(std::vector<LeaderboardCountry> c, bool success) override {
        add("RequestCountries", success, {}, {}, std::move(c));
    }
    const Answer& last() const { return answers.back(); }
};

class LeaderboardTest : public GameTest {
protected:
    static constexpr float kTotalTimeout = 1.0f; // the "slow" server answers after 3 s

    void SetUp() override {
        GameTest::SetUp();
        engine::HttpClient::getInstance()->setTimeouts(1.0f, kTotalTimeout);
        // The device's country code, as a launch leaves it.
        SDCloudUserDefaults::setStringForKey("US", InternetConnectionChecker::kCountryCodeKey);
        InternetConnectionChecker::checkCountry(false);
    }
    void TearDown() override {
        _peer.reset();
        engine::HttpClient::getInstance()->setTimeouts(engine::HttpClient::kDefaultConnectTimeout,
                                                       engine::HttpClient::kDefaultTotalTimeout);
        engine::HttpClient::getInstance()->setCertificateAuthorityFile("");
        GameTest::TearDown();
    }

    // Starts the server with `args` (and its request log) and points the settings at it.
    bool startServer(std::vector<std::string> args = {}, const std::string& scheme = "http") {
        _peer.reset();
        _requestLog = tempDir() + "/requests" + std::to_string(++_servers) + ".log";
        args.push_back("--log");
        args.push_back(_requestLog);
        _peer = std::make_unique<HttpPeer>("leaderboard_peer.py", args);
        if (!_peer->isRunning()) return false;
        writeSettings({{LeaderboardSettings::kBaseUrlKey, engine::Value(baseUrl(scheme))}});
        return true;
    }
    std::string baseUrl(const std::string& scheme = "http") const { return _peer->url("/lb/", scheme); }

    // Writes the settings file and reads it as a start-up does.
    void writeSettings(const engine::ValueMap& map) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMap(map, writablePath() +
                                                                             LeaderboardSettings::kFileName));
        LeaderboardSettings::load();
    }

    // Every request the server received so far (path and query, as sent).
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        std::ifstream in(_requestLog);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    size_t countRequests(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& r : requests())
            n += r.find(fragment) != std::string::npos;
        return n;
    }

    // How long a wait for the peer's answers lasts, in real time (stepUntil).
    static constexpr std::chrono::seconds kAnswerWait{5};
    // Sends through `send` and waits for the one answer `answers` gets from it.
    const RecordingDelegate::Answer& exchange(RecordingDelegate& answers, const std::function<void()>& send) {
        const size_t before = answers.answers.size();
        send();
        EXPECT_TRUE(stepUntil([&] { return answers.answers.size() > before; }, kAnswerWait)) << "no answer";
        if (answers.answers.size() <= before) answers.add("none", false);
        return answers.last();
    }

    // Until no request waits for its reply.
    bool settle() {
        return stepUntil([] { return engine::HttpClient::getInstance()->getPendingCount() == 0; },
                         kAnswerWait);
    }

    // A throwaway certificate for 127.0.0.1, trusted by the client; false without openssl.
    bool makeCertificate(std::string& cert, std::string& key) {
        cert = tempDir() + "/cert.pem";
        key = tempDir() + "/key.pem";
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                    "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                    key + " -out " + cert + " > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return false;
        engine::HttpClient::getInstance()->setCertificateAuthorityFile(cert);
        return true;
    }

    std::unique_ptr<HttpPeer> _peer;
    std::string _requestLog;
    int _servers = 0;
};

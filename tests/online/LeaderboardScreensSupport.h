#pragma once
// The leaderboard screens' tests: a running scene with the form sheet, the layout scale of the
// reference screen, and the leaderboard manager talking to a scripted board in place of the
// HTTP service. The board answers each request on the next frame, as a server's reply comes
// after the call; the test edits the board between refreshes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ScreenFixture.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "online/ILeaderboardService.h"
#include "online/LeaderboardManager.h"

struct ScriptedBoard {
    bool loginSucceeds = true;
    bool mustUpdate = false;
    LeaderboardPlayer mine; // the own line; its ident is the asker's unless set
    LeaderboardPlayer top;
    std::vector<LeaderboardPlayer> around;
    std::vector<LeaderboardCountry> countries;
    TrophyRanks trophies;
    int remainingSeconds = 3600;
    LeaderboardLastResult lastResult;
    std::string failAt; // "player", "top", "around" or "countries": that step fails
    int logins = 0;
    int chains = 0; // own-line requests, one per refresh chain
    std::vector<std::string> countryUpdates;
};

class ScriptedLeaderboardService : public ILeaderboardService {
public:
    explicit ScriptedLeaderboardService(std::shared_ptr<ScriptedBoard> board) : _board(std::move(board)) {}

    void login() override {
        ++_board->logins;
        later([this] {
            _logged = _logged || _board->loginSucceeds;
            if (delegate) delegate->didLogin(_board->loginSucceeds);
        });
    }
    bool isLogged() override { return _logged; }
    bool mustUpdateGame() override { return _board->mustUpdate; }
    void updateScore(LeaderboardPlayer player) override {
        later([this, player] {
            if (delegate) delegate->didUpdateScore(player, true);
        });
    }
    void updatePlayerData(LeaderboardPlayer player) override {
        _board->countryUpdates.push_back(player.countryCode);
        later([this, player] {
            if (delegate) delegate->didUpdatePlayerData(player, true);
        });
    }
    void requestPlayerScore(LeaderboardPlayer player) override {
        ++_board->chains;
        LeaderboardPlayer mine = _board->mine;
        if (mine.ident.empty()) mine.ident = player.ident;
        const bool ok = _board->failAt != "player";
        later([this, mine, ok] {
            if (delegate) delegate->didRequestPlayerScore(ok ? mine : LeaderboardPlayer(), ok);
        });
    }
    void requestTopPlayer() override {
        const bool ok = _board->failAt != "top";
        later([this, ok, top = _board->top] {
            if (delegate) delegate->didRequestTopPlayer(ok ? top : LeaderboardPlayer(), ok);
        });
    }
    void requestPlayersInRange(int, int) override {
        later([this] {
            if (delegate) delegate->didRequestPlayersInRange({}, false);
        });
    }
    void requestPlayersAroundRank(int, int) override {
        const bool ok = _board->failAt != "around";
        later([this, ok, around = _board->around] {
            if (delegate)
                delegate->didRequestPlayersAroundRank(ok ? around : std::vector<LeaderboardPlayer>(), ok);
        });
    }
    void requestCountries() override {
        const bool ok = _board->failAt != "countries";
        later([this, ok, countries = _board->countries] {
            if (delegate)
                delegate->didRequestCountries(ok ? countries : std::vector<LeaderboardCountry>(), ok);
        });
    }
    int getRemainingTimeToLeaderboardReset() override { return _board->remainingSeconds; }
    LeaderboardLastResult getLastResult() override { return _board->lastResult; }
    TrophyRanks getTrophyRanks() override { return _board->trophies; }

private:
    // The reply on the next frame, dropped when the service has gone meanwhile.
    template <typename F> void later(F reply) {
        std::weak_ptr<int> alive = _alive;
        engine::Director::getInstance()->getScheduler()->runOnGameThread([alive, reply] {
            if (!alive.expired()) reply();
        });
    }

    std::shared_ptr<ScriptedBoard> _board;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _logged = false;
};

class LeaderboardScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        LayoutReaderHelper::initWithScaleFactor(2.0f);
        useSheets({"form.plist"});
        board = std::make_shared<ScriptedBoard>();
        manager()->useService(std::make_unique<ScriptedLeaderboardService>(board));
    }

    static LeaderboardManager* manager() { return LeaderboardManager::getInstance(); }
    std::string myIdent() const { return manager()->myPlayer().ident; }

    // A player line of the board.
    static LeaderboardPlayer player(const std::string& ident, int rank, int score,
                                    const std::string& country = "ES", const std::string& name = "") {
        LeaderboardPlayer p;
        p.ident = ident;
        p.name = name.empty() ? "Player " + std::to_string(rank) : name;
        p.countryCode = country;
        p.rank = rank;
        p.score = score;
        return p;
    }
    // A board of `count` players from rank 1, the local player at `ownRank` (0: absent).
    void fillBoard(int count, int ownRank) {
        board->around.clear();
        for (int rank = 1; rank <= count; ++rank)
            board->around.push_back(player(rank == ownRank ? myIdent() : "p" + std::to_string(rank), rank,
                                           10000 - rank * 10, rank % 3 ? "FR" : "jp"));
        board->top = count > 0 ? board->around.front() : LeaderboardPlayer();
        board->mine = ownRank > 0 ? player(myIdent(), ownRank, 10000 - ownRank * 10, "ES", "Me")
                                  : player(myIdent(), 3, 500, "ES", "Me");
    }
    // Logs the manager in and lets the replies arrive.
    void loginNow() {
        manager()->login();
        step();
        step();
    }
    // A refresh chain to its end (or the frames it may take).
    void settle() {
        for (int i = 0; i < 10; ++i)
            step();
    }

    static std::string text(const engine::Node* parent, int tag) {
        const auto* label = parent ? dynamic_cast<const engine::Label*>(parent->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<no label>";
    }
    static bool shown(const engine::Node* parent, int tag) {
        const engine::Node* node = parent ? parent->getChildByTag(tag) : nullptr;
        return node && node->isVisible();
    }

    // The next frame drawn into build/<preset>/captures/online-<name>.png; true when written.
    bool capture(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(SKERRIN_BINARY_DIR) / "captures";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / ("online-" + name + ".png")).string();
        bool written = false;
        engine::captureScreen([&written](bool ok, const std::string&) { written = ok; }, path);
        step();
        return written && std::filesystem::exists(path);
    }

    std::shared_ptr<ScriptedBoard> board;
};

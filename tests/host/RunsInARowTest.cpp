// Runs one after another through the real scene switches (doors, texture loading, the run state
// handed to the shop and back) leave the live Box2D worlds, the cached textures, the running
// scene's nodes and the live engine objects where the first round left them, with no fault
// logged. Each run ends the game's own way: the soldier picks a poker chip, is shot until his
// lives are gone and closes the second-chance offer, and the end-of-run screens (the poker game
// first) close one by one up to the game-over screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "MissingFrames.h"
#include "career/MissionAccomplishedLayer.h"
#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/services/RandomSource.h"
#include "engine/Director.h"
#include "engine/base/Ref.h"
#include "engine/platform/GLView.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "hud/ArmoryLayer.h"
#include "hud/GameOverLayer.h"
#include "menus/MenuLayer.h"
#include "play/CollisionWorld.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "poker/PokerLayer.h"
#include "rewards/Achievement.h"
#include "rewards/DailyRewardAccomplishedLayer.h"
#include "shop/ShopScene.h"
#include "world/guns/Gun.h"

namespace {

size_t countNodes(const engine::Node* node) {
    size_t n = 1;
    for (const engine::Node* child : node->getChildren())
        n += countNodes(child);
    return n;
}

template <typename T> T* childOfType(const engine::Node* parent) {
    for (engine::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child)) return found;
    return nullptr;
}

struct LiveCounts {
    size_t worlds = 0, textures = 0, nodes = 0, refs = 0;
    bool operator==(const LiveCounts& o) const {
        return worlds == o.worlds && textures == o.textures && nodes == o.nodes && refs == o.refs;
    }
};

std::ostream& operator<<(std::ostream& os, const LiveCounts& c) {
    return os << "{worlds " << c.worlds << ", textures " << c.textures << ", nodes " << c.nodes << ", refs "
              << c.refs << "}";
}

// What one round left at each of its stops, and what its run came to.
struct Round {
    LiveCounts atStart, atGameOver, inShop, backFromShop;
    size_t previewNodes = 0; // the menu's equipment preview, whose upgrade marks follow the coins
    float distance = 0.0f;
    int kills = 0;
    std::vector<std::string> log; // the lines logged from its start to its end
};

// The first line where two logs part, with its number; "" when they are the same.
std::string firstDifference(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
    for (size_t i = 0; i < std::max(log.size(), expected.size()); ++i) {
        const std::string a = i < log.size() ? log[i] : "(nothing)";
        const std::string b = i < expected.size() ? expected[i] : "(nothing)";
        if (a != b) return "line " + std::to_string(i) + ": \"" + a + "\" where \"" + b + "\" was";
    }
    return "";
}

// Lines that say something went wrong rather than that art or a peer is missing.
const char* const kFaults[] = {"fault",   "runtime error", "Assertion",
                               "refused", "abandoned",     "SceneManager:"};

class RunsInARowTest : public GameTest {
protected:
    static constexpr int kRounds = 20;
    static constexpr unsigned kSeed = 7;

    void SetUp() override {
        GameTest::SetUp();
        GameManager::getInstance()->setTutorialDone(true); // a player past the tutorial
        // Every medal won already: a medal won in a later round would show its notice (its row
        // and the medal's sheet) at that round's game-over screen and only there.
        for (Achievement* achievement : Achievement::getAchievements())
            achievement->setIsAccomplished(true);
        // Where the splash hands over to the scene manager.
        director()->runWithScene(engine::Scene::create());
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::Scene* running() { return director()->getRunningScene(); }
    static GameScene* playScene() { return dynamic_cast<GameScene*>(running()); }

    static LiveCounts counts() {
        return LiveCounts{CollisionWorld::getLiveWorldCount(),
                          director()->getTextureCache()->getTextureCount(), countNodes(running()),
                          engine::Ref::getLiveCount()};
    }

    // Until the switch under way is over and its doors are gone. The textures load on the
    // engine's loader thread in real time, so this waits for them a millisecond a frame, up to
    // a minute on a loaded machine; the frames meanwhile show only the doors.
    bool finishSwitch() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (SceneManager::getInstance()->isSwitching()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (director()->getTextureCache()->getPendingAsyncCount() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        return true;
    }

    // A person's tap in the middle of the view.
    void tap() {
        const engine::Vec2 middle(512.0f, 384.0f);
        view()->injectTouchBegan(1, middle);
        step();
        view()->injectTouchEnded(1, middle);
        step();
    }

    // From a play scene whose run is about to start (or has started) to its game-over screen:
    // a chip picked; an enemy's pistol shots from just ahead of the soldier, one each time he
    // stops blinking, until his lives are gone; the second-chance offer closed; each end-of-run
    // screen closed with the back key. The game-over screen, or null after a failure.
    GameOverLayer* playRunToGameOver(GameScene* scene) {
        GameState* state = scene->getGameState();
        EXPECT_TRUE(stepUntil([&] { return state->runStarted; }, 600)) << "the crate never burst";
        // A poker chip where he rides, for the poker game at the end.
        GameLayer* layer = scene->getGameLayer();
        Character* soldier = layer ? layer->getFirstCharacter() : nullptr;
        if (GameEntity* chip = GameEntity::create(GameEntityType::PokerChip); chip && soldier) {
            chip->setPosition(soldier->getPosition());
            layer->addEntity(chip);
        }
        EXPECT_TRUE(stepUntil([&] { return state->pokerChipsToPlay > 0; }, 60)) << "the chip was not picked";
        const bool died = stepUntil(
            [&] {
                if (state->isPlayerDead(1)) return true;
                if (!soldier || soldier->isBlinking()) return false;
                for (GameEntity* shot : layer->getGuns())
                    if (static_cast<Gun*>(shot)->isEnemyShot) return false; // one at a time
                const engine::Vec2 at = soldier->getPosition();
                if (Gun* shot = Gun::create(GunType::Pistol, at + engine::Vec2(150.0f, 0.0f), at, true,
                                            GameEntityType::EnemyBoat))
                    layer->addEntity(shot);
                return false;
            },
            3000);
        EXPECT_TRUE(died) << "the soldier outlived every shot, lives " << state->lives[0];
        if (!died) return nullptr;

        ArmoryLayer* armory = nullptr;
        EXPECT_TRUE(stepUntil(
            [&] {
                armory = dynamic_cast<ArmoryLayer*>(scene->getChildByTag(GameScene::kArmoryPlayer1Tag));
                return armory && armory->isMenuEnabled();
            },
            300))
            << "no second-chance offer";
        if (!armory) return nullptr;
        armory->close();

        // The poker screen loads its sheet in the background: the player looks at it until it
        // has come (a moment's wait a frame, as in a switch), so that every round leaves the
        // same textures behind.
        GameOverLayer* gameOver = nullptr;
        bool poker = false;
        EXPECT_TRUE(stepUntil(
            [&] {
                gameOver = childOfType<GameOverLayer>(scene);
                if (gameOver) return true;
                const bool loading = director()->getTextureCache()->getPendingAsyncCount() > 0;
                if (loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                poker = poker || childOfType<PokerLayer>(scene);
                if (!loading &&
                    (childOfType<PokerLayer>(scene) || childOfType<DailyRewardAccomplishedLayer>(scene) ||
                     childOfType<MissionAccomplishedLayer>(scene)))
                    view()->injectKeyReleased(engine::KeyCode::Back);
                return false;
            },
            60000))
            << "the end-of-run screens never reached the game-over screen";
        EXPECT_TRUE(poker) << "the chip's poker game did not come first";
        EXPECT_TRUE(state->gameEnded);
        return gameOver;
    }

    // The game-over screen's shop, and the shop's back: the run state travels to the shop and
    // returns to the new play scene, which shows the game-over screen again (null on a failure).
    GameOverLayer* visitShop(GameOverLayer* gameOver, Round& round) {
        GameState* state = gameOver->getGameState();
        gameOver->didTapShopItem();
        if (!finishSwitch()) return nullptr;
        auto* shop = dynamic_cast<ShopScene*>(running());
        EXPECT_NE(shop, nullptr) << "the shop is not up";
        if (!shop) return nullptr;
        EXPECT_EQ(shop->runState.get(), state) << "the shop holds the run's state";
        round.inShop = counts();

        shop->didTapBackButton();
        if (!finishSwitch()) return nullptr;
        GameScene* back = playScene();
        EXPECT_NE(back, nullptr) << "the play scene is not back";
        if (!back) return nullptr;
        EXPECT_TRUE(back->resumedFromShop);
        EXPECT_EQ(back->getGameState(), state) << "the run's state came back from the shop";
        GameOverLayer* again = childOfType<GameOverLayer>(back);
        EXPECT_NE(again, nullptr) << "no game-over screen after the shop";
        round.backFromShop = counts();
        return again;
    }

    // One round from the switch to a play scene under way: the menu's tap to play (fromMenu) or
    // the run starting by itself, the run to its game-over screen, the shop and back. The
    // game-over screen shown after the shop, or null after a failure.
    GameOverLayer* playRound(bool fromMenu, Round& round) {
        const size_t logStart = logLines().size();
        seedRandom(kSeed);
        // The same balances at every round: the game-over screen's equipment preview marks the
        // weapons they can upgrade.
        GameManager::getInstance()->_money = 0;
        GameManager::getInstance()->_specialCoins = 0;
        if (!finishSwitch()) {
            ADD_FAILURE() << "the switch to the play scene never ended";
            return nullptr;
        }
        GameScene* scene = playScene();
        EXPECT_NE(scene, nullptr) << "no play scene";
        if (!scene) return nullptr;
        EXPECT_EQ(childOfType<MenuLayer>(scene) != nullptr, fromMenu);
        round.atStart = counts();
        if (MenuLayer* menu = childOfType<MenuLayer>(scene)) {
            if (engine::Node* preview = menu->getChildByTag(MenuLayer::kPreviewTag))
                round.previewNodes = countNodes(preview);
        }
        if (fromMenu) tap();

        GameOverLayer* gameOver = playRunToGameOver(scene);
        if (!gameOver) return nullptr;
        round.atGameOver = counts();
        round.distance = scene->getGameState()->distance;
        round.kills = scene->getGameState()->getNumKills();

        gameOver = visitShop(gameOver, round);
        const std::vector<std::string> lines = logLines();
        round.log.assign(lines.begin() + static_cast<std::ptrdiff_t>(logStart), lines.end());
        return gameOver;
    }

    void expectNoFaultLogged() {
        for (const std::string& line : logLines()) {
            for (const char* fault : kFaults)
                EXPECT_EQ(line.find(fault), std::string::npos) << line;
            EXPECT_EQ(hosttest::missingFrameIn(line), "") << "a frame in no sheet";
        }
    }

    // Every round from the second on against the second: the first one meets a fresh profile
    // (no best distance to beat yet, so no record label and its font) and warms the caches.
    static void expectRoundsAlike(const std::vector<Round>& rounds) {
        ASSERT_GE(rounds.size(), 2u);
        const Round& first = rounds[1];
        EXPECT_LE(first.atGameOver.worlds, 1u);
        EXPECT_EQ(first.inShop.worlds, 0u) << "a Box2D world outlived its play layer";
        EXPECT_EQ(first.backFromShop.worlds, 0u);
        for (size_t i = 2; i < rounds.size(); ++i) {
            const Round& r = rounds[i];
            // Once the coins cover a weapon's next level the menu's equipment preview marks it for
            // good: a round is measured against the first one whose preview is alike.
            const Round* baseline = &first;
            for (size_t j = 1; j < i && baseline->previewNodes != r.previewNodes; ++j)
                baseline = &rounds[j];
            if (baseline->previewNodes != r.previewNodes) continue; // r is the first one so
            EXPECT_EQ(r.atStart, baseline->atStart) << "round " << i << " at its start";
            EXPECT_EQ(r.atGameOver, baseline->atGameOver) << "round " << i << " at its game-over screen";
            EXPECT_EQ(r.inShop, baseline->inShop) << "round " << i << " in the shop";
            EXPECT_EQ(r.backFromShop, baseline->backFromShop) << "round " << i << " back from the shop";
            EXPECT_EQ(r.distance, baseline->distance) << "round " << i << " did not replay the run";
            EXPECT_EQ(r.kills, baseline->kills) << "round " << i;
            EXPECT_EQ(firstDifference(r.log, baseline->log), "") << "round " << i << " logged otherwise";
        }
    }
};

TEST_F(RunsInARowTest, TwentyRoundsFromTheMenuThroughTheShopLeaveTheCountsOfTheFirst) {
    ASSERT_TRUE(
        SceneManager::getInstance()->loadAndReplaceNextScene(GameScene::create(false, 1, false, nullptr)));
    std::vector<Round> rounds;
    for (int r = 0; r < kRounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        Round round;
        GameOverLayer* gameOver = playRound(true, round);
        ASSERT_NE(gameOver, nullptr);
        rounds.push_back(round);
        gameOver->didTapHomeItem(); // the next round's menu
    }
    expectRoundsAlike(rounds);
    expectNoFaultLogged();
}

TEST_F(RunsInARowTest, PlayingAgainFromTheGameOverScreenLeavesTheCountsOfTheFirstRound) {
    // The run-mode scene that play again makes starts its run by itself.
    ASSERT_TRUE(
        SceneManager::getInstance()->loadAndReplaceNextScene(GameScene::create(true, 1, false, nullptr)));
    std::vector<Round> rounds;
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        Round round;
        GameOverLayer* gameOver = playRound(false, round);
        ASSERT_NE(gameOver, nullptr);
        rounds.push_back(round);
        gameOver->didTapPlayItem();
    }
    expectRoundsAlike(rounds);
    expectNoFaultLogged();
}

} // namespace

// Processes killed at random instants while they save the profile or import an older save:
// the stored file must always hold one whole save, never a mix, and never lose a save that
// the store acknowledged durable.
#include "common/GameFixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>

#include "common/ChildProcess.h"
#include "core/app/SplashScene.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/SettingsStore.h"

namespace {

// Pointers to members let fillProfile set every counter in one loop and let savedNumber derive its
// expected key count from the size of this list. A counter that the profile saves under a
// "gameManager" key must therefore be listed here, or the key count no longer matches.
int GameManager::*const kCounters[] = {
    &GameManager::_gamesPlayed,
    &GameManager::_gamesPlayedInRange,
    &GameManager::_money,
    &GameManager::_moneySpent,
    &GameManager::_totalMoneyEarned,
    &GameManager::_bestMoneyEarned,
    &GameManager::_specialCoins,
    &GameManager::_specialCoinsSpent,
    &GameManager::_pokerChips,
    &GameManager::_pokerChipsCashedIn,
    &GameManager::_bestDistance,
    &GameManager::_totalDistance,
    &GameManager::_timePlayed,
    &GameManager::_jumps,
    &GameManager::_dives,
    &GameManager::_playerShotHits,
    &GameManager::_playerShotMisses,
    &GameManager::_bestKills,
    &GameManager::_parachutistKills,
    &GameManager::_jetpackKills,
    &GameManager::_helicopterKills,
    &GameManager::_bomberKills,
    &GameManager::_boatKills,
    &GameManager::_mineKills,
    &GameManager::_submarineKills,
    &GameManager::_bestDodges,
    &GameManager::_parachutistDodges,
    &GameManager::_jetpackDodges,
    &GameManager::_helicopterDodges,
    &GameManager::_bomberDodges,
    &GameManager::_boatDodges,
    &GameManager::_mineDodges,
    &GameManager::_submarineDodges,
    &GameManager::_bestLevel,
    &GameManager::_reborns,
    &GameManager::_friendBuoysDestroyed,
    &GameManager::_bestAim,
    &GameManager::_averageAim,
    &GameManager::_pokerGames,
    &GameManager::_pokerHandOnePair,
    &GameManager::_pokerHandTwoPairs,
    &GameManager::_pokerHandThreeOfAKind,
    &GameManager::_pokerHandStraight,
    &GameManager::_pokerHandFlush,
    &GameManager::_pokerHandFullHouse,
    &GameManager::_pokerHandFourOfAKind,
    &GameManager::_pokerHandStraightFlush,
    &GameManager::_pokerHandRoyalFlush,
    &GameManager::_newItems,
    &GameManager::_consumablesPowerUpAdvance,
    &GameManager::_gadget1,
    &GameManager::_gadget2,
    &GameManager::_gadget3,
    &GameManager::_gadget4,
    &GameManager::_avatar,
    &GameManager::_avatarPlayer2,
    &GameManager::_vehicle,
    &GameManager::_vehiclePlayer2,
};
// A flag can only carry the parity of the save number, so it tells save 7 (true) from save 8
// (false) but not from save 9. Neighbouring saves always differ.
bool GameManager::*const kFlags[] = {&GameManager::_isGameCenterRewarded,
                                     &GameManager::_notificationMultiplayer,
                                     &GameManager::_notificationEliteMode};
constexpr int kStages = 3;

// Save number n: every counter and stage count n, every flag the parity of n.
void fillProfile(GameManager& profile, int n) {
    for (auto field : kCounters)
        profile.*field = n;
    for (auto flag : kFlags)
        profile.*flag = n % 2 == 1;
    // The count comes first and the level second, and levels start at 1, so kStages is itself a
    // valid level.
    for (int level = 1; level <= kStages; ++level)
        profile.setLevelPlayedTimes(n, level);
}

// The save number the file holds, or -1 with a failure when it holds a mix or is damaged.
int savedNumber(const engine::ValueMap& file) {
    // Stays -1 when the file has no integer profile key. That case returns -1 without a failure of
    // its own, and the caller's comparison with the last reported number has to judge it.
    int number = -1;
    size_t keys = 0;
    for (const auto& [key, value] : file) {
        if (key.rfind("gameManager", 0) != 0) continue;
        ++keys;
        // Flags are counted as keys here but compared in a second pass, because the iteration may
        // meet a flag before any integer has fixed the number.
        if (value.getType() != engine::Value::Type::Int) continue;
        if (number < 0) number = value.asInt();
        EXPECT_EQ(value.asInt(), number) << key << ": the file mixes two saves";
        // EXPECT_EQ records the failure but does not leave the function, so the mixed file needs
        // its own return.
        if (value.asInt() != number) return -1;
    }
    for (const auto& [key, value] : file) {
        if (key.rfind("gameManager", 0) == 0 && value.getType() == engine::Value::Type::Bool &&
            value.asBool() != (number % 2 == 1)) {
            ADD_FAILURE() << key << ": the file mixes two saves";
            return -1;
        }
    }
    // 58 counters, 3 flags and 3 stage counts make 64 keys. Comparing values alone would accept a
    // truncated profile whose remaining keys agree, and this count rejects it.
    const size_t expected = std::size(kCounters) + std::size(kFlags) + kStages;
    if (number >= 0 && keys != expected) {
        ADD_FAILURE() << keys << " profile keys in the file, not " << expected;
        return -1;
    }
    return number;
}

// Reads the settings file straight from disk, so the checks see what a killed process left there
// and not what a live store holds in memory.
class ProfileKillTest : public GameTest {
protected:
    engine::ValueMap readSettings() {
        // No store instance is left after this, so a caller that goes on must open the store again
        // or restart.
        engine::SettingsStore::destroyInstance();
        engine::ValueMap values;
        std::string error;
        // A missing file reads as an empty string, just as an empty file does. The parse result
        // and the caller's value checks have to tell whether that is acceptable.
        const std::string text = readAll(settingsPath());
        EXPECT_TRUE(engine::PropertyList::parseMap(text.data(), text.size(), values, settingsPath(), &error))
            << "the settings file must parse: " << error;
        return values;
    }
    static std::string readAll(const std::string& path) {
        std::string text;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[8192];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
                text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }
};

// A child saves whole profiles 0, 1, 2, ..., a few ahead of the disk at most, and reports each
// number once the store acknowledged it durable.
TEST_F(ProfileKillTest, KilledSavesLeaveOneWholeSaveAndLoseNoneAcknowledged) {
    // The fixed seed repeats the same targets and delays on every run, though the exact instant of
    // a kill still depends on scheduling.
    std::mt19937 draw(20261227u);
    std::uniform_int_distribution<int> savesBeforeKill(0, 2);
    std::uniform_int_distribution<int> extraMicroseconds(0, 1500);
    int next = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // With next at 10 the target is 10, 11 or 12: the kill follows the report of that save by
        // 0 to 1500 microseconds, while later saves are under way.
        const int target = next + savesBeforeKill(draw);
        GameManager::destroyInstance();
        engine::SettingsStore::open(settingsPath());
        const testsupport::KilledChild child = testsupport::killAfterReport(
            [&](const std::function<void(int)>& report) {
                GameManager& profile = *GameManager::getInstance();
                engine::SettingsStore* store = engine::SettingsStore::getInstance();
                // Atomic, so that the callback may run on another thread than the saving loop. It
                // starts at the last save already on disk, which makes the first save count as one
                // outstanding.
                std::atomic<int> acknowledged{next - 1};
                // The loop has no exit; only the kill ends the child.
                for (int n = next;; ++n) {
                    fillProfile(profile, n);
                    profile.save();
                    store->whenDurable([&acknowledged, report, n] {
                        acknowledged = n;
                        report(n);
                    });
                    // Keeps the child from running far ahead. With 9 acknowledged, save 13 is the
                    // first to make the difference 4 and so forces a flush before save 14 can
                    // begin.
                    if (n - acknowledged > 3) store->flush();
                }
            },
            target, std::chrono::microseconds(extraMicroseconds(draw)));
        // A child that reported nothing must still leave the save of the round before, which is -1
        // in the first round.
        const int reported = child.lastReport.value_or(next - 1);
        ASSERT_TRUE(child.signalled);

        const int saved = savedNumber(readSettings());
        ASSERT_GE(saved, reported) << "an acknowledged save was lost";
        // The callback sets acknowledged before it reports, so a kill between the two leaves
        // acknowledged at reported + 1. The loop starts at most save acknowledged + 4, which gives
        // reported + 5.
        ASSERT_LE(saved, reported + 5) << "a save that never started";
        // Numbering goes on from what the file really holds, including a save that arrived without
        // being reported, so a later fall back to older content shows up as a smaller number.
        next = saved + 1;
    }
    // What the restarted game reads is that save.
    restart();
    EXPECT_EQ(GameManager::getInstance()->_bestAim, next - 1);
    EXPECT_EQ(GameManager::getInstance()->getLevelPlayedTimesForLevel(kStages), next - 1);
    EXPECT_FALSE(logContains("cannot be read"));
}

// Each key shows a different merge with the profile set up below: money adds up (100 + 500), the
// best distance keeps the larger value (1000 over 900), and TutorialDone is expected to become
// true although it is false here.
const char* const kOldSave = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<plist version=\"1.0\"><dict>\n"
                             "<key>gameManagerMoney</key><integer>500</integer>\n"
                             "<key>gameManagerGamesPlayed</key><integer>7</integer>\n"
                             "<key>gameManagerBestDistance</key><integer>900</integer>\n"
                             "<key>AvatarSurferPurchased</key><true/>\n"
                             "<key>TutorialDone</key><false/>\n"
                             "</dict></plist>\n";

// A first launch killed during the import: the next launch finds all of it or none of it,
// and in the second case imports from scratch, so the old balances count exactly once.
TEST_F(ProfileKillTest, KilledImportLeavesAllOrNothingAndTheNextLaunchCompletesIt) {
    GameManager::getInstance()->_money = 100;
    GameManager::getInstance()->_bestDistance = 1000;
    GameManager::getInstance()->save();
    const std::string prefix = tempDir() + "/";
    // writeFile takes a name relative to the temporary directory, so the prefix and its slash are
    // cut from the full path.
    writeFile(SplashScene::getOldSaveDataPath().substr(prefix.size()), kOldSave);
    engine::SettingsStore::destroyInstance();
    // The snapshot of a profile before any import. Every firstLaunch call writes it back, so no
    // round builds on the import of another.
    const std::string before = readAll(settingsPath());

    auto launch = [] {
        auto* splash = SplashScene::create();
        engine::Director::getInstance()->runWithScene(splash);
    };
    auto firstLaunch = [&](int delayMicroseconds) { // -1: let it finish
        // Removes what an earlier round may have left beside the settings file, so the restored
        // snapshot is the only state the launch starts from.
        std::filesystem::remove(settingsPath() + ".bak");
        FILE* f = std::fopen(settingsPath().c_str(), "wb");
        std::fwrite(before.data(), 1, before.size(), f);
        std::fclose(f);
        restart();
        const auto start = std::chrono::steady_clock::now();
        auto launchToItsEnd = [&] {
            launch();
            engine::SettingsStore::getInstance()->flush(); // as the process's own end does
        };
        // The unkilled run also happens in a child, so its measured time includes the same cost of
        // starting a process and the import never touches this process's singletons.
        if (delayMicroseconds < 0) {
            testsupport::runInChild([&] {
                launchToItsEnd();
                return 0;
            });
        } else {
            testsupport::killAfterReport(
                [&](const std::function<void(int)>& report) {
                    // Reporting before any work makes the delay count from the start of the
                    // launch, not from its end.
                    report(0); // started
                    launchToItsEnd();
                },
                0, std::chrono::microseconds(delayMicroseconds));
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
            .count();
    };

    // How long a whole first launch takes, so the kills spread over all of it.
    long duration = 0;
    for (int i = 0; i < 3; ++i)
        duration = std::max<long>(duration, firstLaunch(-1));
    std::mt19937 draw(7u);
    // The range reaches a quarter past the slowest run: a duration of 8000 gives delays up to
    // 10000, so about a fifth of the kills fall after the measured end.
    std::uniform_int_distribution<long> delay(0, duration + duration / 4);
    int imported = 0;
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        firstLaunch(static_cast<int>(delay(draw)));
        const engine::ValueMap file = readSettings();
        // This one key decides which of the two outcomes every other key must match. A second
        // import of the old balance would show as 1100.
        const bool done = engine::valueForKey(file, "OldDataLoaded").asBool();
        EXPECT_EQ(engine::valueForKey(file, "gameManagerMoney").asInt(), done ? 600 : 100);
        EXPECT_EQ(engine::valueForKey(file, "gameManagerGamesPlayed").asInt(), done ? 7 : 0);
        EXPECT_EQ(engine::valueForKey(file, "TutorialDone").asBool(), done);
        EXPECT_EQ(engine::valueForKey(file, "AvatarSurferPurchased").asBool(), done);
        imported += done ? 1 : 0;

        // The next launch completes what the killed one did not.
        restart();
        launch();
        // A second restart makes the checks below read what was stored, not what the launch left
        // in memory.
        restart();
        EXPECT_EQ(GameManager::getInstance()->_money, 600);
        EXPECT_EQ(GameManager::getInstance()->_bestDistance, 1000);
        EXPECT_TRUE(GameManager::getInstance()->isTutorialDone());
        if (HasFailure()) break;
    }
    // Both outcomes must occur at least once, or the rounds would have tested only one side of the
    // import.
    EXPECT_GT(imported, 0) << "no kill came after the import";
    EXPECT_LT(imported, 150) << "no kill came before the import ended";
}

} // namespace

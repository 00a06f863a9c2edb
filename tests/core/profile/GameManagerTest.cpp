/*
 * Checks the player profile kept by GameManager: how it loads from the settings store, what a full
 * save and a currency save each write, and how finished runs, poker games and old saves are folded
 * into its counters. Two tables pair each stored key with a pointer to the profile member, so a
 * loop can fill or compare the listed fields in one go. Tests that prove something was stored
 * save, call restart() and compare afterwards, because only then do the values come from the store
 * and not from memory. The singleton must be fetched again after each restart().
 */
#include "common/GameFixture.h"
#include "common/SettingsWriterGate.h"

#include <climits>
#include <memory>
#include <string>

#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"
#include "engine/platform/SettingsStore.h"
#include "play/GameState.h"

namespace {

using GameManagerTest = GameTest;
using GM = GameManager;

// The stored integer fields of the profile, written out here from the key list so that a
// wrong key or a swapped member in the profile's own table shows.
struct IntegerField {
    // Also printed when an expectation fails, since a loop alone would not tell which field was
    // wrong.
    const char* key;
    // Applied as gm->*f.field, which lets the same loop write a member before a save and read it
    // back after a restart.
    int GM::*field;
};
// Tests number the fields by their position here, so writing and comparing must walk the table in
// the same order. Counting from 1, gamesPlayed gets 1, gamesPlayedInRange 2 and money 3; two
// swapped members would then each show the other's number. A stored integer without a row here is
// skipped by these loops.
const IntegerField kIntegerFields[] = {
    {"gameManagerGamesPlayed", &GM::_gamesPlayed},
    {"gameManagerGamesPlayedInRange", &GM::_gamesPlayedInRange},
    {"gameManagerMoney", &GM::_money},
    {"gameManagerMoneySpent", &GM::_moneySpent},
    {"gameManagerTotalMoneyEarned", &GM::_totalMoneyEarned},
    {"gameManagerBestMoneyEarned", &GM::_bestMoneyEarned},
    {"gameManagerSpecialCoins", &GM::_specialCoins},
    {"gameManagerSpecialCoinsSpent", &GM::_specialCoinsSpent},
    {"gameManagerPokerChips", &GM::_pokerChips},
    {"gameManagerPokerChipsCashedIn", &GM::_pokerChipsCashedIn},
    {"gameManagerBestDistance", &GM::_bestDistance},
    {"gameManagerTotalDistance", &GM::_totalDistance},
    {"gameManagerTimePlayed", &GM::_timePlayed},
    {"gameManagerJumps", &GM::_jumps},
    {"gameManagerDives", &GM::_dives},
    {"gameManagerPlayerShotHits", &GM::_playerShotHits},
    {"gameManagerPlayerShotMisses", &GM::_playerShotMisses},
    {"gameManagerBestKills", &GM::_bestKills},
    {"gameManagerParachutistKills", &GM::_parachutistKills},
    {"gameManagerJetpackKills", &GM::_jetpackKills},
    {"gameManagerHelicopterKills", &GM::_helicopterKills},
    {"gameManagerBomberKills", &GM::_bomberKills},
    {"gameManagerBoatKills", &GM::_boatKills},
    {"gameManagerMineKills", &GM::_mineKills},
    {"gameManagerSubmarineKills", &GM::_submarineKills},
    {"gameManagerBestDodges", &GM::_bestDodges},
    {"gameManagerParachutistDodges", &GM::_parachutistDodges},
    {"gameManagerJetpackDodges", &GM::_jetpackDodges},
    {"gameManagerHelicopterDodges", &GM::_helicopterDodges},
    {"gameManagerBomberDodges", &GM::_bomberDodges},
    {"gameManagerBoatDodges", &GM::_boatDodges},
    {"gameManagerMineDodges", &GM::_mineDodges},
    {"gameManagerSubmarineDodges", &GM::_submarineDodges},
    {"gameManagerBestLevel", &GM::_bestLevel},
    {"gameManagerReborns", &GM::_reborns},
    {"gameManagerFriendBuoysDestroyed", &GM::_friendBuoysDestroyed},
    {"gameManagerBestAim", &GM::_bestAim},
    {"gameManagerAverageAim", &GM::_averageAim},
    {"gameManagerPokerGames", &GM::_pokerGames},
    {"gameManagerPokerHandOnePair", &GM::_pokerHandOnePair},
    {"gameManagerPokerHandTwoPairs", &GM::_pokerHandTwoPairs},
    {"gameManagerPokerHandThreeOfAKind", &GM::_pokerHandThreeOfAKind},
    {"gameManagerPokerHandStraight", &GM::_pokerHandStraight},
    {"gameManagerPokerHandFlush", &GM::_pokerHandFlush},
    {"gameManagerPokerHandFullHouse", &GM::_pokerHandFullHouse},
    {"gameManagerPokerHandFourOfAKind", &GM::_pokerHandFourOfAKind},
    {"gameManagerPokerHandStraightFlush", &GM::_pokerHandStraightFlush},
    {"gameManagerPokerHandRoyalFlush", &GM::_pokerHandRoyalFlush},
    {"gameManagerNewItems", &GM::_newItems},
    {"gameManagerConsumablesPowerUpAdvance", &GM::_consumablesPowerUpAdvance},
    {"gameManagerGadget1", &GM::_gadget1},
    {"gameManagerGadget2", &GM::_gadget2},
    {"gameManagerGadget3", &GM::_gadget3},
    {"gameManagerGadget4", &GM::_gadget4},
    {"gameManagerAvatar", &GM::_avatar},
    {"gameManagerAvatarPlayer2", &GM::_avatarPlayer2},
    {"gameManagerVehicle", &GM::_vehicle},
    {"gameManagerVehiclePlayer2", &GM::_vehiclePlayer2},
};

// A flag has just two values, so numbering by position cannot work here. When all flags are set to
// true, two swapped members go unnoticed; a test that looks for a swap has to set a single one.
struct FlagField {
    const char* key;
    bool GM::*field;
};
// The flags load as false when the store lacks their keys, as the fresh device test expects.
const FlagField kFlagFields[] = {
    {"gameManagerIsGameCenterRewarded", &GM::_isGameCenterRewarded},
    {"gameManagerNotificationMultiplayer", &GM::_notificationMultiplayer},
    {"gameManagerNotificationEliteMode", &GM::_notificationEliteMode},
};

// Looks the store up at each call, so no test holds a reference to it across a restart().
engine::SettingsStore& store() {
    return *engine::SettingsStore::getInstance();
}

// Nothing is written to the store before getInstance(), so the values seen here are the defaults
// for keys that do not exist.
TEST_F(GameManagerTest, FreshDeviceGivesAnEmptyProfile) {
    GM* gm = GM::getInstance();
    for (const auto& f : kIntegerFields)
        EXPECT_EQ(gm->*f.field, 0) << f.key;
    for (const auto& f : kFlagFields)
        EXPECT_FALSE(gm->*f.field) << f.key;
    EXPECT_TRUE(gm->_levelsPlayedTimes.empty());
    EXPECT_FALSE(gm->isTutorialDone());
    // The gadget slots all hold 0 at this point, and a slot of 0 must not count as this gadget
    // being enabled.
    EXPECT_FALSE(gm->isGadgetEnabled(GadgetType::Accelerator));
    EXPECT_FALSE(gm->canShowAds());
    EXPECT_FALSE(gm->canShowSkerrin2Ads());
}

// The store is filled before the test asks for the profile, because the profile takes its fields
// from the store when it is created and not at each read.
TEST_F(GameManagerTest, EveryFieldIsReadFromItsOwnKey) {
    int value = 1;
    for (const auto& f : kIntegerFields)
        store().setInt(f.key, value++);
    // Only the middle one of the three flags is set, so a member tied to a neighbour's key turns
    // up as a wrong true or a wrong false below.
    store().setBool("gameManagerNotificationMultiplayer", true);
    GM* gm = GM::getInstance();
    value = 1;
    for (const auto& f : kIntegerFields)
        EXPECT_EQ(gm->*f.field, value++) << f.key;
    EXPECT_FALSE(gm->_isGameCenterRewarded);
    EXPECT_TRUE(gm->_notificationMultiplayer);
    EXPECT_FALSE(gm->_notificationEliteMode);
}

// Covers both directions at once: a field that is left out of either the save or the load comes
// back as 0 and not as its own number.
TEST_F(GameManagerTest, FullSaveSurvivesARestartExactly) {
    GM* gm = GM::getInstance();
    int value = 11;
    for (const auto& f : kIntegerFields)
        gm->*f.field = value++;
    for (const auto& f : kFlagFields)
        gm->*f.field = true;
    // The count comes first and the stage second: stage 1 was played 9 times, stage 2 4 times and
    // stage 3 once. Both are plain integers, so the compiler does not catch a swap.
    gm->setLevelPlayedTimes(9, 1);
    gm->setLevelPlayedTimes(4, 2);
    gm->setLevelPlayedTimes(1, 3);
    gm->save();

    // Drops the profile in memory. Without this the loops below would compare the fields with the
    // values just assigned to them, whatever the save had done.
    restart();
    gm = GM::getInstance();
    value = 11;
    for (const auto& f : kIntegerFields)
        EXPECT_EQ(gm->*f.field, value++) << f.key;
    for (const auto& f : kFlagFields)
        EXPECT_TRUE(gm->*f.field) << f.key;
    EXPECT_EQ(gm->_levelsPlayedTimes.size(), 3u);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(1), 9);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(2), 4);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(3), 1);
    // Stage 4 lies past the three stored entries; asking for it gives 0 and adds nothing that a
    // caller must handle.
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(4), 0);
}

// The two balances are clamped only in the value that is written. Money of -5 goes to the store as
// 0 while the member stays at -5, so memory and store differ until the profile is loaded again.
TEST_F(GameManagerTest, NegativeBalancesAreStoredAsZeroButKeptInMemory) {
    GM* gm = GM::getInstance();
    gm->_money = -5;
    gm->_specialCoins = -2;
    gm->_moneySpent = -7; // not a balance: stored as it is
    gm->save();
    // The default of 99 tells a stored 0 from a key that was never written, which would also read
    // as 0 with a default of 0.
    EXPECT_EQ(store().getInt("gameManagerMoney", 99), 0);
    EXPECT_EQ(store().getInt("gameManagerSpecialCoins", 99), 0);
    EXPECT_EQ(store().getInt("gameManagerMoneySpent"), -7);
    EXPECT_EQ(gm->_money, -5);

    // The currency save has to apply the same clamp as the full save. The store already holds 0
    // here, so a -1 written as it is would show.
    gm->_money = -1;
    gm->saveJustCoinsAndSpecialCoins();
    EXPECT_EQ(store().getInt("gameManagerMoney", 99), 0);
    EXPECT_EQ(gm->_money, -1);
}

// The currency save writes the two balances and their two spent totals, nothing else. Jumps go to
// the store as 10 with the full save, rise to 25 in memory, and are 10 again after the restart;
// the stage count set in between is lost in the same way.
TEST_F(GameManagerTest, CurrencySaveLeavesTheStatisticsAtTheirLastFullSave) {
    GM* gm = GM::getInstance();
    gm->_jumps = 10;
    gm->save();
    gm->_jumps = 25;
    gm->_money = 300;
    gm->_moneySpent = 40;
    gm->_specialCoins = 6;
    gm->_specialCoinsSpent = 2;
    gm->setLevelPlayedTimes(3, 1);
    gm->saveJustCoinsAndSpecialCoins();

    restart();
    gm = GM::getInstance();
    EXPECT_EQ(gm->_jumps, 10);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(1), 0);
    EXPECT_EQ(gm->_money, 300);
    EXPECT_EQ(gm->_moneySpent, 40);
    EXPECT_EQ(gm->_specialCoins, 6);
    EXPECT_EQ(gm->_specialCoinsSpent, 2);
}

// Stage counts have no stored length: loading starts at stage 1 and ends at the first count of 0.
// With 5, 3, 0, 2 the list gets two entries, and the 2 stored for stage 4 is never taken in.
// Whoever writes these keys must therefore leave no gap.
TEST_F(GameManagerTest, StageCountsLoadUpToTheFirstStageNeverReached) {
    const int stored[] = {5, 3, 0, 2};
    // Stages are numbered from 1 and the array from 0, hence the level - 1.
    for (int level = 1; level <= 4; ++level)
        store().setInt(GM::getLevelPlayedTimeKeyForLevel(level), stored[level - 1]);
    GM* gm = GM::getInstance();
    // The stage number is appended without padding, so 12 gives the ending 12.
    EXPECT_EQ(GM::getLevelPlayedTimeKeyForLevel(12), "gameManagerLevelTimesPlayed12");
    EXPECT_EQ(gm->_levelsPlayedTimes.size(), 2u);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(1), 5);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(2), 3);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(4), 0);
}

// The full save before the leftover is written makes the good file; the restart then has to load
// that one and pass over the temporary beside it.
TEST_F(GameManagerTest, AHalfWrittenSettingsFileNeverCostsTheLastGoodProfile) {
    GM* gm = GM::getInstance();
    gm->_money = 1200;
    gm->_bestDistance = 4321;
    gm->save();
    // A save killed while the next file was being written leaves only a partial temporary.
    writeFile("settings.plist.tmp-4242-7",
              "<?xml version=\"1.0\"?><plist><dict><key>gameManagerMoney</key><integer>9");
    restart();
    gm = GM::getInstance();
    // The partial text carries money 9, so 1200 shows that the leftover was not taken for the
    // settings file.
    EXPECT_EQ(gm->_money, 1200);
    EXPECT_EQ(gm->_bestDistance, 4321);
}

// A save costs the game thread no wait for the disk: it returns with the values in the store
// and the writer still held; what waits for the disk is told on the game thread at a frame's
// start once the save is durable.
TEST_F(GameManagerTest, ASaveReturnsAtOnceAndIsAcknowledgedOnTheGameThreadWhenDurable) {
    GameManager* profile = GameManager::getInstance();
    auto* store = engine::SettingsStore::getInstance();
    // The callback below captures this by reference, so it must live until step() has run the
    // callback; that is why it is declared outside the gate's block.
    bool acknowledged = false;
    {
        // Holds the store's writer until the end of this block. waitForWrites() has to come after
        // the block, since inside it would wait for a writer that cannot move.
        testsupport::SettingsWriterGate gate(store);
        profile->_money = 321;
        profile->save();
        EXPECT_EQ(store->getInt("gameManagerMoney"), 321) << "readers see the save at once";
        // Registered after save(), so that it waits for the write which that save has queued.
        SDCloudUserDefaults::whenSynchronized([&acknowledged] { acknowledged = true; });
        engine::Director::getInstance()->step(kFrameTime); // the fixture's step would wait for the writer
        EXPECT_FALSE(acknowledged);
    }
    // Makes the save durable but runs no callback, which separates the two conditions: the data on
    // disk, and a new frame on the game thread.
    store->waitForWrites();
    EXPECT_FALSE(acknowledged) << "only a frame runs it";
    step();
    EXPECT_TRUE(acknowledged);
    // Reads the settings file itself and not the store, whose answer was already 321 before
    // anything reached the disk.
    EXPECT_EQ(engine::valueForKey(readStoredSettings(), "gameManagerMoney").asInt(), 321);
}

// The tutorial flag is no profile member: the setter writes it to the store without a save(), and
// a change made there behind the profile's back shows in the next call.
TEST_F(GameManagerTest, TutorialFlagIsReadFromTheStoreEveryTime) {
    GM* gm = GM::getInstance();
    gm->setTutorialDone(true);
    EXPECT_TRUE(store().getBool("TutorialDone"));
    EXPECT_TRUE(gm->isTutorialDone());
    store().setBool("TutorialDone", false);
    EXPECT_FALSE(gm->isTutorialDone());
}

// The save() before deleteAll() puts non-zero values into the store. No save follows, so the zeros
// found after the restart must have been written by deleteAll() itself.
TEST_F(GameManagerTest, DeleteAllZeroesEverythingThroughARestart) {
    GM* gm = GM::getInstance();
    for (const auto& f : kIntegerFields)
        gm->*f.field = 5;
    for (const auto& f : kFlagFields)
        gm->*f.field = true;
    gm->setLevelPlayedTimes(2, 1);
    gm->setLevelPlayedTimes(1, 2);
    gm->setTutorialDone(true);
    gm->save();
    gm->deleteAll();

    restart();
    gm = GM::getInstance();
    for (const auto& f : kIntegerFields)
        EXPECT_EQ(gm->*f.field, 0) << f.key;
    for (const auto& f : kFlagFields)
        EXPECT_FALSE(gm->*f.field) << f.key;
    // The default of -1 shows that the key is still there with a stored 0; a removed key would
    // give -1.
    EXPECT_EQ(store().getInt(GM::getLevelPlayedTimeKeyForLevel(1), -1), 0);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(1), 0);
    EXPECT_TRUE(gm->isTutorialDone()) << "the clear action resets the tutorial itself";
}

// A gadget counts as enabled when a slot holds its number. The fourth slot is used because a check
// that looks only at the earlier ones would miss it.
TEST_F(GameManagerTest, GadgetSlotsAndPokerHands) {
    GM* gm = GM::getInstance();
    gm->_gadget4 = static_cast<int>(GadgetType::DoubleMoney);
    EXPECT_TRUE(gm->isGadgetEnabled(GadgetType::DoubleMoney));
    EXPECT_FALSE(gm->isGadgetEnabled(GadgetType::DontShoot));

    // A game without a hand still counts as a game, but must not raise the counter of the lowest
    // hand.
    gm->addPokerGameWithHand(PokerCardHandType::Nothing);
    EXPECT_EQ(gm->_pokerGames, 1);
    EXPECT_EQ(gm->_pokerHandOnePair, 0);
    gm->addPokerGameWithHand(PokerCardHandType::OnePair);
    gm->addPokerGameWithHand(PokerCardHandType::RoyalFlush);
    gm->addPokerGameWithHand(static_cast<PokerCardHandType>(10)); // no such hand: counts the game only
    // Four calls give four games, while only two of them named a hand that has a counter.
    EXPECT_EQ(gm->_pokerGames, 4);
    EXPECT_EQ(gm->_pokerHandOnePair, 1);
    EXPECT_EQ(gm->_pokerHandRoyalFlush, 1);
    EXPECT_EQ(gm->_pokerHandStraightFlush, 0);
}

// Builds a finished run that ended in the given stage. currentLevel is pointed at an entry of the
// run's own levels, so it is valid only while the run lives. If no stage has that number,
// currentLevel stays as GameState set it up.
std::unique_ptr<GameState> runWith(int hits, int misses, float distance, int level) {
    auto run = std::make_unique<GameState>(1);
    run->playerShotHits = hits;
    run->playerShotMisses = misses;
    run->distance = distance;
    for (const auto& stage : run->levels)
        if (stage->number == level) run->currentLevel = stage.get();
    return run;
}

// The profile only reads the run through a plain pointer; the unique_ptr here stays the owner.
// Fractions are cut off, not rounded: 250.9 counts as distance 250 and 61.7 as 61 of play time.
// Aim is the share of hits in percent, 8 of 8 + 2 shots, so 80.
TEST_F(GameManagerTest, FinishedRunsFoldIntoTheStatistics) {
    GM* gm = GM::getInstance();
    auto first = runWith(8, 2, 250.9f, 3);
    first->runTime = 61.7f;
    first->coins = 40;
    first->pokerChips = 2;
    first->jumps = 5;
    first->reborns = 1;
    using E = GameEntityType;
    // Both parachutists go into one counter although their guns and last flags differ, because
    // kills are sorted by entity type alone. The best kills value takes all three together.
    first->kills = {{E::EnemyParachutist, GunType::Pistol, {}, false},
                    {E::EnemyParachutist, GunType::HeavyMachineGun, {}, true},
                    {E::EnemySubmarine, GunType::Pistol, {}, false}};
    first->dodges = {{E::EnemyHelicopter}, {E::EnemyHelicopter}, {E::EnemyMine}};
    gm->_money = 100;
    gm->addGamePlayed(first.get());

    EXPECT_EQ(gm->_gamesPlayed, 1);
    EXPECT_EQ(gm->_gamesPlayedInRange, 1);
    EXPECT_EQ(gm->_timePlayed, 61);
    EXPECT_EQ(gm->_money, 100) << "coins reach the balance when picked up, not here";
    EXPECT_EQ(gm->_totalMoneyEarned, 40);
    EXPECT_EQ(gm->_bestMoneyEarned, 40);
    EXPECT_EQ(gm->_pokerChips, 2);
    EXPECT_EQ(gm->_bestDistance, 250);
    EXPECT_EQ(gm->_totalDistance, 250);
    EXPECT_EQ(gm->_bestAim, 80);
    EXPECT_EQ(gm->_averageAim, 80);
    EXPECT_EQ(gm->_bestKills, 3);
    EXPECT_EQ(gm->_parachutistKills, 2);
    EXPECT_EQ(gm->_submarineKills, 1);
    EXPECT_EQ(gm->_bestDodges, 3);
    EXPECT_EQ(gm->_helicopterDodges, 2);
    EXPECT_EQ(gm->_mineDodges, 1);
    EXPECT_EQ(gm->_bestLevel, 3);
    EXPECT_EQ(gm->_reborns, 1);
    // A run that ended in stage 3 has passed through 1 and 2 as well, so each of the three counts
    // one play and stage 4 none.
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(gm->getLevelPlayedTimesForLevel(level), 1);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(4), 0);

    // No shot fired: aim 0 pulls the average down, the best stays.
    auto second = runWith(0, 0, 100.0f, 1);
    // The second run ends in stage 1, so only that count rises to 2. Its aim of 0 makes the
    // average of two games (80 + 0) / 2 = 40, and its distance gives a total of 250 + 100 = 350.
    gm->addGamePlayed(second.get());
    EXPECT_EQ(gm->_bestAim, 80);
    EXPECT_EQ(gm->_averageAim, 40);
    EXPECT_EQ(gm->_bestDistance, 250);
    EXPECT_EQ(gm->_totalDistance, 350);
    EXPECT_EQ(gm->_bestLevel, 3);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(1), 2);
    EXPECT_EQ(gm->getLevelPlayedTimesForLevel(2), 1);

    // A null run is ignored as a whole: not even the number of games goes up.
    gm->addGamePlayed(nullptr);
    EXPECT_EQ(gm->_gamesPlayed, 2);
}

// INT_MAX - 10 plus 500 does not fit an int, and signed overflow is undefined in C++. The sum has
// to be limited before it is stored, which leaves the counter at INT_MAX.
TEST_F(GameManagerTest, CountersSaturateInsteadOfWrapping) {
    GM* gm = GM::getInstance();
    gm->_totalDistance = INT_MAX - 10;
    auto run = runWith(0, 0, 500.0f, 1);
    gm->addGamePlayed(run.get());
    EXPECT_EQ(gm->_totalDistance, INT_MAX);
}

// Old saves: merged into the profile by each field's rule.
TEST_F(GameManagerTest, OldSaveMergesByEachFieldsRule) {
    // Each value is picked so that its rule shows. Money is added, 100 + 500 = 600; a best value
    // keeps the larger, 1000 over 900; the average is replaced, 75 by 40; a flag becomes true if
    // the old save has it true.
    GM* gm = GM::getInstance();
    gm->_money = 100;
    gm->_bestDistance = 1000;
    gm->_averageAim = 75;
    gm->_jumps = 12;
    gm->_gamesPlayedInRange = 3;
    gm->_avatar = 2;
    gm->_isGameCenterRewarded = false;
    engine::ValueMap old;
    old["gameManagerMoney"] = engine::Value(500);
    old["gameManagerBestDistance"] = engine::Value(900);
    old["gameManagerAverageAim"] = engine::Value(40);
    old["gameManagerGamesPlayedInRange"] = engine::Value(50); // not imported
    old["gameManagerAvatar"] = engine::Value(9);              // not imported
    old["gameManagerIsGameCenterRewarded"] = engine::Value(true);
    old["gameManagerBestKills"] = engine::Value(12.9); // a real: its whole part
    old["gameManagerDives"] = engine::Value("77");     // a text: not a number
    old["gameManagerHelicopterDodges"] = engine::Value(4);
    // Added to the 5 reborns set below, this would overflow, so the merge has to stop at INT_MAX
    // as well.
    old["gameManagerReborns"] = engine::Value(INT_MAX);
    old["TutorialDone"] = engine::Value(false);
    gm->_reborns = 5;
    gm->loadOldData(old);

    EXPECT_EQ(gm->_money, 600);
    EXPECT_EQ(gm->_bestDistance, 1000);
    EXPECT_EQ(gm->_averageAim, 40);
    EXPECT_EQ(gm->_jumps, 12) << "a key the old save lacks leaves the field alone";
    EXPECT_EQ(gm->_gamesPlayedInRange, 3);
    EXPECT_EQ(gm->_avatar, 2);
    EXPECT_TRUE(gm->_isGameCenterRewarded);
    EXPECT_EQ(gm->_bestKills, 12);
    EXPECT_EQ(gm->_dives, 0);
    EXPECT_EQ(gm->_helicopterDodges, 4);
    EXPECT_EQ(gm->_reborns, INT_MAX);
    EXPECT_TRUE(gm->isTutorialDone()) << "the key's presence marks the tutorial done";

    restart(); // the merge ends in a full save
    gm = GM::getInstance();
    EXPECT_EQ(gm->_money, 600);
    EXPECT_EQ(gm->_helicopterDodges, 4);
}

// The average is the one number here that the old save overwrites, so a missing key taken as 0
// would wipe out the 75. The absent tutorial key likewise must not mark the tutorial as done.
TEST_F(GameManagerTest, OldSaveWithoutTheAverageKeepsTheCurrentAverage) {
    GM* gm = GM::getInstance();
    gm->_averageAim = 75;
    engine::ValueMap old;
    old["gameManagerMoney"] = engine::Value(1);
    gm->loadOldData(old);
    EXPECT_EQ(gm->_averageAim, 75);
    EXPECT_FALSE(gm->isTutorialDone());
}

} // namespace

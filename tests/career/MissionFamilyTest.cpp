// The rules all mission families share (the guards, the remaining count, the running totals
// across runs) and the money, distance and stage families, on real run states.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CareerFixture.h"
#include "career/Mission.h"
#include "engine/platform/SettingsStore.h"
#include "kinds/GadgetType.h"
#include "kinds/WeaponType.h"
#include "play/GameState.h"

namespace {

// Drives missions through run states set by hand and checks what each pass leaves in the mission
// object, its text and the settings store. A typical test builds a mission with fresh(), sets
// fields of a GameState, hands both to pass() and compares the outcome. Running totals live both
// in the store, under the mission's auxKey, and in the object's startValue or startFloatValue, so
// a total planted by a test has to be in the store before the mission is built.
class MissionFamilyTest : public FamilyTest {
protected:
    // Reads the store directly instead of the mission's startValue, so a test can tell a persisted
    // total from one the object merely remembers.
    static int storedTotal(const std::string& key) {
        return engine::SettingsStore::getInstance()->getInt(key);
    }
    static float storedFloatTotal(const std::string& key) {
        return engine::SettingsStore::getInstance()->getFloat(key);
    }
};

// Each row holds one mission per guard, with one run that falls short and one that meets the goal.
// For 10000, 40 coins show " (60 left)" in play alone and 150 coins accomplish it in play alone;
// for 10010, without a guard, 400 of 1000 coins show " (600 left)" in all three passes and 1200
// accomplish it in each.
TEST_F(MissionFamilyTest, EachGuardDecidesWhatThePassesShowAndWhichMayAccomplish) {
    struct Case {
        int id;
        const char* guard;
        // The lambdas in this table capture nothing, so they convert to plain function pointers.
        void (*shortOfIt)(GameState&);
        const char* shown[3]; // the count after the base text, in each pass
        void (*meet)(GameState&);
        bool accomplished[3]; // scene load, play, end of run
    };
    const Case cases[] = {
        {10000,
         "during-run",
         [](GameState& run) { run.coins = 40; },
         {"", " (60 left)", ""},
         [](GameState& run) { run.coins = 150; },
         {false, true, false}},
        {10470,
         "start",
         [](GameState& run) { toStage(run, 1); },
         {"", "", ""},
         [](GameState& run) { toStage(run, 2); },
         {false, true, true}},
        {10040,
         "end-of-run",
         [](GameState& run) { run.distance = 4000.0f; },
         {"", "", ""},
         [](GameState& run) { run.distance = 5500.0f; },
         {false, false, true}},
        {10010,
         "none",
         [](GameState& run) { run.coins = 400; },
         {" (600 left)", " (600 left)", " (600 left)"},
         [](GameState& run) { run.coins = 1200; },
         {true, true, true}},
    };
    for (const Case& c : cases) {
        for (Pass which : {Pass::SceneLoad, Pass::Play, Pass::EndOfRun}) {
            // The pass value is the index into shown and accomplished, so both arrays must keep
            // the order scene load, play, end of run.
            const int n = static_cast<int>(which);
            // The flag and the running total outlive a mission object. Both are cleared before
            // each pass so that a result from the previous round cannot decide this one.
            SDCloudUserDefaults::setBoolForKey(false, accomplishedKey(c.id));
            engine::SettingsStore::getInstance()->remove(auxKey(c.id));
            Mission* mission = fresh(c.id);
            GameState shortRun(1);
            c.shortOfIt(shortRun);
            pass(mission, shortRun, which);
            EXPECT_FALSE(mission->isAccomplished()) << c.guard << " guard, pass " << n;
            EXPECT_EQ(mission->getText(), mission->getBaseText() + c.shown[n])
                << c.guard << " guard, pass " << n;

            // A new object keeps the short run from influencing the one that meets the goal. The
            // stored total is not cleared here: the end-of-run pass has already stored 400 for
            // 10010, which changes nothing because 1200 coins exceed the 1000 on their own.
            mission = fresh(c.id);
            GameState metRun(1);
            c.meet(metRun);
            pass(mission, metRun, which);
            EXPECT_EQ(mission->isAccomplished(), c.accomplished[n]) << c.guard << " guard, pass " << n;
        }
    }
}

// The remainder is cut to whole metres before it is judged: 2000 - 1999 leaves 1 and the mission
// stays open, while 2000 - 1999.1 leaves 0.9, which counts as 0. Once accomplished, the text loses
// its count.
TEST_F(MissionFamilyTest, ADistanceIsMetOnceLessThanAMetreRemains) {
    Mission* mission = fresh(10030); // 2000 m
    GameState run(1);
    run.distance = 1999.0f;
    pass(mission, run, Pass::Play);
    EXPECT_FALSE(mission->isAccomplished());
    EXPECT_EQ(mission->left, 1);
    run.distance = 1999.1f;
    pass(mission, run, Pass::Play);
    EXPECT_TRUE(mission->isAccomplished());
    EXPECT_EQ(mission->getText(), "Reach 2000 m");
}

// Follows one total through two runs: 400 stored plus 300 makes 700, and the second run needs 300
// more to reach 1000. The same mission object serves both runs.
TEST_F(MissionFamilyTest, CoinsAccumulateOverRunsAndStopOnceAccomplished) {
    // Has to come before fresh(), since startValue is taken from the store when the mission is
    // built.
    SDCloudUserDefaults::setIntegerForKey(400, auxKey(10010)); // 1000 coins in all
    Mission* mission = fresh(10010);
    EXPECT_EQ(mission->startValue, 400);
    EXPECT_EQ(mission->getText(), "Collect 1000 coins in total (600 left)");

    auto first = std::make_unique<GameState>(1);
    pass(mission, *first, Pass::SceneLoad);
    first->coins = 300;
    pass(mission, *first, Pass::Play);
    EXPECT_EQ(mission->left, 300);
    EXPECT_EQ(storedTotal(mission->auxKey), 400) << "play only shows the total";
    pass(mission, *first, Pass::EndOfRun);
    EXPECT_EQ(storedTotal(mission->auxKey), 700);
    // The end-of-run pass moves startValue along with the store, so the next run counts from 700
    // without the mission being rebuilt.
    EXPECT_EQ(mission->startValue, 700);
    first.reset();

    GameState second(1);
    pass(mission, second, Pass::SceneLoad);
    // 1000 - 700 with no coins collected yet in the new run.
    EXPECT_EQ(mission->left, 300);
    // One coin short: 700 + 299 = 999.
    second.coins = 299;
    pass(mission, second, Pass::Play);
    EXPECT_FALSE(mission->isAccomplished());
    second.coins = 300;
    pass(mission, second, Pass::Play);
    EXPECT_TRUE(mission->isAccomplished());
    // Coins picked up after the goal was met. Storing them would give 1150 instead of 700.
    second.coins = 450;
    pass(mission, second, Pass::EndOfRun);
    EXPECT_EQ(storedTotal(mission->auxKey), 700) << "the run that accomplished it is not stored";
}

// Any pass after the end-of-run one (a second bookkeeping, a frame after the game-over flag) once
// stored the run's amount again.
TEST_F(MissionFamilyTest, ARunIsAddedToTheTotalOnceHoweverOftenItsEndIsChecked) {
    Mission* coins = fresh(10011);                      // 2000 coins in all
    Mission* metres = Mission::getMission(10051, 2, 2); // 20000 m in all
    GameState run(1);
    run.coins = 300;
    run.distance = 1200.5f;
    // The same run state is checked three times at its end, and only the first check may add to
    // the totals. Adding each time would give 900 coins and 3601.5 m.
    for (int i = 0; i < 3; ++i) {
        pass(coins, run, Pass::EndOfRun);
        pass(metres, run, Pass::EndOfRun);
    }
    // Calls the update directly to imitate a late frame on a run whose amount is already in the
    // total.
    run.runStarted = true; // a play-layer frame after gameOver()
    coins->updateWithGameState(&run);
    EXPECT_EQ(storedTotal(coins->auxKey), 300);
    EXPECT_FLOAT_EQ(storedFloatTotal(metres->auxKey), 1200.5f);
    // 2000 - 300. Adding the run's coins on top of the stored total would leave 1400.
    EXPECT_EQ(coins->left, 1700) << "the stored total, not the run counted twice";

    GameState next(1); // a new run state adds its own amount
    next.coins = 200;
    next.distance = 100.0f;
    pass(coins, next, Pass::EndOfRun);
    pass(metres, next, Pass::EndOfRun);
    EXPECT_EQ(storedTotal(coins->auxKey), 500);
    EXPECT_FLOAT_EQ(storedFloatTotal(metres->auxKey), 1300.5f);
}

TEST_F(MissionFamilyTest, ResetRemovesTheTotalFromTheStoreForGood) {
    Mission* mission = fresh(10012);
    GameState run(1);
    run.coins = 800;
    pass(mission, run, Pass::EndOfRun);
    // Stops the test here if nothing was stored, because the checks for removal below would then
    // pass without proving anything.
    ASSERT_EQ(storedTotal(mission->auxKey), 800);
    mission->reset();
    // reset() clears the store entry but not startValue, so the old object must not be used to
    // judge whether the total is gone.
    EXPECT_EQ(mission->startValue, 800) << "the object keeps its value";
    restart();
    // Asked separately because a missing key also reads as 0, so the total alone cannot tell a
    // removed entry from a stored zero.
    EXPECT_FALSE(isStored(auxKey(10012)));
    EXPECT_EQ(storedTotal(auxKey(10012)), 0);
    EXPECT_EQ(fresh(10012)->startValue, 0);
}

// Covers a negative int, a negative float, infinity and NaN. Each must be replaced by 0 when the
// mission is built and leave exactly one log line containing "refused".
TEST_F(MissionFamilyTest, ADamagedStoredTotalCountsAsNothing) {
    struct Case {
        int id;
        // These lambdas capture the store pointer, so a plain function pointer would not accept
        // them.
        std::function<void(const std::string&)> store;
    };
    auto* store = engine::SettingsStore::getInstance();
    const Case cases[] = {
        {10013, [store](const std::string& key) { store->setInt(key, -40); }},
        {10050, [store](const std::string& key) { store->setFloat(key, -3.0f); }},
        {10052,
         [store](const std::string& key) { store->setFloat(key, std::numeric_limits<float>::infinity()); }},
        {10053, [store](const std::string& key) { store->setFloat(key, std::nanf("")); }},
    };
    for (const Case& c : cases) {
        // Empties the log so that the count below belongs to this case alone.
        clearLog();
        c.store(auxKey(c.id));
        const Mission* mission = fresh(c.id);
        EXPECT_EQ(mission->startValue, 0) << c.id;
        // Also catches a NaN that slipped through, since NaN compares unequal to 0.
        EXPECT_EQ(mission->startFloatValue, 0.0f) << c.id;
        EXPECT_EQ(countLogLines("refused"), 1) << c.id;
    }
    // The full 5000 remain; had the stored -40 been used, the text would say 5040.
    const Mission* money = Mission::getMission(10013, 1, 2);
    EXPECT_EQ(money->getText(), "Collect 5000 coins in total (5000 left)");
}

// The steps of a case act on one run in order, so hits, jumps, kills and weapons from an earlier
// step still count in later ones unless a step asks for a new run. Each step names its change, the
// pass, whether the mission is then accomplished and the count left. A case with a single step
// tests one edge by itself.
TEST_F(MissionFamilyTest, MoneyDistanceAndStageFamiliesOnTheirEdges) {
    // Conditions that can be broken restart the count from the break. For 10070 the hit at 1500 m
    // puts 3000 back, the health pack at 2000 m does not, so 3000 - 500 = 2500 remain and 4500 m
    // completes it. For 10060 the jump at 1800 m makes 3799.5 m worth 1999.5, and the half metre
    // left counts as 0. The window of 10040 compares whole metres, so 5000.9 and 6000.5 are inside
    // while 4999.9 and 6001 are outside.
    const EdgeCase cases[] = {
        {10070, // 3000 m without a hit
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"1000 m", [](GameState& r) { r.distance = 1000.0f; }, Pass::Play, false, 2000},
          {"hit at 1500 m", [](GameState& r) { r.distance = 1500.0f, r.lives[0] = 2; }, Pass::Play, false,
           3000},
          {"health pack at 2000 m", [](GameState& r) { r.distance = 2000.0f, r.lives[0] = 3; }, Pass::Play,
           false, 2500},
          {"4500 m", [](GameState& r) { r.distance = 4500.0f; }, Pass::Play, true, 0}}},
        {10040,
         {{"in play inside the window", [](GameState& r) { r.distance = 5500.0f; }, Pass::Play, false, 0}}},
        {10040, {{"ends at 5000 m", [](GameState& r) { r.distance = 5000.9f; }, Pass::EndOfRun, true, 0}}},
        {10040, {{"ends at 6000 m", [](GameState& r) { r.distance = 6000.5f; }, Pass::EndOfRun, true, 0}}},
        {10040, {{"ends at 6001 m", [](GameState& r) { r.distance = 6001.0f; }, Pass::EndOfRun, false, 0}}},
        {10040, {{"ends at 4999 m", [](GameState& r) { r.distance = 4999.9f; }, Pass::EndOfRun, false, 0}}},
        {10800, // 5000 m without sinking a boat
         {{"1000 m", [](GameState& r) { r.distance = 1000.0f; }, Pass::Play, false, 4000},
          {"a boat sunk",
           [](GameState& r) {
               // The kill stays in the run's list, so even 6000 m no longer accomplishes the
               // mission. The count returns to 4000 only in the step that starts a new run.
               Kill boat;
               boat.entityType = GameEntityType::EnemyBoat;
               r.kills.push_back(boat);
           },
           Pass::Play, false, 0},
          {"6000 m", [](GameState& r) { r.distance = 6000.0f; }, Pass::Play, false, 0},
          {"next run, 1000 m", [](GameState& r) { r.distance = 1000.0f; }, Pass::Play, false, 4000, nullptr,
           true}}},
        {10470, // stage 2
         {{"the cave before stage 2", [](GameState& r) { toCaveBefore(r, 2); }, Pass::Play, false, 0},
          {"stage 2", [](GameState& r) { toStage(r, 2); }, Pass::Play, true, 0}}},
        {10700, // stage 3 within 70 s
         {{"69.5 s", [](GameState& r) { r.runTime = 69.5f; }, Pass::Play, false, 1},
          {"70 s in stage 3", [](GameState& r) { r.runTime = 70.0f, toStage(r, 3); }, Pass::Play, false, 0}}},
        {10700,
         {{"stage 3 at 50 s", [](GameState& r) { r.runTime = 50.0f, toStage(r, 3); }, Pass::Play, true, 20}}},
        {10770, // 60 s on a single life
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"three lives", [](GameState& r) { r.runTime = 5.0f; }, Pass::Play, false, 60},
          {"down to one at 10 s", [](GameState& r) { r.runTime = 10.0f, r.lives[0] = 1; }, Pass::Play, false,
           60},
          {"30 s", [](GameState& r) { r.runTime = 30.0f; }, Pass::Play, false, 40},
          {"health pack at 35 s", [](GameState& r) { r.runTime = 35.0f, r.lives[0] = 2; }, Pass::Play, false,
           60},
          {"hit at 40 s", [](GameState& r) { r.runTime = 40.0f, r.lives[0] = 1; }, Pass::Play, false, 60},
          {"70 s", [](GameState& r) { r.runTime = 70.0f; }, Pass::Play, false, 30},
          {"100 s", [](GameState& r) { r.runTime = 100.0f; }, Pass::Play, true, 0}}},
        {10060, // 2000 m without a jump
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"1500 m", [](GameState& r) { r.distance = 1500.0f; }, Pass::Play, false, 500},
          {"a jump at 1800 m", [](GameState& r) { r.distance = 1800.0f, r.jumps = 1; }, Pass::Play, false,
           2000},
          {"3799 m", [](GameState& r) { r.distance = 3799.5f; }, Pass::Play, true, 0}}},
        {10780, // 6000 m with the pistol only
         {{"1000 m", [](GameState& r) { r.distance = 1000.0f; }, Pass::Play, false, 5000},
          {"a rocket launcher", [](GameState& r) { r.loadedWeapons.push_back(WeaponType::RocketLauncher); },
           Pass::Play, false, 0},
          {"7000 m", [](GameState& r) { r.distance = 7000.0f; }, Pass::Play, false, 0}}},
        {10790, // 1000 coins with the magnet
         {{"no magnet", [](GameState& r) { r.coins = 2000; }, Pass::Play, false, 0},
          {"magnet, 400 coins", [](GameState& r) { r.gadgets[0] = GadgetType::Magnet, r.coins = 400; },
           Pass::Play, false, 600}}},
        {10510, // stage 3 with the pistol only
         {{"stage 3 after a rocket launcher",
           [](GameState& r) { r.loadedWeapons.push_back(WeaponType::RocketLauncher), toStage(r, 3); },
           Pass::Play, false, 0}}},
        {10510, {{"stage 4, pistol only", [](GameState& r) { toStage(r, 4); }, Pass::EndOfRun, true, 0}}},
        {10550, // stage 4 unhurt
         {{"stage 4 after a hit",
           [](GameState& r) { r.hits.push_back(GameEntityType::EnemyBoat), toStage(r, 4); }, Pass::Play,
           false, 0}}},
        {10670, // through stage 5 unhurt
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"stage 5 after a hit",
           [](GameState& r) { r.hits.push_back(GameEntityType::EnemyBoat), toStage(r, 5); }, Pass::Play,
           false, 0},
          {"stage 6", [](GameState& r) { toStage(r, 6); }, Pass::Play, true, 0}}},
        {10670,
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"stage 5", [](GameState& r) { toStage(r, 5); }, Pass::Play, false, 0},
          {"hit in stage 5", [](GameState& r) { r.hits.push_back(GameEntityType::EnemyBoat); }, Pass::Play,
           false, 0},
          {"stage 6", [](GameState& r) { toStage(r, 6); }, Pass::Play, false, 0}}},
        {10680, // stage 4 without jumping or diving
         {{"stage 4 after a dive", [](GameState& r) { r.dives = 1, toStage(r, 4); }, Pass::Play, false, 0}}},
        {10530, // accelerate 30 s without a hit
         {{"held 31 s, hit 20 s ago",
           [](GameState& r) { r.timeAccelerating = 31.0f, r.timeWithoutHit = 20.0f; }, Pass::Play, false, 10},
          {"held 29.5 s, 40 s unhurt",
           [](GameState& r) { r.timeAccelerating = 29.5f, r.timeWithoutHit = 40.0f; }, Pass::Play, true, 0}}},
        {10531,
         {{"60 s in all", [](GameState& r) { r.timeAcceleratingTotal = 60.0f; }, Pass::Play, true, 0}}},
    };
    // Timed cases follow the same pattern. For 10770 the single life begins at 10 s, so 30 s
    // leaves 40; the health pack puts 60 back, and the hit at 40 s starts a new stretch that ends
    // at 100 s. For 10530 the shorter of the two times counts: 31 s held but 20 s unhurt leaves
    // 10. For 10670 a hit before stage 5 does no harm, but one during it does.
    for (const EdgeCase& c : cases)
        play(c);
}

// Unlike the coin totals, which show their full count at zero, this family shows no count while
// the total is exactly 0.
TEST_F(MissionFamilyTest, AccumulatedDistanceIsAFloatTotalShownFromTheNextBuild) {
    Mission* mission = fresh(10050); // 10000 m in all
    EXPECT_EQ(mission->getText(), mission->getBaseText()) << "nothing travelled yet";
    GameState run(1);
    pass(mission, run, Pass::SceneLoad);
    EXPECT_EQ(mission->getText(), mission->getBaseText()) << "a total of exactly 0";
    // 10000 - 3500 = 6500, taken from the current run before anything is stored.
    run.distance = 3500.0f;
    pass(mission, run, Pass::Play);
    EXPECT_EQ(mission->getText(), "Travel 10000 m in total (6500 left)");
    pass(mission, run, Pass::EndOfRun);
    EXPECT_FLOAT_EQ(storedFloatTotal(mission->auxKey), 3500.0f);

    // The new object gets both its start value and its count from the store, with no pass run on
    // it.
    const Mission* rebuilt = fresh(10050);
    EXPECT_FLOAT_EQ(rebuilt->startFloatValue, 3500.0f);
    EXPECT_EQ(rebuilt->left, 6500);
}

TEST_F(MissionFamilyTest, TextsCarryTheirArgumentsInOrder) {
    const std::pair<int, const char*> texts[] = {
        {10040, "End a game between 5000 m and 6000 m"},
        {10700, "Reach level 3 in less than 70 seconds"},
        {10780, "Reach 6000 m with only the Pistol"},
        {10790, "Collect 1000 coins in one game with the Magnet"},
        {10511, "Reach level 5 with only the Pistol"},
        {10034, "Reach 20000 m"},
    };
    for (const auto& [id, text] : texts)
        EXPECT_EQ(fresh(id)->getBaseText(), text) << id;
    const Mission* mission = fresh(10040);
    // The window is held as a start and a length, so its upper end is 5000 + 1000 = 6000.
    EXPECT_EQ(mission->intervalStart, 5000);
    EXPECT_EQ(mission->intervalLength, 1000);
    EXPECT_EQ(fresh(10471)->intTarget, 10);
    EXPECT_FLOAT_EQ(fresh(10053)->floatTarget, 90000.0f);
    EXPECT_EQ(fresh(10800)->iconKind, 14);
    // A mission outside the family tables has no text, no icon and no check.
    const Mission* none = fresh(10175);
    // An object is still returned for such an id, so callers can read its empty text and icon, but
    // must test condition before calling it.
    EXPECT_EQ(none->getText(), "");
    EXPECT_EQ(none->getIcon(), "");
    EXPECT_FALSE(none->condition);
}

} // namespace

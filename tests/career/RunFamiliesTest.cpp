// The combat, movement, equipment and elite-mode families on their edges, step by step on real
// run states, and the checks that meet a scene without its avatar, weapon or character.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CareerFixture.h"
#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "kinds/GadgetType.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "kinds/VehicleType.h"
#include "kinds/WeaponType.h"
#include "play/GameState.h"

namespace {

using Kind = GameEntityType;

// Adds the kills as separate entries at the end of the run's list, as the families count entries
// by entity type and gun. Other fields keep their defaults, so a check that looks at more than
// these two needs its own Kill.
void kill(GameState& run, Kind kind, GunType gun, int times = 1) {
    for (int i = 0; i < times; ++i) {
        Kill k;
        k.entityType = kind;
        k.gunType = gun;
        run.kills.push_back(k);
    }
}

// Adds one enemy that got away. Kills and escapes are separate lists, so an escape does not count
// as a kill.
void dodge(GameState& run, Kind kind) {
    Dodge d;
    d.entityType = kind;
    run.dodges.push_back(d);
}

class RunFamiliesTest : public FamilyTest {
protected:
    // Each case starts from the starting kit: the first avatar, no weapon upgraded.
    static void playFromTheStartingKit(const EdgeCase& c) {
        // The avatar and the weapon levels live in shared objects, not in the run, so a change
        // made by one case would reach the next. The rocket launcher left at level 4 by a 10493
        // case, for instance, would make "nothing upgraded" of 10450 fail.
        GameManager::getInstance()->_avatar = 0;
        for (WeaponConfig* weapon : WeaponConfig::getWeapons())
            weapon->level = 0;
        play(c);
    }
};

// Stage missions count inside their stage only. For 10580, 10 kills in stage 3 leave 50, 20 in
// stage 4 leave 30, and the cave after it puts the count back to 50. For 10380, a stage without an
// escape completes at its end, but only in a run that has a kill. For 10600, the run's total is
// compared with the last one seen: 4, 8 and 14 are blasts of 4, 4 and 6, and the last completes
// it.
TEST_F(RunFamiliesTest, CombatFamiliesOnTheirEdges) {
    // A step gives its name, the change to the run, the pass that follows, whether the mission is
    // then accomplished, and the count left. An expected text may follow, and a closing true
    // starts a new run first. A count of 0 with false means that nothing is being counted yet, not
    // that the goal is met. For 10730, the count left follows the current streak while success
    // follows the best one, so a miss after a streak of 10 still completes with 10 left.
    const EdgeCase cases[] = {
        {10171, // 60 kills with the heavy machine gun
         {{"30 bullets, 29 grape shots and a pistol kill",
           [](GameState& r) {
               // Both kinds of shot belong to the heavy machine gun: 30 + 29 = 59 of 60, so 1 is
               // left. The pistol kill does not count.
               kill(r, Kind::EnemyBoat, GunType::HeavyMachineGun, 30);
               kill(r, Kind::EnemyBoat, GunType::HeavyMachineGunGrapeShot, 29);
               kill(r, Kind::EnemyBoat, GunType::Pistol);
           },
           Pass::Play, false, 1, "Kill 60 enemies with the Heavy machine gun in one game (1 left)"},
          {"one grape shot more",
           [](GameState& r) { kill(r, Kind::EnemyHelicopter, GunType::HeavyMachineGunGrapeShot); }, Pass::Play,
           true, 0}}},
        {10170, // 30 kills with the pistol
         {{"29 pistol kills and 5 others",
           [](GameState& r) {
               // Only the 29 pistol kills count, so 1 of 30 is left. A mine destroyed with no gun
               // at all adds nothing either.
               kill(r, Kind::EnemyBoat, GunType::Pistol, 29);
               kill(r, Kind::EnemyBoat, GunType::HeavyMachineGun, 5);
               kill(r, Kind::EnemyMine, GunType::None);
           },
           Pass::Play, false, 1},
          {"one more", [](GameState& r) { kill(r, Kind::EnemyBoat, GunType::Pistol); }, Pass::Play, true, 0}}},
        {10230, // 5 mines
         {{"4 mines and a boat",
           [](GameState& r) {
               // Here the target decides and not the gun: 4 mines of 5 leave 1, and the boat is
               // ignored.
               kill(r, Kind::EnemyMine, GunType::Pistol, 4);
               kill(r, Kind::EnemyBoat, GunType::Pistol);
           },
           Pass::Play, false, 1, "Destroy 5 mines in one game (1 left)"}}},
        {10380, // a stage without an escape
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"a kill in stage 1", [](GameState& r) { toStage(r, 1), kill(r, Kind::EnemyBoat, GunType::Pistol); },
           Pass::Play, false, 0},
          {"an escape in it", [](GameState& r) { dodge(r, Kind::EnemyBoat); }, Pass::Play, false, 0},
          {"the cave after it", [](GameState& r) { toCaveBefore(r, 2); }, Pass::Play, false, 0},
          {"stage 2 without an escape", [](GameState& r) { toStage(r, 2); }, Pass::Play, false, 0},
          {"its end", [](GameState& r) { toCaveBefore(r, 3); }, Pass::Play, true, 0}}},
        {10380,
         {{"a run without a kill: stage 1", [](GameState& r) { toStage(r, 1); }, Pass::Play, false, 0, nullptr,
           true},
          {"its end", [](GameState& r) { toCaveBefore(r, 2); }, Pass::Play, false, 0},
          {"stage 2", [](GameState& r) { toStage(r, 2); }, Pass::Play, false, 0},
          {"its end", [](GameState& r) { toCaveBefore(r, 3); }, Pass::Play, false, 0}}},
        {10580, // 50 kills in stage 4
         {{"10 kills in stage 3",
           [](GameState& r) { toStage(r, 3), kill(r, Kind::EnemyBoat, GunType::Pistol, 10); }, Pass::Play,
           false, 50},
          {"stage 4 begins", [](GameState& r) { toStage(r, 4); }, Pass::Play, false, 50},
          {"20 kills in it", [](GameState& r) { kill(r, Kind::EnemyBoat, GunType::Pistol, 20); }, Pass::Play,
           false, 30},
          {"the cave after it", [](GameState& r) { toCaveBefore(r, 5); }, Pass::Play, false, 50},
          {"stage 5", [](GameState& r) { toStage(r, 5); }, Pass::Play, false, 50}}},
        {10580,
         {{"stage 4", [](GameState& r) { toStage(r, 4), kill(r, Kind::EnemyBoat, GunType::Pistol, 7); },
           Pass::Play, false, 50},
          {"50 kills in it", [](GameState& r) { kill(r, Kind::EnemyBoat, GunType::Pistol, 50); }, Pass::Play,
           true, 0}}},
        {10600, // one reborn's blast removes 6
         {{"a blast of 4", [](GameState& r) { r.enemiesKilledByReborn = 4; }, Pass::Play, false, 0},
          {"another of 4", [](GameState& r) { r.enemiesKilledByReborn = 8; }, Pass::Play, false, 0},
          {"one of 6", [](GameState& r) { r.enemiesKilledByReborn = 14; }, Pass::Play, true, 0}}},
        {10600,
         {{"a blast of 5 in a run", [](GameState& r) { r.enemiesKilledByReborn = 5; }, Pass::Play, false, 0},
          {"the next run: a blast of 6", [](GameState& r) { r.enemiesKilledByReborn = 6; }, Pass::Play, true, 0,
           nullptr, true}}},
        {10730, // 10 kills in a row
         {{"a streak of 4", [](GameState& r) { r.killStreak = r.maxKillStreak = 4; }, Pass::Play, false, 6},
          {"a miss", [](GameState& r) { r.killStreak = 0; }, Pass::Play, false, 10},
          {"a streak of 10", [](GameState& r) { r.killStreak = r.maxKillStreak = 10; }, Pass::Play, true, 0}}},
        {10730,
         {{"a miss after a streak of 10", [](GameState& r) { r.killStreak = 0, r.maxKillStreak = 10; },
           Pass::Play, true, 10, "Kill 10 enemies in a row without missing a shot"}}},
        {10750, // every weapon of the avatar (Mambo's four) has killed
         {{"start", kNothing, Pass::Play, false, 4},
          {"three of them and the pistol",
           [](GameState& r) {
               // Kills name the shot and not the weapon, so each shot has to be traced back to one
               // of the avatar's four weapons. Three different ones leave 4 - 3 = 1.
               kill(r, Kind::EnemyBoat, GunType::HeavyMachineGunGrapeShot);
               kill(r, Kind::EnemyBoat, GunType::Rocket);
               kill(r, Kind::EnemyBoat, GunType::SpreadGunCartridge);
               // The pistol is not among the avatar's four weapons, so its kill leaves the count
               // at 1.
               kill(r, Kind::EnemyBoat, GunType::Pistol);
           },
           Pass::Play, false, 1},
          {"the flame shot", [](GameState& r) { kill(r, Kind::EnemyBoat, GunType::FlameShot); }, Pass::Play,
           true, 0}}},
        {10300, // a combo of 10, in any pass
         {{"9 in the scene-load pass", [](GameState& r) { r.maxCombo = 9; }, Pass::SceneLoad, false, 0},
          {"10 in the end-of-run pass", [](GameState& r) { r.maxCombo = 10; }, Pass::EndOfRun, true, 0}}},
        {10420, // stage 2 without a kill
         {{"a kill in stage 1", [](GameState& r) { toStage(r, 1), kill(r, Kind::EnemyBoat, GunType::Pistol); },
           Pass::Play, false, 0},
          {"stage 2", [](GameState& r) { toStage(r, 2); }, Pass::Play, false, 0},
          {"the next run, stage 2", [](GameState& r) { toStage(r, 2); }, Pass::Play, true, 0, nullptr, true}}},
        {10250, // let 20 enemies go
         {{"19 of them", [](GameState& r) {
               // 19 escapes of 20 leave 1. The end-of-run pass then takes the "left" phrase off
               // the text but keeps the count, so the mission stays open with its plain text.
               for (int i = 0; i < 19; ++i)
                   dodge(r, Kind::EnemyParachutist);
           },
           Pass::Play, false, 1},
          {"the end of the run", kNothing, Pass::EndOfRun, false, 1, "Let 20 enemies get away in one game"}}},
    };
    for (const EdgeCase& c : cases)
        playFromTheStartingKit(c);
}

// 10690 measures jumps from the total at the cave's entrance. Entering with 2, a total of 8 means
// 6 jumps and 1 left. The next cave starts from 8, so 9 leaves 6, and 15 means 7 jumps, which
// completes it. Between caves the count stays but the text turns plain, because jumps made there
// do not count.
TEST_F(RunFamiliesTest, MovementFamiliesOnTheirEdges) {
    // For 10560, the stage at the time of the check decides. A second reborn seen in the cave
    // after stage 1 changes nothing, yet the same total of 2 completes the mission once stage 1 is
    // current. The passes differ as well: 10270 completes in the end-of-run pass and 10111 in the
    // scene-load pass, while the sixth fish of 10280 is not counted when it first shows up at the
    // end of the run.
    const EdgeCase cases[] = {
        {10330, // 3 mines dived under
         {{"two", [](GameState& r) { r.minesPassedBeneath = 2; }, Pass::Play, false, 1}}},
        {10100, // a mine let go, even in the entry stretch
         {{"a boat got away", [](GameState& r) { dodge(r, Kind::EnemyBoat); }, Pass::Play, false, 0},
          {"a mine in the entry stretch", [](GameState& r) { dodge(r, Kind::EnemyMine); }, Pass::Play, true,
           0}}},
        {10690, // 7 jumps in one cave
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"2 jumps in stage 1", [](GameState& r) { toStage(r, 1), r.jumps = 2; }, Pass::Play, false, 0,
           "Jump 7 times in a single cave"},
          {"the cave after it", [](GameState& r) { toCaveBefore(r, 2); }, Pass::Play, false, 7,
           "Jump 7 times in a single cave (7 left)"},
          {"6 jumps in it", [](GameState& r) { r.jumps = 8; }, Pass::Play, false, 1},
          {"stage 2", [](GameState& r) { toStage(r, 2); }, Pass::Play, false, 1,
           "Jump 7 times in a single cave"},
          {"the next cave", [](GameState& r) { toCaveBefore(r, 3); }, Pass::Play, false, 7},
          {"1 jump in it", [](GameState& r) { r.jumps = 9; }, Pass::Play, false, 6},
          {"6 more", [](GameState& r) { r.jumps = 15; }, Pass::Play, true, 0}}},
        {10560, // 2 reborns while in stage 1
         {{"two reborns in stage 2", [](GameState& r) { toStage(r, 2), r.reborns = 2; }, Pass::Play, false,
           0},
          {"one in stage 1 of the next run", [](GameState& r) { toStage(r, 1), r.reborns = 1; }, Pass::Play,
           false, 1, nullptr, true},
          {"the cave after it, a second", [](GameState& r) { toCaveBefore(r, 2), r.reborns = 2; }, Pass::Play,
           false, 1},
          {"back in stage 1's count", [](GameState& r) { toStage(r, 1); }, Pass::Play, true, 0}}},
        {10270, // a second chance, in any pass
         {{"taken", [](GameState& r) { r.reborns = 1; }, Pass::EndOfRun, true, 0}}},
        {10111, {{"a boat touched", [](GameState& r) { r.boatTouched = true; }, Pass::SceneLoad, true, 0}}},
        {10280, // 6 fish
         {{"5", [](GameState& r) { r.fishCaught = 5; }, Pass::Play, false, 1},
          {"the end of the run", [](GameState& r) { r.fishCaught = 6; }, Pass::EndOfRun, false, 1}}},
    };
    for (const EdgeCase& c : cases)
        playFromTheStartingKit(c);
}

// Most of these goals depend on what the player owns, wears or has upgraded, so the steps change
// the shared catalogue objects and the profile more often than the run state.
TEST_F(RunFamiliesTest, EquipmentFamiliesOnTheirEdges) {
    // 10493 needs three things together: the rocket launcher at level 4, loaded in the run, and a
    // pass during play. The first case adds them one at a time and completes only with the last.
    // For 10391, an avatar worn by player 2 does not count. For 10482, a gadget of another family
    // does not count.
    const EdgeCase cases[] = {
        {10501, // ride the surf
         {{"equipped, the scene-load pass",
           [](GameState&) { VehicleConfig::getVehicle(VehicleType::Surf)->setIsEquipped(true); },
           Pass::SceneLoad, false, 0},
          {"the first frame of the run", kNothing, Pass::Play, true, 0}}},
        {10391, // wear avatar 1
         {{"player 2 wears it", [](GameState&) { GameManager::getInstance()->_avatarPlayer2 = 1; },
           Pass::Play, false, 0},
          {"player 1 wears it", [](GameState&) { GameManager::getInstance()->_avatar = 1; }, Pass::Play, true,
           0}}},
        {10482, // a more-ammunition gadget
         {{"more power 2 fitted",
           [](GameState&) { GadgetConfig::getGadget(GadgetType::MorePower2)->setIsEquipped(true); },
           Pass::Play, false, 0},
          {"more ammunition 2 fitted",
           [](GameState&) { GadgetConfig::getGadget(GadgetType::MoreAmmo2)->setIsEquipped(true); },
           Pass::Play, true, 0}}},
        {10493, // the rocket launcher at level 4, loaded
         {{"at level 4, the pistol loaded",
           [](GameState&) { WeaponConfig::getWeapon(WeaponType::RocketLauncher)->level = 4; }, Pass::Play,
           false, 0},
          {"loaded before the run starts",
           [](GameState& r) { r.weapons[0] = WeaponConfig::getWeapon(WeaponType::RocketLauncher); },
           Pass::SceneLoad, false, 0},
          {"loaded during the run", kNothing, Pass::Play, true, 0}}},
        {10493,
         {{"at level 3, loaded",
           [](GameState& r) {
               // One level short of the 4 that is asked for. The weapon is loaded and the pass is
               // the right one, so the level alone keeps the mission open.
               WeaponConfig::getWeapon(WeaponType::RocketLauncher)->level = 3;
               r.weapons[0] = WeaponConfig::getWeapon(WeaponType::RocketLauncher);
           },
           Pass::Play, false, 0}}},
        {10450, // any weapon upgraded
         {{"nothing upgraded", kNothing, Pass::Play, false, 0},
          {"the pistol at level 1",
           [](GameState&) { WeaponConfig::getWeapon(WeaponType::Pistol)->level = 1; }, Pass::Play, true, 0}}},
        {10450,
         {{"a weapon of the avatar at level 1",
           [](GameState&) { WeaponConfig::getWeapon(WeaponType::SpreadGun)->level = 1; }, Pass::Play, true,
           0}}},
        {10570, // every weapon of the avatar at level 5
         {{"three of four",
           [](GameState& r) {
               // Raises all the avatar's weapons first and then lowers one, so exactly one of the
               // four is missing. The next step lifts that one, which shows that the check asks
               // for all of them and not for most.
               for (WeaponConfig* weapon : r.getAvatar(1)->weapons)
                   weapon->level = WeaponConfig::kMaxLevel;
               r.getAvatar(1)->weapons[2]->level = 4;
           },
           Pass::Play, false, 0},
          {"all four", [](GameState& r) { r.getAvatar(1)->weapons[2]->level = WeaponConfig::kMaxLevel; },
           Pass::Play, true, 0}}},
        {10410, // a first game
         {{"the scene-load pass", kNothing, Pass::SceneLoad, false, 0, "Play 1 game"},
          {"through the run", kNothing, Pass::Play, false, 0, "Play 1 game"},
          {"the end-of-run pass", [](GameState&) { GameManager::getInstance()->_gamesPlayed = 1; },
           Pass::EndOfRun, true, 0}}},
    };
    for (const EdgeCase& c : cases)
        playFromTheStartingKit(c);
}

TEST_F(RunFamiliesTest, APlayerWhoHasPlayedAGameAlreadyHasHisFirstGameAtTheFirstCheck) {
    // Set before the mission is made, so its very first text is already worked out for a player
    // with games behind him.
    GameManager::getInstance()->_gamesPlayed = 3;
    Mission* mission = fresh(10410);
    EXPECT_EQ(mission->getText(), "Play 1 game") << "nothing left";
    GameState run(1);
    // The scene-load pass is enough here. In the 10410 case of the table above, the same pass
    // leaves the mission open because no game has been played yet.
    pass(mission, run, Pass::SceneLoad);
    EXPECT_TRUE(mission->isAccomplished());
}

// The closing true of each case asks for a run in elite mode. 10630 shows the edge of a stage: the
// cave before stage 5 is not stage 5 yet, but the first frame of the stage completes it, and so
// does an end-of-run pass made in it.
TEST_F(RunFamiliesTest, EliteModeFamiliesOnTheirEdges) {
    // 10640 stops counting when stage 2 begins: 50 coins leave 70, and a total of 150 in stage 2
    // comes too late to matter. 10810 measures from the last hit: 1000 m leave 3000, the hit at
    // 1500 m puts the count back to 4000, and 5500 - 1500 = 4000 completes it.
    const EdgeCase cases[] = {
        {10640, // 120 coins before stage 2
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"the first frame", kNothing, Pass::Play, false, 120,
           "Collect 120 coins before level 2 in Elite mode (120 left)"},
          {"50 coins in stage 1", [](GameState& r) { toStage(r, 1), r.coins = 50; }, Pass::Play, false, 70},
          {"100 more in stage 2", [](GameState& r) { toStage(r, 2), r.coins = 150; }, Pass::Play, false, 70,
           "Collect 120 coins before level 2 in Elite mode (70 left)"}},
         true},
        {10630, // stage 5
         {{"the cave before it", [](GameState& r) { toCaveBefore(r, 5); }, Pass::Play, false, 0},
          {"its first frame", [](GameState& r) { toStage(r, 5); }, Pass::Play, true, 0}},
         true},
        {10630,
         {{"stage 5 at the end of the run", [](GameState& r) { toStage(r, 5); }, Pass::EndOfRun, true, 0}},
         true},
        {10810, // 4000 m in a row without a hit
         {{"start", kNothing, Pass::SceneLoad, false, 0},
          {"1000 m", [](GameState& r) { r.distance = 1000.0f; }, Pass::Play, false, 3000},
          {"a hit at 1500 m", [](GameState& r) { r.distance = 1500.0f, r.lives[0] = 2; }, Pass::Play, false,
           4000},
          {"5500 m", [](GameState& r) { r.distance = 5500.0f; }, Pass::Play, true, 0}},
         true},
        {10860, // 40 kills with the heavy machine gun
         {{"20 of each of its shots",
           [](GameState& r) {
               // Neither kind of shot reaches 40 alone. The mission completes because 20 bullets
               // and 20 grape shots are added together.
               kill(r, Kind::EnemyBoat, GunType::HeavyMachineGun, 20);
               kill(r, Kind::EnemyBoat, GunType::HeavyMachineGunGrapeShot, 20);
           },
           Pass::Play, true, 0}},
         true},
        {10880, // stage 4 unhurt
         {{"stage 4", [](GameState& r) { toStage(r, 4); }, Pass::Play, true, 0}},
         true},
    };
    for (const EdgeCase& c : cases)
        playFromTheStartingKit(c);
}

// Outside elite mode every elite row stays open with its plain text, whatever the run does.
TEST_F(RunFamiliesTest, EveryEliteRowStaysPlainOutsideEliteMode) {
    const int ids[] = {10630, 10631, 10632, 10640, 10650, 10651, 10660, 10661,
                       10810, 10820, 10830, 10840, 10850, 10860, 10870, 10880};
    for (int id : ids) {
        Mission* mission = fresh(id);
        // The checks below compare the text with the base text, and two empty strings would pass
        // without showing anything.
        ASSERT_FALSE(mission->getBaseText().empty()) << id;
        GameState run(1);
        pass(mission, run, Pass::SceneLoad);
        // The stage each row asks for (10640: before stage 2).
        toStage(run, id == 10630 ? 5 : id == 10631 ? 7 : id == 10640 ? 1 : 8);
        // These totals, with the stage and the kills, meet the goal of each id in the list. Only
        // the mode is missing, so a row that completes early has ignored it.
        run.coins = 1000;
        run.distance = 9000.0f;
        run.maxCombo = 50;
        run.fishCaught = 50;
        run.enemyShotMisses = 200;
        // One kill that fits several goals at once: a helicopter, the heavy machine gun and bullet
        // time.
        Kill k;
        k.entityType = Kind::EnemyHelicopter;
        k.gunType = GunType::HeavyMachineGun;
        k.inBulletTime = true;
        // Replaces the list with 250 copies, enough for the kill goals among these rows.
        run.kills.assign(250, k);
        for (Pass which : {Pass::Play, Pass::EndOfRun}) {
            pass(mission, run, which);
            EXPECT_FALSE(mission->isAccomplished()) << id;
            EXPECT_EQ(mission->getText(), mission->getBaseText()) << id;
        }
        // Nothing but the mode changes here. That the next pass completes the mission proves that
        // the run met the goal all along, so the earlier passes stayed open for the right reason.
        // A new elite row with a goal this run does not reach would fail here and need its value
        // added above.
        run.enableCrazyMode();
        pass(mission, run, Pass::Play);
        EXPECT_TRUE(mission->isAccomplished()) << id << " in elite mode";
    }
}

// A scene being built or left has no avatar or loaded weapon, and a run state may be checked
// without a running play scene: the checks that need them wait, without a log line.
TEST_F(RunFamiliesTest, ChecksWithoutTheirAvatarWeaponOrCharacterWait) {
    // The missions here look at the loaded weapon, the avatar or the avatar's weapons, so each has
    // to cope with a missing one.
    for (int id : {10490, 10494, 10570, 10750}) {
        Mission* mission = fresh(id);
        GameState run(1);
        // Index 0 is the first player's place in both arrays. Emptying both lets one run state
        // serve all four ids, whichever of the two a check needs.
        run.avatars[0] = nullptr;
        run.weapons[0] = nullptr;
        // Cleared after the mission and the run are made, so any line found afterwards comes from
        // the check itself.
        clearLog();
        pass(mission, run, Pass::Play);
        EXPECT_FALSE(mission->isAccomplished()) << id;
        // A waiting check leaves the text alone too: no "left" phrase appears while there is
        // nothing to count from.
        EXPECT_EQ(mission->getText(), mission->getBaseText()) << id;
        EXPECT_TRUE(logLines().empty()) << id;
    }

    // 10620 without a play scene: new kills count as not flying, and are seen.
    Mission* flying = fresh(10620);
    GameState run(1);
    // Ten kills that would leave 40 if they counted. With no character to ask whether it is
    // flying, the count has to stay at 50.
    kill(run, Kind::EnemyBoat, GunType::Pistol, 10);
    pass(flying, run, Pass::Play);
    EXPECT_EQ(flying->left, 50);
    // Unlike the four missions above, this one does show its count, because its check runs and
    // finds no flying kill instead of waiting.
    EXPECT_EQ(flying->getText(), "Kill 50 enemies while flying with the Dragon (50 left)");
}

} // namespace

// The families of fighting: kills in a run or over runs, with a weapon, of a kind, in bullet
// time, in one stage, while flying, with every weapon carried; single events and streaks (a
// combo, a blast, a laser shot, kills in one shot or in a row); and restraint (letting enemies
// go, a stage without an escape, stage 2 without a kill).
#include <array>

#include "career/Mission.h"
#include "career/MissionFamily.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "kinds/GadgetType.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "kinds/VehicleType.h"
#include "kinds/WeaponType.h"
#include "play/GameLayer.h"
#include "play/GameState.h"
#include "player/Character.h"

namespace {

using namespace mission_rules;
using Arg = MissionTextArg;
using Field = MissionTargetField;
using Guard = MissionGuard;

constexpr int kGun(GunType type) {
    return static_cast<int>(type);
}
constexpr int kKind(GameEntityType type) {
    return static_cast<int>(type);
}

// The projectile types each weapon kills with, indexed by WeaponType.
constexpr std::array<std::array<GunType, 2>, 13> kWeaponGuns = {{
    {GunType::None, GunType::None},
    {GunType::Pistol, GunType::None},
    {GunType::HeavyMachineGun, GunType::HeavyMachineGunGrapeShot},
    {GunType::Rocket, GunType::None},
    {GunType::FlameShot, GunType::FlameShotGrapeShot},
    {GunType::SpreadGun, GunType::SpreadGunCartridge},
    {GunType::Laser, GunType::None},
    {GunType::Cluster, GunType::ClusterGrapeShot},
    {GunType::HomingMissile, GunType::None},
    {GunType::Plasma, GunType::None},
    {GunType::Cannon, GunType::CannonBall},
    {GunType::Football, GunType::FootballBall},
    {GunType::RedLaser, GunType::None},
}};

int killsWithWeapon(const GameState& run, WeaponType weapon) {
    const auto index = static_cast<std::size_t>(weapon);
    if (index >= kWeaponGuns.size()) return 0;
    int kills = 0;
    for (GunType gun : kWeaponGuns[index])
        if (gun != GunType::None) kills += run.getNumKillsWithWeapon(gun);
    return kills;
}

// --- Kill counts ---

double runKills(const GameState& run) {
    return run.getNumKills();
}

void killsWithDifferentWeapons(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.getNumDifferentWeaponsUsedForKilling());
}

// The kills since the goal's stage began count; outside it the whole target shows. The stage
// and the kills when it began are held (not reset by the guard).
void killsInAStage(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal& goal) {
    const int stage = run.getCurrentLevelNumber();
    if (stage != held.seen) {
        held.seen = stage;
        held.mark = run.getNumKills();
    }
    const int kills = truncatedCount(goal.target);
    countDown(mission, stage == goal.parameter ? kills + held.mark - run.getNumKills() : kills);
}

// New kills count as made while flying when player 1's character flies at the check; without a
// running play scene or character they count as not. Held: kills seen, kills made flying.
void killsWhileFlying(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    const int kills = run.getNumKills();
    if (kills > held.seen) {
        const GameLayer* layer = GameState::getGameLayer();
        const Character* soldier = layer ? layer->getFirstCharacter() : nullptr;
        if (soldier && soldier->isFlying()) held.mark += kills - held.seen;
        held.seen = kills;
    }
    countDown(mission, mission.intTarget - held.mark);
}

void resetCounts(MissionHeld& held, const GameState&) {
    held.seen = 0;
    held.mark = 0;
}

void bombersBeforeTheyBomb(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.bombersBeforeBombing);
}

// Every weapon player 1's avatar carries has killed at least once in the run. Without an avatar
// (a scene being built or left) nothing is checked.
void killsWithEveryWeapon(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    const AvatarConfig* avatar = run.getAvatar(1);
    if (!avatar) return;
    int unused = 0;
    for (const WeaponConfig* weapon : avatar->weapons)
        if (weapon && killsWithWeapon(run, weapon->type) == 0) ++unused;
    countDown(mission, unused);
}

// --- Single events and streaks ---

void mineCrushed(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.minesCrushed > 0) mission.didAccomplish();
}

// One reborn's blast must remove the target at once: a smaller blast never adds up with a later
// one.
void rebornBlast(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    const int kills = run.enemiesKilledByReborn;
    if (kills <= held.seen) return;
    const int blast = kills - held.seen;
    held.seen = kills;
    if (blast >= mission.intTarget) mission.didAccomplish();
}

void resetSeen(MissionHeld& held, const GameState&) {
    held.seen = 0;
}

void laserHits(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.maxLaserHits >= mission.intTarget) mission.didAccomplish();
}

void killsInOneShot(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.maxKillsByOneShot >= mission.intTarget) mission.didAccomplish();
}

void helicopterWithThePistolOnly(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.helicoptersPistolOnly >= mission.intTarget) mission.didAccomplish();
}

// The count follows the current streak; the best streak accomplishes.
void killsInARow(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    mission.updateTextWithLeft(mission.intTarget - run.killStreak);
    if (run.maxKillStreak >= mission.intTarget) mission.didAccomplish();
}

void krakenReleased(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.krakenReleased) mission.didAccomplish();
}

// --- Restraint ---

void letEnemiesGo(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.getNumDodges());
}

// At the end of each themed stage (its number changes), accomplished when no enemy got away
// during it and the run has a kill. Held: the stage and the dodges when it began (-1: none yet).
void perfectStage(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    const int stage = run.getCurrentLevelNumber();
    if (held.seen < 0) {
        if (stage <= 0) return;
        held.seen = stage;
        held.mark = run.getNumDodges();
        return;
    }
    if (held.seen == stage) return;
    if (held.seen >= 1 && held.mark == run.getNumDodges() && run.getNumKills() >= 1) {
        mission.didAccomplish();
        return;
    }
    held.seen = stage;
    held.mark = run.getNumDodges();
}

void stageTwoWithoutKills(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.getCurrentLevelNumber() == 2 && run.getNumKills() == 0) mission.didAccomplish();
}

constexpr MissionHeld kNothingHeld{};
constexpr MissionHeld kNoStageYet{0.0f, -1, 0, -1};

constexpr int kHelicopter = kKind(GameEntityType::EnemyHelicopter);
constexpr int kBoat = kKind(GameEntityType::EnemyBoat);
constexpr int kParachutist = kKind(GameEntityType::EnemyParachutist);
constexpr int kBomber = kKind(GameEntityType::EnemyBomber);
constexpr int kSubmarine = kKind(GameEntityType::EnemySubmarine);
constexpr int kMine = kKind(GameEntityType::EnemyMine);

// goals (id, target, parameter, limit, name key) | icon | text key | text arguments | target field |
// guard | check | running amount | held at construction | held reset by the guard
// clang-format off
const MissionFamily kFamilies[] = {
    {{{{10150, 20}, {10151, 100}, {10152, 150}, {10153, 200}, {10154, 250}}},
     2, "MISSION_TYPE_KILL_ENEMIES_IN_A_GAME", {Arg::Target}, Field::Int, Guard::DuringRun,
     killsInARun, nullptr, kNothingHeld, nullptr},
    {{{{10160, 100}, {10161, 500}, {10162, 1000}, {10163, 2000}, {10164, 2500}}},
     2, "MISSION_TYPE_KILL_ENEMIES_ACCUMULATION", {Arg::Target}, Field::Int, Guard::None,
     nullptr, runKills, kNothingHeld, nullptr},
    {{{{10170, 30, kGun(GunType::Pistol), 0, "WEAPON_PISTOL_NAME"},
       {10171, 60, kGun(GunType::HeavyMachineGun), kGun(GunType::HeavyMachineGunGrapeShot),
        "WEAPON_HEAVY_MACHINE_GUN_NAME"},
       {10172, 60, kGun(GunType::Rocket), 0, "WEAPON_ROCKET_LAUNCHER_NAME"},
       {10173, 60, kGun(GunType::FlameShot), kGun(GunType::FlameShotGrapeShot), "WEAPON_FLAME_SHOT_NAME"},
       {10174, 60, kGun(GunType::SpreadGun), kGun(GunType::SpreadGunCartridge), "WEAPON_SPREAD_GUN_NAME"},
       {10176, 60, kGun(GunType::Cluster), kGun(GunType::ClusterGrapeShot), "WEAPON_CLUSTER_NAME"},
       {10177, 60, kGun(GunType::HomingMissile), 0, "WEAPON_HOMING_MISSILE_NAME"}}},
     2, "MISSION_TYPE_KILL_ENEMIES_WEAPON_IN_A_GAME", {Arg::Target, Arg::NameKey}, Field::Int, Guard::DuringRun,
     killsWithGuns, nullptr, kNothingHeld, nullptr},
    {{{{10190, 3, kSubmarine, 0, "ENEMY_SUBMARINE"}}},
     16, "MISSION_TYPE_KILL_ENEMY_IN_A_GAME", {Arg::Target, Arg::EnemyName}, Field::Int, Guard::DuringRun,
     killsOfAKind, nullptr, kNothingHeld, nullptr},
    {{{{10200, 3, kHelicopter, 0, "ENEMY_HELICOPTER"}, {10201, 5, kHelicopter, 0, "ENEMY_HELICOPTER"},
       {10202, 8, kHelicopter, 0, "ENEMY_HELICOPTER"}}},
     10, "MISSION_TYPE_KILL_ENEMY_IN_A_GAME", {Arg::Target, Arg::EnemyName}, Field::Int, Guard::DuringRun,
     killsOfAKind, nullptr, kNothingHeld, nullptr},
    {{{{10210, 5, kBomber, 0, "ENEMY_BOMBER"}, {10211, 10, kBomber, 0, "ENEMY_BOMBER"}}},
     19, "MISSION_TYPE_KILL_ENEMY_IN_A_GAME", {Arg::Target, Arg::EnemyName}, Field::Int, Guard::DuringRun,
     killsOfAKind, nullptr, kNothingHeld, nullptr},
    {{{{10220, 8, kBoat, 0, "ENEMY_BOAT"}, {10221, 15, kBoat, 0, "ENEMY_BOAT"}}},
     14, "MISSION_TYPE_KILL_ENEMY_IN_A_GAME", {Arg::Target, Arg::EnemyName}, Field::Int, Guard::DuringRun,
     killsOfAKind, nullptr, kNothingHeld, nullptr},
    {{{{10230, 5, kMine, 0, "ENEMY_MINE"}}},
     15, "MISSION_TYPE_KILL_ENEMY_IN_A_GAME", {Arg::Target, Arg::EnemyName}, Field::Int, Guard::DuringRun,
     killsOfAKind, nullptr, kNothingHeld, nullptr},
    {{{{10240, 70, kParachutist, 0, "ENEMY_PARACHUTIST"}, {10241, 120, kParachutist, 0, "ENEMY_PARACHUTIST"},
       {10242, 150, kParachutist, 0, "ENEMY_PARACHUTIST"}}},
     18, "MISSION_TYPE_KILL_ENEMY_IN_A_GAME", {Arg::Target, Arg::EnemyName}, Field::Int, Guard::DuringRun,
     killsOfAKind, nullptr, kNothingHeld, nullptr},
    {{{{10260, 30}}},
     0, "MISSION_TYPE_MATRIX", {Arg::Target}, Field::Int, Guard::DuringRun,
     killsInBulletTime, nullptr, kNothingHeld, nullptr},
    {{{{10460, 3}, {10461, 4}, {10462, 5}}},
     2, "MISSION_TYPE_KILL_WITH_DIFFERENT_WEAPONS", {Arg::Target}, Field::Int, Guard::DuringRun,
     killsWithDifferentWeapons, nullptr, kNothingHeld, nullptr},
    {{{{10580, 50, 4}, {10581, 60, 6}}},
     2, "MISSION_TYPE_KILL_ENEMIES_IN_A_STAGE", {Arg::Target, Arg::Parameter}, Field::None, Guard::DuringRun,
     killsInAStage, nullptr, kNothingHeld, nullptr},
    {{{{10620, 50, static_cast<int>(VehicleType::Dragon)}}},
     28, "MISSION_TYPE_KILL_ENEMIES_FLYING", {Arg::Target, Arg::VehicleName}, Field::Int, Guard::DuringRun,
     killsWhileFlying, nullptr, kNothingHeld, resetCounts},
    {{{{10740, 5}}},
     19, "MISSION_TYPE_KILL_BOMBERS_BEFORE_BOMB", {Arg::Target}, Field::Int, Guard::DuringRun,
     bombersBeforeTheyBomb, nullptr, kNothingHeld, nullptr},
    {{{{10750}}},
     2, "MISSION_TYPE_KILL_WITH_ALL_WEAPONS", {}, Field::None, Guard::DuringRun,
     killsWithEveryWeapon, nullptr, kNothingHeld, nullptr},

    {{{{10300, 10}, {10301, 20}, {10302, 30}, {10303, 40}}},
     0, "MISSION_TYPE_COMBOS_IN_A_GAME", {Arg::Target}, Field::Int, Guard::None,
     comboReached, nullptr, kNothingHeld, nullptr},
    {{{{10540, 0, static_cast<int>(GadgetType::Crusher)}}},
     15, "MISSION_TYPE_KILL_MINE_USING_GADGET", {Arg::GadgetName}, Field::None, Guard::DuringRun,
     mineCrushed, nullptr, kNothingHeld, nullptr},
    {{{{10600, 6}}},
     29, "MISSION_TYPE_KILL_ENEMIES_WITH_REBORN", {Arg::Target}, Field::Int, Guard::DuringRun,
     rebornBlast, nullptr, kNothingHeld, resetSeen},
    {{{{10610, 4, static_cast<int>(WeaponType::Laser)}}},
     7, "MISSION_TYPE_HIT_ENEMIES_WITH_LASER_SHOT", {Arg::Target, Arg::WeaponName}, Field::Int, Guard::None,
     laserHits, nullptr, kNothingHeld, nullptr},
    {{{{10710, 3}}},
     2, "MISSION_TYPE_KILL_ENEMIES_WITH_A_SINGLE_SHOT", {Arg::Target}, Field::Int, Guard::DuringRun,
     killsInOneShot, nullptr, kNothingHeld, nullptr},
    {{{{10720, 1}}},
     10, "MISSION_TYPE_KILL_HELICOPTER_ONLY_WITH_WEAPON", {Arg::PistolName}, Field::Int, Guard::DuringRun,
     helicopterWithThePistolOnly, nullptr, kNothingHeld, nullptr},
    {{{{10730, 10}}},
     2, "MISSION_TYPE_KILLS_IN_A_ROW_WITHOUT_MISSING", {Arg::Target}, Field::Int, Guard::DuringRun,
     killsInARow, nullptr, kNothingHeld, nullptr},
    {{{{10340, 0, 0, 0, "VEHICLE_PIRATE_NAME"}}},
     8, "MISSION_TYPE_RELEASE_KRAKEN", {Arg::NameKey}, Field::None, Guard::None,
     krakenReleased, nullptr, kNothingHeld, nullptr},

    {{{{10250, 20}}},
     4, "MISSION_TYPE_MERCY", {Arg::Target}, Field::Int, Guard::DuringRun,
     letEnemiesGo, nullptr, kNothingHeld, nullptr},
    {{{{10380}}},
     2, "MISSION_TYPE_PERFECT", {}, Field::None, Guard::None,
     perfectStage, nullptr, kNoStageYet, nullptr},
    {{{{10420}}},
     20, "MISSION_TYPE_LEVEL_2_WITHOUT_KILLS", {}, Field::None, Guard::None,
     stageTwoWithoutKills, nullptr, kNothingHeld, nullptr},
};
// clang-format on

} // namespace

MissionFamilyTable combatFamilies() {
    return {kFamilies, sizeof kFamilies / sizeof kFamilies[0]};
}

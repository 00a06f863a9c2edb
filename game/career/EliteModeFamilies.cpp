// The elite-mode families: ordinary goals (reach a stage, collect money, kill, combo, catch fish,
// travel unhurt) that count only in a run played in elite mode. Every text ends with the mode's
// name.
#include "career/Mission.h"
#include "career/MissionFamily.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "play/GameState.h"

namespace {

using namespace mission_rules;
using Arg = MissionTextArg;
using Field = MissionTargetField;
using Guard = MissionGuard;

// The coins count only before the goal's stage begins; from then on the text keeps its last count.
void coinsBeforeAStage(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal& goal) {
    if (run.getCurrentLevelNumber() >= goal.parameter) return;
    countDown(mission, truncatedCount(goal.target) - run.coins);
}

void shotsDodged(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.enemyShotMisses);
}

constexpr MissionHeld kNothingHeld{};

// goals (id, target, parameter, limit, name key) | icon | text key | text arguments | target field |
// guard | check | running amount | held at construction | held reset by the guard
// clang-format off
const MissionFamily kFamilies[] = {
    {{{{10630, 5}, {10631, 7}, {10632, 8}}},
     30, "MISSION_TYPE_REACH_STAGE_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName}, Field::Int,
     Guard::StartInElite, reachStage, nullptr, kNothingHeld, nullptr},
    {{{{10640, 120, 2}}},
     30, "MISSION_TYPE_MONEY_BEFORE_REACH_STAGE_IN_CRAZY_MODE", {Arg::Target, Arg::Parameter, Arg::EliteModeName},
     Field::None, Guard::Elite, coinsBeforeAStage, nullptr, kNothingHeld, nullptr},
    {{{{10650, 50}, {10651, 100}}},
     30, "MISSION_TYPE_DODGE_SHOTS_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName}, Field::Int, Guard::Elite,
     shotsDodged, nullptr, kNothingHeld, nullptr},
    {{{{10660, 150}, {10661, 200}}},
     30, "MISSION_TYPE_KILL_ENEMIES_IN_A_GAME_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName}, Field::Int,
     Guard::Elite, killsInARun, nullptr, kNothingHeld, nullptr},
    {{{{10810, 4000}}},
     30, "MISSION_TYPE_DISTANCE_WITHOUT_HURT_IN_A_ROW_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName},
     Field::Float, Guard::Elite, distanceWithoutHurt, nullptr, kNothingHeld, resetHurtStretch},
    {{{{10820, 300}}},
     30, "MISSION_TYPE_MONEY_IN_A_GAME_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName}, Field::Int,
     Guard::Elite, coinsInARun, nullptr, kNothingHeld, nullptr},
    {{{{10830, 10, static_cast<int>(GameEntityType::EnemyHelicopter), 0, "ENEMY_HELICOPTER"}}},
     30, "MISSION_TYPE_KILL_ENEMY_IN_A_GAME_IN_CRAZY_MODE", {Arg::Target, Arg::EnemyName, Arg::EliteModeName},
     Field::Int, Guard::Elite, killsOfAKind, nullptr, kNothingHeld, nullptr},
    {{{{10840, 30}}},
     30, "MISSION_TYPE_COMBOS_IN_A_GAME_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName}, Field::Int,
     Guard::Elite, comboReached, nullptr, kNothingHeld, nullptr},
    {{{{10850, 20}}},
     30, "MISSION_TYPE_FISHES_IN_A_GAME_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName}, Field::Int,
     Guard::Elite, fishCaught, nullptr, kNothingHeld, nullptr},
    {{{{10860, 40, static_cast<int>(GunType::HeavyMachineGun), static_cast<int>(GunType::HeavyMachineGunGrapeShot),
        "WEAPON_HEAVY_MACHINE_GUN_NAME"}}},
     30, "MISSION_TYPE_KILL_ENEMIES_WEAPON_IN_A_GAME_IN_CRAZY_MODE",
     {Arg::Target, Arg::NameKey, Arg::EliteModeName}, Field::Int, Guard::Elite,
     killsWithGuns, nullptr, kNothingHeld, nullptr},
    {{{{10870, 30}}},
     30, "MISSION_TYPE_MATRIX_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName}, Field::Int, Guard::Elite,
     killsInBulletTime, nullptr, kNothingHeld, nullptr},
    {{{{10880, 4}}},
     30, "MISSION_TYPE_REACH_STAGE_WITHOUT_HURT_IN_CRAZY_MODE", {Arg::Target, Arg::EliteModeName}, Field::Int,
     Guard::Elite, reachStageUnhurt, nullptr, kNothingHeld, nullptr},
};
// clang-format on

} // namespace

MissionFamilyTable eliteModeFamilies() {
    return {kFamilies, sizeof kFamilies / sizeof kFamilies[0]};
}

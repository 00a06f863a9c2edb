// The families of moving and picking things up: jumps and dives, passing under mines, letting a
// mine go by, touching an enemy craft, catching fish and birds, shooting prize boxes open, and
// coming back from death.
#include "career/Mission.h"
#include "career/MissionFamily.h"
#include "kinds/GameEntityType.h"
#include "play/GameState.h"

namespace {

using namespace mission_rules;
using Arg = MissionTextArg;
using Field = MissionTargetField;
using Guard = MissionGuard;

void jumpsInARun(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.jumps);
}

void divesInARun(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.dives);
}

// The jumps since the current cave began (held; -1 outside a cave, set by the cave guard).
void jumpsInOneCave(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    if (held.seen < 0) held.seen = run.jumps;
    countDown(mission, held.seen + mission.intTarget - run.jumps);
}

void leaveTheCave(MissionHeld& held, const GameState&) {
    held.seen = -1;
}

void minesDivedUnder(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.minesPassedBeneath);
}

void mineLetGo(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.getNumDodges(GameEntityType::EnemyMine) > 0) mission.didAccomplish();
}

void submarineTouched(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.submarineTouched) mission.didAccomplish();
}

void boatTouched(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.boatTouched) mission.didAccomplish();
}

void birdsCaught(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.birdsCaught);
}

void boxesShotOpen(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.itemBoxesDestroyed);
}

void reborn(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.reborns > 0) mission.didAccomplish();
}

// Counted only while the run is in the goal's stage; elsewhere the text keeps its last state.
// Reborns taken earlier in the run count too.
void rebornsInAStage(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal& goal) {
    if (run.getCurrentLevelNumber() != goal.parameter) return;
    countDown(mission, truncatedCount(goal.target) - run.reborns);
}

constexpr MissionHeld kNothingHeld{};
constexpr MissionHeld kOutsideACave{0.0f, -1, 0, 0};

// goals (id, target, parameter, limit, name key) | icon | text key | text arguments | target field |
// guard | check | running amount | held at construction | held reset by the guard
// clang-format off
const MissionFamily kFamilies[] = {
    {{{{10080, 3}}},
     12, "MISSION_TYPE_JUMPS_IN_A_GAME", {Arg::Target}, Field::Int, Guard::DuringRun,
     jumpsInARun, nullptr, kNothingHeld, nullptr},
    {{{{10090, 3}}},
     13, "MISSION_TYPE_DIVES_IN_A_GAME", {Arg::Target}, Field::Int, Guard::DuringRun,
     divesInARun, nullptr, kNothingHeld, nullptr},
    {{{{10690, 7}}},
     12, "MISSION_TYPE_JUMP_IN_A_SINGLE_CAVE", {Arg::Target}, Field::Int, Guard::InCave,
     jumpsInOneCave, nullptr, kOutsideACave, leaveTheCave},
    {{{{10330, 3}}},
     15, "MISSION_TYPE_DIVE_MINES", {Arg::Target}, Field::Int, Guard::DuringRun,
     minesDivedUnder, nullptr, kNothingHeld, nullptr},
    {{{{10100}}},
     15, "MISSION_TYPE_DODGE_MINE", {}, Field::None, Guard::None,
     mineLetGo, nullptr, kNothingHeld, nullptr},
    {{{{10110}}},
     16, "MISSION_TYPE_TOUCH_SUBMARINE", {}, Field::None, Guard::None,
     submarineTouched, nullptr, kNothingHeld, nullptr},
    {{{{10111}}},
     14, "MISSION_TYPE_TOUCH_BOAT", {}, Field::None, Guard::None,
     boatTouched, nullptr, kNothingHeld, nullptr},
    {{{{10280, 6}, {10281, 15}, {10282, 25}, {10283, 35}}},
     17, "MISSION_TYPE_FISHES_IN_A_GAME", {Arg::Target}, Field::Int, Guard::DuringRun,
     fishCaught, nullptr, kNothingHeld, nullptr},
    {{{{10590, 5}, {10591, 8}}},
     27, "MISSION_TYPE_BIRDS_IN_A_GAME", {Arg::Target}, Field::Int, Guard::DuringRun,
     birdsCaught, nullptr, kNothingHeld, nullptr},
    {{{{10520, 10}}},
     26, "MISSION_TYPE_DESTROY_ITEM_BOXES_IN_A_GAME", {Arg::Target}, Field::Int, Guard::DuringRun,
     boxesShotOpen, nullptr, kNothingHeld, nullptr},
    {{{{10270}}},
     11, "MISSION_TYPE_REBORN", {}, Field::None, Guard::None,
     reborn, nullptr, kNothingHeld, nullptr},
    {{{{10560, 2, 1}}},
     11, "MISSION_TYPE_REBORN_2_TIMES_ON_STAGE_1", {}, Field::None, Guard::DuringRun,
     rebornsInAStage, nullptr, kNothingHeld, nullptr},
};
// clang-format on

} // namespace

MissionFamilyTable movementFamilies() {
    return {kFamilies, sizeof kFamilies / sizeof kFamilies[0]};
}

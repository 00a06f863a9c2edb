// The families of money in a run or over runs, of distance (in a run, over runs, in one stretch
// without a mishap, or ending inside a window) and of stages, time and speed.
#include <algorithm>

#include "career/Mission.h"
#include "career/MissionFamily.h"
#include "kinds/GadgetType.h"
#include "kinds/GameEntityType.h"
#include "play/GameState.h"

namespace {

using namespace mission_rules;
using Arg = MissionTextArg;
using Field = MissionTargetField;
using Guard = MissionGuard;

// The subtraction is done in double and nothing is clamped here: a target of 5000 with 1200
// travelled gives 3800, with 5200 travelled it gives -200.
int metresLeft(const Mission& mission, double travelled) {
    return truncatedCount(static_cast<double>(mission.floatTarget) - travelled);
}

// --- Money ---

double runCoins(const GameState& run) {
    // The running amount for the MISSION_TYPE_MONEY_ACCUMULATION goals, whose row has no check. It
    // reports this run's coins with no target taken off; runDistance does the same for accumulated
    // distance.
    return run.coins;
}

// The magnet is asked for on each call, and the coins are the run's whole count, not those gained
// while it was on. With a target of 1000 and 400 coins, 600 are left while the magnet is enabled;
// without it the text gets 0 and countDown is not reached.
void coinsWithTheMagnet(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.isGadgetEnabled(GadgetType::Magnet))
        countDown(mission, mission.intTarget - run.coins);
    else
        mission.updateTextWithLeft(0);
}

// --- Distance ---

void distanceInARun(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, metresLeft(mission, run.distance));
}

void endInsideTheWindow(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    const int d = truncatedCount(run.distance);
    // Both ends belong to the window: from 5000 with a length of 1000, 5000 and 6000 count and
    // 6001 does not. Nothing here tests whether the run is over, so the row's Guard::EndOfRun
    // matters: checked earlier, merely passing through the window would accomplish the mission.
    if (d >= mission.intervalStart && d <= mission.intervalStart + mission.intervalLength)
        mission.didAccomplish();
}

double runDistance(const GameState& run) {
    return run.distance;
}

// The stretch starts again wherever the count moves.
void stretchSinceCountMoved(Mission& mission, const GameState& run, MissionHeld& held, int count) {
    // A difference in either direction restarts the stretch, not just a rise. With a target of
    // 2000 and a jump noticed at 1500 m, start becomes 1500 and that same call counts the full
    // 2000 as left; at 1800 m, 1700 are left.
    if (count != held.seen) {
        held.seen = count;
        held.start = run.distance;
    }
    countDown(mission, metresLeft(mission, static_cast<double>(run.distance) - held.start));
}

void distanceWithoutJumping(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    stretchSinceCountMoved(mission, run, held, run.jumps);
}

void distanceWithoutDiving(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    stretchSinceCountMoved(mission, run, held, run.dives);
}

// Shared by the jump and the dive rows. Zeros suit a run at its beginning. If the run already has
// jumps or dives at the next check, the count differs from 0 and the stretch starts at that
// distance instead of being credited with everything from metre 0.
void resetStretch(MissionHeld& held, const GameState&) {
    held.start = 0.0f;
    held.seen = 0;
}

// Nothing is held: the whole run's distance counts, and the pistol condition is asked again on
// each call. While it fails, the text gets 0 in place of the metres left.
void distanceWithThePistolOnly(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (onlyPistolLoads(run))
        countDown(mission, metresLeft(mission, run.distance));
    else
        mission.updateTextWithLeft(0);
}

void distanceWithoutKillingBoats(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    // One boat on the kill count is enough to stop the countdown, however far the run has come.
    if (run.getNumKillsByEntity(GameEntityType::EnemyBoat) > 0)
        mission.updateTextWithLeft(0);
    else
        countDown(mission, metresLeft(mission, run.distance));
}

// --- Stages, time and speed ---

void reachStageWithThePistolOnly(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    // A later stage counts as well, so a check that fails in the target stage can still succeed
    // further on, provided the pistol condition holds at that moment.
    if (run.getCurrentLevelNumber() >= mission.intTarget && onlyPistolLoads(run)) mission.didAccomplish();
}

// Through the target stage without a hit: the hits are noted when it begins and compared when the
// next one begins.
void throughStageUnhurt(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    const int stage = run.getCurrentLevelNumber();
    // The hits are noted at the first check in the stage; without the test for a negative value
    // each call would note them again and a hit taken in between would be forgotten. For target 5
    // and 2 hits on entry, stage 6 accomplishes the mission if the count is still 2, not if it is
    // 3.
    if (stage == mission.intTarget && held.seen < 0)
        held.seen = run.getNumHits();
    else if (stage == mission.intTarget + 1 && held.seen == run.getNumHits())
        mission.didAccomplish();
}

// 0 is a real number of hits, so -1 stands for "not noted yet". With 0 here the target stage would
// not record its starting hits.
void resetHitsSeen(MissionHeld& held, const GameState&) {
    held.seen = -1;
}

void reachStageWithoutJumpOrDive(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    // The stage must match exactly, so going past it does not count. Jumps and dives are the run's
    // own counts, not the stage's: one jump in an earlier stage is enough to fail the test.
    if (run.getCurrentLevelNumber() == mission.intTarget && run.jumps == 0 && run.dives == 0)
        mission.didAccomplish();
}

// The count shows the seconds left; once none is left the stage no longer counts.
void reachStageInTime(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal& goal) {
    // Stage and limit come from the goal, since the row's target field is None. With a limit of
    // 70, 50 s of running leave 20; after 80 s the clamp gives 0 instead of -10.
    const int secondsLeft = std::max(goal.limit - truncatedCount(run.runTime), 0);
    mission.updateTextWithLeft(secondsLeft);
    // At 70 s nothing is left, so reaching stage 3 at that moment is already too late.
    if (secondsLeft < 1) return;
    if (run.getCurrentLevelNumber() >= goal.parameter) mission.didAccomplish();
}

// The stretch on a single life starts when player 1 is down to one life, and again each time
// he comes back to it.
void surviveOnOneLife(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    // lives[0] belongs to player 1. Gaining a life or dying drops the stretch, and the text goes
    // back to the full target.
    if (run.lives[0] != 1 || run.isPlayerDead(1)) {
        held.start = -1.0f;
        mission.updateTextWithLeft(mission.intTarget);
        return;
    }
    // A negative start means that no stretch is running, because 0 is a valid run time. With a
    // target of 60 and one life since 40 s, 35 s are left at 65 s.
    if (held.start < 0.0f) held.start = run.runTime;
    countDown(mission, truncatedCount(mission.intTarget - (static_cast<double>(run.runTime) - held.start)));
}

void resetOneLifeStart(MissionHeld& held, const GameState&) {
    held.start = -1.0f;
}

void accelerateUnhurt(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    // The shorter of the two times decides, so both conditions must have lasted for the target.
    // With a target of 30, 25 s of acceleration and a hit 10 s ago, 20 s are left.
    const float held = std::min(run.getTimeAccelerating(), run.getTimeWithoutHit());
    countDown(mission, truncatedCount(mission.intTarget - static_cast<double>(held)));
}

// Hits play no part here, unlike in accelerateUnhurt.
void accelerateInTotal(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission,
              truncatedCount(mission.intTarget - static_cast<double>(run.getTimeAcceleratingTotal())));
}

constexpr MissionHeld kNothingHeld{};
// The start matches what resetOneLifeStart sets. A start of 0 would pass for a stretch begun at
// time 0, and a first check made on one life would credit the whole run time so far.
constexpr MissionHeld kNoOneLifeStretch{-1.0f, 0, 0};

// goals (id, target, parameter, limit) | icon | text key | text arguments | target field | guard |
// check | running amount | held at construction | held reset by the guard
// clang-format off
const MissionFamily kFamilies[] = {
    {{{{10000, 100}, {10001, 300}, {10002, 400}, {10003, 500}, {10004, 600}}},
     5, "MISSION_TYPE_MONEY_IN_A_GAME", {Arg::Target}, Field::Int, Guard::DuringRun,
     coinsInARun, nullptr, kNothingHeld, nullptr},
    {{{{10010, 1000}, {10011, 2000}, {10012, 3000}, {10013, 5000}, {10014, 6000}}},
     5, "MISSION_TYPE_MONEY_ACCUMULATION", {Arg::Target}, Field::Int, Guard::None,
     nullptr, runCoins, kNothingHeld, nullptr},
    {{{{10790, 1000}}},
     5, "MISSION_TYPE_MONEY_IN_A_GAME_WITH_GADGET", {Arg::Target, Arg::MagnetName}, Field::Int, Guard::DuringRun,
     coinsWithTheMagnet, nullptr, kNothingHeld, nullptr},

    {{{{10030, 2000}, {10031, 8000}, {10032, 10000}, {10033, 11000}, {10034, 20000}}},
     1, "MISSION_TYPE_REACH_DISTANCE", {Arg::Target}, Field::Float, Guard::DuringRun,
     distanceInARun, nullptr, kNothingHeld, nullptr},
    {{{{10040, 5000, 1000}}},
     1, "MISSION_TYPE_REACH_DISTANCE_INTERVAL", {Arg::IntervalStart, Arg::IntervalEnd}, Field::Interval,
     Guard::EndOfRun, endInsideTheWindow, nullptr, kNothingHeld, nullptr},
    {{{{10050, 10000}, {10051, 20000}, {10052, 50000}, {10053, 90000}}},
     1, "MISSION_TYPE_DISTANCE_ACCUMULATION", {Arg::Target}, Field::Float, Guard::None,
     nullptr, runDistance, kNothingHeld, nullptr},
    {{{{10060, 2000}, {10061, 4000}}},
     1, "MISSION_TYPE_DISTANCE_WITHOUT_JUMP_IN_A_ROW", {Arg::Target}, Field::Float, Guard::DuringRun,
     distanceWithoutJumping, nullptr, kNothingHeld, resetStretch},
    {{{{10070, 3000}, {10071, 6000}, {10072, 8000}}},
     1, "MISSION_TYPE_DISTANCE_WITHOUT_HURT_IN_A_ROW", {Arg::Target}, Field::Float, Guard::DuringRun,
     distanceWithoutHurt, nullptr, kNothingHeld, resetHurtStretch},
    {{{{10760, 4000}}},
     1, "MISSION_TYPE_DISTANCE_WITHOUT_DIVE_IN_A_ROW", {Arg::Target}, Field::Float, Guard::DuringRun,
     distanceWithoutDiving, nullptr, kNothingHeld, resetStretch},
    {{{{10780, 6000}}},
     1, "MISSION_TYPE_REACH_DISTANCE_WITHOUT_WEAPONS", {Arg::Target, Arg::PistolName}, Field::Float,
     Guard::DuringRun, distanceWithThePistolOnly, nullptr, kNothingHeld, nullptr},
    {{{{10800, 5000}}},
     14, "MISSION_TYPE_DISTANCE_WITHOUT_KILLING_BOATS", {Arg::Target}, Field::Float, Guard::DuringRun,
     distanceWithoutKillingBoats, nullptr, kNothingHeld, nullptr},

    {{{{10470, 2}, {10471, 10}}},
     1, "MISSION_TYPE_REACH_STAGE", {Arg::Target}, Field::Int, Guard::Start,
     reachStage, nullptr, kNothingHeld, nullptr},
    {{{{10510, 3}, {10511, 5}, {10512, 7}}},
     1, "MISSION_TYPE_REACH_STAGE_WITHOUT_WEAPONS", {Arg::Target, Arg::PistolName}, Field::Int, Guard::Start,
     reachStageWithThePistolOnly, nullptr, kNothingHeld, nullptr},
    {{{{10550, 4}, {10551, 7}}},
     1, "MISSION_TYPE_REACH_STAGE_WITHOUT_HURT", {Arg::Target}, Field::Int, Guard::DuringRun,
     reachStageUnhurt, nullptr, kNothingHeld, nullptr},
    {{{{10670, 5}}},
     1, "MISSION_TYPE_NAVIGATE_THROUGH_LEVEL_WITHOUT_BEING_HURT", {Arg::Target}, Field::Int, Guard::DuringRun,
     throughStageUnhurt, nullptr, kNothingHeld, resetHitsSeen},
    {{{{10680, 4}}},
     1, "MISSION_TYPE_REACH_STAGE_WITHOUT_DIVING_OR_JUMPING", {Arg::Target}, Field::Int, Guard::DuringRun,
     reachStageWithoutJumpOrDive, nullptr, kNothingHeld, nullptr},
    {{{{10700, 0, 3, 70}}},
     32, "MISSION_TYPE_REACH_STAGE_TIME_ATTACK", {Arg::Parameter, Arg::Limit}, Field::None, Guard::DuringRun,
     reachStageInTime, nullptr, kNothingHeld, nullptr},
    {{{{10770, 60}}},
     1, "MISSION_TYPE_SURVIVE_WITH_ONE_LIFE", {Arg::Target}, Field::Int, Guard::DuringRun,
     surviveOnOneLife, nullptr, kNoOneLifeStretch, resetOneLifeStart},
    {{{{10530, 30}}},
     1, "MISSION_TYPE_MAX_VELOCITY_TIME", {Arg::Target}, Field::Int, Guard::DuringRun,
     accelerateUnhurt, nullptr, kNothingHeld, nullptr},
    {{{{10531, 60}}},
     1, "MISSION_TYPE_MAX_VELOCITY_TIME_ACCUMULATION", {Arg::Target}, Field::Int, Guard::DuringRun,
     accelerateInTotal, nullptr, kNothingHeld, nullptr},
};
// clang-format on

} // namespace

// The count follows from the array's size, so a new row is included without further change. The
// table points into kFamilies, which lives as long as the program.
MissionFamilyTable moneyDistanceAndStageFamilies() {
    return {kFamilies, sizeof kFamilies / sizeof kFamilies[0]};
}

#pragma once
// The mission families: groups of mission ids that share a text, an icon and a way of checking
// the run, and differ only in their target or a parameter. Each family is one data row; the
// rules every family shares (the guards, the remaining count, the running totals across runs)
// are applied here around the row's own check.
//
// A group of families is a table of rows in a source file of its own, returning it from a
// function declared below; the lookup walks the tables listed in MissionFamily.cpp. Game thread
// only.
#include <array>
#include <cstddef>

#include <vector>

#include "poker/PokerCardConfig.h"
#include "poker/PokerCardHand.h"

class GameState;
class Mission;

// A finished hand of the poker game, as the card missions are told of it.
struct PokerHandResult {
    const std::vector<PokerCardConfig>& cards;
    PokerCardHand hand;
    int handsPlayed;  // in this poker game, this hand included
    int winningHands; // of those, the hands whose type is not Nothing
};

// One mission of a family.
struct MissionGoal {
    int id = 0;                    // 0 ends a family's list
    float target = 0.0f;           // a count, amount, stage number or seconds; metres; an interval's start
    int parameter = 0;             // as the family reads it: an interval's length, a stage number, a kind
    int limit = 0;                 // a second parameter, such as a time limit in seconds
    const char* nameKey = nullptr; // a strings key the text names (an enemy, a weapon, a vehicle)
};

// Where the goal's target goes on the mission.
enum class MissionTargetField : unsigned char {
    None,
    Int,      // intTarget
    Float,    // floatTarget (metres, or a ratio)
    Interval, // intervalStart = target, intervalLength = parameter
};

// When the check may test the run.
enum class MissionGuard : unsigned char {
    // Only while the run is started and not over; otherwise the text goes plain, the held
    // values reset and the check stops, so neither the scene-load nor the end-of-run pass can
    // accomplish the mission.
    DuringRun,
    Start,    // once the run has started, the end-of-run pass included; before, nothing happens
    EndOfRun, // only in the end-of-run pass
    None,     // every pass, the scene-load one included
    // The during-run guard that also stops outside elite mode.
    Elite,
    // The start guard that also stops outside elite mode (the text is left alone).
    StartInElite,
    // The during-run guard that also stops outside a cave between two stages.
    InCave,
};

// The arguments of a family's text, in order. Integers are plain ints, a float target is passed
// truncated, names as texts.
enum class MissionTextArg : unsigned char {
    None, // ends the list
    Target,
    IntervalStart,
    IntervalEnd, // start + length
    Parameter,
    Limit,
    MagnetName, // the magnet gadget's catalogue name
    PistolName, // the pistol's catalogue name
    NameKey,    // the text of the goal's nameKey
    // The text of the goal's nameKey for a target of 1, else of the key with "_PLURAL" appended.
    EnemyName,
    VehicleName,   // the catalogue name of the vehicle whose type is the goal's parameter
    WeaponName,    // ... of the weapon
    GadgetName,    // ... of the gadget
    AvatarName,    // ... of the avatar
    EliteModeName, // the text of "MENU_CRAZY_MODE"
};

// What a check keeps from one call to the next, for the life of the mission.
struct MissionHeld {
    float start = 0.0f; // a start distance (m) or a start time (s)
    int seen = 0;       // a count seen at the last check
    int storedRun = 0;  // the accumulating rule: the run whose amount the store holds already
    int mark = 0;       // a second count: a count when a stage began, a count made in a state
};

// The family's own test, called once the guard lets it run.
using MissionCheck = void (*)(Mission& mission, const GameState& run, MissionHeld& held,
                              const MissionGoal& goal);
// The run's amount that an accumulating family adds to its running total.
using MissionAmount = double (*)(const GameState& run);
// What the during-run guard does to the held values when it stops the check.
using MissionHeldReset = void (*)(MissionHeld& held, const GameState& run);
// A family's own step at construction, after the base text (a first count read from the store).
using MissionBuild = void (*)(Mission& mission, const MissionGoal& goal);
// The poker game's check of a finished hand; it accomplishes the mission when its hand is met.
using MissionCardCheck = void (*)(Mission& mission, const PokerHandResult& result);

constexpr std::size_t kMaxFamilyGoals = 8;
constexpr std::size_t kMaxFamilyTextArgs = 4;

struct MissionFamily {
    std::array<MissionGoal, kMaxFamilyGoals> goals;
    int iconKind; // 0..32
    const char* textKey;
    std::array<MissionTextArg, kMaxFamilyTextArgs> textArgs;
    MissionTargetField targetField;
    MissionGuard guard;
    // Plain families: the test. Accumulating families leave it null and give runAmount: their
    // test is the running-total rule (Int target: an integer total, Float: a float total).
    MissionCheck check;
    MissionAmount runAmount;
    MissionHeld initial;        // the held values at construction
    MissionHeldReset resetHeld; // null: the guard leaves the held values alone
    MissionBuild build = nullptr;
    // The card families that the poker game checks after each hand; they have no run check.
    MissionCardCheck cards = nullptr;
};

struct MissionFamilyTable {
    const MissionFamily* rows;
    std::size_t count;
};

// The family and goal of a mission id; null (goal untouched) when no table holds the id.
const MissionFamily* findMissionFamily(int id, const MissionGoal** goal);

// Runs the guard, then the check or the running-total rule.
void runMissionFamily(const MissionFamily& family, const MissionGoal& goal, Mission& mission,
                      MissionHeld& held, const GameState& run);

// Helpers of the checks.
namespace mission_rules {
// A float difference truncated toward zero, held within the int range.
int truncatedCount(double difference);
// Writes the remaining count and accomplishes the mission at 0 or less.
void countDown(Mission& mission, int remaining);
// Every weapon load of the run was a pistol load (the pistol of the run's start included).
bool onlyPistolLoads(const GameState& run);
// Distance in a row without a hit to player 1: a drop in his lives starts the stretch again at
// the run's distance, a rise only updates the lives seen.
void distanceWithoutHurt(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&);
void resetHurtStretch(MissionHeld& held, const GameState& run);

// Checks several families share; counts go down from intTarget.
void coinsInARun(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&);
void killsInARun(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&);
// The kills of the enemy kind that is the goal's parameter.
void killsOfAKind(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal& goal);
// The kills of the goal's parameter and limit, two projectile types (0: none).
void killsWithGuns(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal& goal);
void killsInBulletTime(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&);
void fishCaught(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&);
// Accomplished once the best combo reaches intTarget; no count.
void comboReached(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&);
// Accomplished in the stage numbered intTarget; no count.
void reachStage(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&);
// Accomplished from the stage numbered intTarget on while no player has been hit; no count.
void reachStageUnhurt(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&);
} // namespace mission_rules

// The tables.
MissionFamilyTable moneyDistanceAndStageFamilies();
MissionFamilyTable combatFamilies();
MissionFamilyTable movementFamilies();
MissionFamilyTable equipmentFamilies();
MissionFamilyTable eliteModeFamilies();
MissionFamilyTable cardFamilies();

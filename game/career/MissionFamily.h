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

class GameState;
class Mission;

// One mission of a family.
struct MissionGoal {
    int id = 0;          // 0 ends a family's list
    float target = 0.0f; // a count, amount, stage number or seconds; metres; an interval's start
    int parameter = 0;   // as the family reads it: an interval's length, a stage number, a kind
    int limit = 0;       // a second parameter, such as a time limit in seconds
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
};

// What a check keeps from one call to the next, for the life of the mission.
struct MissionHeld {
    float start = 0.0f; // a start distance (m) or a start time (s)
    int seen = 0;       // a count seen at the last check
    int storedRun = 0;  // the accumulating rule: the run whose amount the store holds already
};

// The family's own test, called once the guard lets it run.
using MissionCheck = void (*)(Mission& mission, const GameState& run, MissionHeld& held,
                              const MissionGoal& goal);
// The run's amount that an accumulating family adds to its running total.
using MissionAmount = double (*)(const GameState& run);
// What the during-run guard does to the held values when it stops the check.
using MissionHeldReset = void (*)(MissionHeld& held, const GameState& run);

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
} // namespace mission_rules

// The tables.
MissionFamilyTable moneyDistanceAndStageFamilies();

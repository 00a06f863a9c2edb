/*
 * Matches a mission's type to a goal and family row in the static tables, and lets that row decide
 * its targets, text and test. Mission::buildFamily fills the targets, then the text that reads
 * them, then any stored total, and last installs a condition that owns the values held between
 * calls. Each call of the condition goes through runMissionFamily, where the guard decides first,
 * and then either accumulate or the row's check runs. Card families have their own way in,
 * updateWithCards, which takes a finished hand instead of a run state.
 */
#include "career/MissionFamily.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "career/Mission.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/text/LocalizedString.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "kinds/AvatarType.h"
#include "kinds/GadgetType.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"
#include "kinds/LevelType.h"
#include "kinds/VehicleType.h"
#include "kinds/WeaponType.h"
#include "play/GameState.h"

namespace {

// Every group of families; a new group adds its table here.
MissionFamilyTable familyTable(std::size_t index) {
    using Table = MissionFamilyTable (*)();
    // The search goes through the groups in this order and stops at the first match, so an id used
    // twice resolves to the earlier table.
    static constexpr Table kTables[] = {
        moneyDistanceAndStageFamilies,
        combatFamilies,
        movementFamilies,
        equipmentFamilies,
        eliteModeFamilies,
        cardFamilies,
    };
    // The null rows returned past the end are what stops findMissionFamily; a group that returned
    // null rows itself would hide the groups after it.
    return index < sizeof kTables / sizeof kTables[0] ? kTables[index]() : MissionFamilyTable{nullptr, 0};
}

// The during-run guard and its stricter forms: outside play the text goes plain and the held
// values reset.
bool inPlay(const MissionFamily& family, Mission& mission, MissionHeld& held, const GameState& run,
            bool alsoNeeded) {
    if (run.runStarted && !run.gameEnded && alsoNeeded) return true;
    mission.showBaseText();
    // For the elite and cave guards this also happens in mid-run: a test made outside the cave
    // resets the held values, so a stretch can't continue from one cave visit to the next.
    if (family.resetHeld) family.resetHeld(held, run);
    return false;
}

bool guardLetsTestRun(const MissionFamily& family, Mission& mission, MissionHeld& held,
                      const GameState& run) {
    switch (family.guard) {
    case MissionGuard::DuringRun:
        return inPlay(family, mission, held, run, true);
    case MissionGuard::Elite:
        return inPlay(family, mission, held, run, run.isCrazyModeEnabled());
    case MissionGuard::InCave:
        return inPlay(family, mission, held, run, run.getCurrentLevel() == LevelType::Cave);
    // Unlike the during-run guards, the start guards leave the text and held values alone, and
    // they don't look at gameEnded.
    case MissionGuard::Start:
        return run.runStarted;
    case MissionGuard::StartInElite:
        return run.runStarted && run.isCrazyModeEnabled();
    case MissionGuard::EndOfRun:
        return run.gameEnded;
    case MissionGuard::None:
        return true;
    }
    return false;
}

// The accumulating families add each run's amount to the total of earlier runs. The total is
// stored by the end-of-run pass, once per run state (known by its run number: a second pass over
// the same run, or a frame after the game-over flag, adds nothing again), and becomes the new
// start value. The scene-load pass and the frames only show it.
void accumulate(const MissionFamily& family, Mission& mission, MissionHeld& held, const GameState& run) {
    const bool stored = held.storedRun == run.runNumber;
    // Once stored, the start value already contains this run. With 300 before and 50 from the run,
    // the storing pass saves 350 and later passes show 350 + 0, not 400.
    const double amount = stored ? 0.0 : family.runAmount(run);
    const bool floats = family.targetField == MissionTargetField::Float;
    int remaining = 0;
    double total = 0.0;
    if (floats) {
        total = static_cast<double>(mission.startFloatValue) + amount;
        // The difference is cut toward zero, so a target of 1000 with a total of 999.6 leaves 0
        // and counts as reached.
        remaining = mission_rules::truncatedCount(static_cast<double>(mission.floatTarget) - total);
        if (total == 0.0)
            mission.showBaseText();
        else
            mission.updateTextWithLeft(remaining);
    } else {
        // The run's amount loses its fraction before it is added: 10 and 2.9 give 12. The cap
        // keeps the later conversion to int in range.
        total = std::min(static_cast<double>(mission.startValue) + std::trunc(amount),
                         static_cast<double>(INT_MAX));
        remaining = mission_rules::truncatedCount(static_cast<double>(mission.intTarget) - total);
        mission.updateTextWithLeft(remaining);
    }
    if (remaining <= 0) mission.didAccomplish();
    // While the run goes on, the start value stays as it was, so every frame computes the total
    // afresh from it instead of adding to the previous frame's total.
    if (!run.gameEnded || stored) return;
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (floats) {
        mission.startFloatValue = static_cast<float>(total);
        store->setFloat(mission.auxKey, mission.startFloatValue);
    } else {
        mission.startValue = static_cast<int>(total);
        store->setInt(mission.auxKey, mission.startValue);
    }
    held.storedRun = run.runNumber;
}

// A running total read back from the store: a negative or non-finite one (a damaged file) counts
// as 0.
void readStartValue(Mission& mission, bool floats) {
    const engine::SettingsStore* store = engine::SettingsStore::getInstance();
    if (floats) {
        const float value = store->getFloat(mission.auxKey);
        // Infinity would pass the sign test, so it needs the finite test as well.
        if (std::isfinite(value) && value >= 0.0f) {
            mission.startFloatValue = value;
            return;
        }
        engine::log("Mission %d: stored total %f refused; it counts 0", mission.type,
                    static_cast<double>(value));
    } else {
        const int value = store->getInt(mission.auxKey);
        if (value >= 0) {
            mission.startValue = value;
            return;
        }
        // A refused value is only logged and the start field is not written, so counting from 0
        // relies on the field being 0 beforehand.
        engine::log("Mission %d: stored total %d refused; it counts 0", mission.type, value);
    }
}

// A catalogue item's name; empty when there is no such item.
template <typename Item> std::string nameOf(const Item* item) {
    return item ? item->name : std::string();
}

std::string enemyName(const MissionGoal& goal) {
    if (!goal.nameKey) return std::string();
    // The truncated target picks the form: 1 uses the key itself, 5 uses the key with _PLURAL
    // added. A name key used here therefore needs both texts.
    if (mission_rules::truncatedCount(goal.target) == 1) return LocalizedString(goal.nameKey);
    return LocalizedString(std::string(goal.nameKey).append("_PLURAL").c_str());
}

// The interval cases read the mission, not the goal, so buildFamily must have set the targets
// before it asks for arguments.
TextFormat::Arg textArg(MissionTextArg kind, const Mission& mission, const MissionGoal& goal) {
    switch (kind) {
    case MissionTextArg::Target:
        return mission_rules::truncatedCount(goal.target);
    case MissionTextArg::IntervalStart:
        return mission.intervalStart;
    case MissionTextArg::IntervalEnd:
        // A start of 500 with a length of 200 gives an end of 700.
        return mission.intervalStart + mission.intervalLength;
    case MissionTextArg::Parameter:
        return goal.parameter;
    case MissionTextArg::Limit:
        return goal.limit;
    case MissionTextArg::MagnetName:
        return nameOf(GadgetConfig::getGadget(GadgetType::Magnet));
    case MissionTextArg::PistolName:
        return nameOf(WeaponConfig::getWeapon(WeaponType::Pistol));
    case MissionTextArg::NameKey:
        return goal.nameKey ? LocalizedString(goal.nameKey) : std::string();
    case MissionTextArg::EnemyName:
        return enemyName(goal);
    case MissionTextArg::VehicleName:
        // The same goal parameter is a vehicle, weapon, gadget or avatar number depending on the
        // argument kind, so a row's kind and parameter must be changed together.
        return nameOf(VehicleConfig::getVehicle(static_cast<VehicleType>(goal.parameter)));
    case MissionTextArg::WeaponName:
        return nameOf(WeaponConfig::getWeapon(static_cast<WeaponType>(goal.parameter)));
    case MissionTextArg::GadgetName:
        return nameOf(GadgetConfig::getGadget(static_cast<GadgetType>(goal.parameter)));
    case MissionTextArg::AvatarName:
        return nameOf(AvatarConfig::getAvatar(static_cast<AvatarType>(goal.parameter)));
    case MissionTextArg::EliteModeName:
        return LocalizedString("MENU_CRAZY_MODE");
    case MissionTextArg::None:
        break;
    }
    return 0;
}

} // namespace

// The goal pointer is written only on a match, so callers test the returned family first. Both
// pointers lead into the table rows, which must outlive the missions because the conditions keep
// them.
const MissionFamily* findMissionFamily(int id, const MissionGoal** goal) {
    for (std::size_t t = 0;; ++t) {
        const MissionFamilyTable table = familyTable(t);
        if (!table.rows) return nullptr;
        for (std::size_t r = 0; r < table.count; ++r) {
            for (const MissionGoal& candidate : table.rows[r].goals) {
                // Id 0 marks the unused tail of a row's goals; the search then moves to the next
                // row. A mission of type 0 thus finds no family.
                if (candidate.id == 0) break;
                if (candidate.id != id) continue;
                *goal = &candidate;
                return &table.rows[r];
            }
        }
    }
}

void runMissionFamily(const MissionFamily& family, const MissionGoal& goal, Mission& mission,
                      MissionHeld& held, const GameState& run) {
    if (!guardLetsTestRun(family, mission, held, run)) return;
    // A row with both functions only accumulates; its check is not called.
    if (family.runAmount)
        accumulate(family, mission, held, run);
    else if (family.check)
        family.check(mission, run, held, goal);
}

namespace mission_rules {

// Converting a double outside the range of int is undefined, so the limits and NaN are handled
// before the cast. Within range the fraction is dropped: 12.9 gives 12 and -0.5 gives 0.
int truncatedCount(double difference) {
    if (std::isnan(difference)) return 0;
    if (difference >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (difference <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(difference);
}

void countDown(Mission& mission, int remaining) {
    mission.updateTextWithLeft(remaining);
    if (remaining <= 0) mission.didAccomplish();
}

bool onlyPistolLoads(const GameState& run) {
    // Also true when nothing has been loaded, since both counts are then 0.
    return run.getNumLoadedWeapons() == run.getNumLoadedWeapons(WeaponType::Pistol);
}

void distanceWithoutHurt(Mission& mission, const GameState& run, MissionHeld& held, const MissionGoal&) {
    const int lives = run.lives[0];
    // A drop in lives since the last test restarts the stretch here. With a target of 500 and a
    // hit at 300, a distance of 650 leaves 500 - 350 = 150.
    if (lives < held.seen) held.start = run.distance;
    // Stored on gains too, so that going from 2 lives to 3 and back to 2 is noticed as a loss.
    held.seen = lives;
    countDown(mission, truncatedCount(static_cast<double>(mission.floatTarget) -
                                      (static_cast<double>(run.distance) - static_cast<double>(held.start))));
}

void resetHurtStretch(MissionHeld& held, const GameState& run) {
    held.start = 0.0f;
    // Starting from the maximum means that a first test with fewer lives counts as a loss and
    // begins the stretch at the distance reached by then.
    held.seen = run.maxLives;
}

void coinsInARun(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.coins);
}

void killsInARun(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.getNumKills());
}

void killsOfAKind(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal& goal) {
    countDown(mission,
              mission.intTarget - run.getNumKillsByEntity(static_cast<GameEntityType>(goal.parameter)));
}

namespace {
int killsWith(const GameState& run, int gunType) {
    // A gun number of 0 stands for no gun, which lets a goal name a single gun and leave the other
    // field at 0.
    return gunType == 0 ? 0 : run.getNumKillsWithWeapon(static_cast<GunType>(gunType));
}
} // namespace

void killsWithGuns(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal& goal) {
    // Kills with both guns count toward one target: 20 wanted, 7 and 5 made, 8 left. Naming the
    // same gun in both fields would count its kills twice.
    countDown(mission, mission.intTarget - killsWith(run, goal.parameter) - killsWith(run, goal.limit));
}

void killsInBulletTime(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.getNumKillsInBulletTime());
}

void fishCaught(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    countDown(mission, mission.intTarget - run.fishCaught);
}

void comboReached(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.getMaxCombo() >= mission.intTarget) mission.didAccomplish();
}

void reachStage(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    // Needs the exact stage to be current at the time of a test, whereas reachStageUnhurt also
    // accepts later stages.
    if (run.getCurrentLevelNumber() == mission.intTarget) mission.didAccomplish();
}

void reachStageUnhurt(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    if (run.getNumHits() == 0 && run.getCurrentLevelNumber() >= mission.intTarget) mission.didAccomplish();
}

} // namespace mission_rules

void Mission::buildFamily() {
    const MissionGoal* goal = nullptr;
    const MissionFamily* family = findMissionFamily(type, &goal);
    // An unknown type leaves the mission as it was, with no condition installed here.
    if (!family) return;

    iconKind = family->iconKind;
    switch (family->targetField) {
    case MissionTargetField::Int:
        intTarget = mission_rules::truncatedCount(goal->target);
        break;
    case MissionTargetField::Float:
        floatTarget = goal->target;
        break;
    case MissionTargetField::Interval:
        intervalStart = mission_rules::truncatedCount(goal->target);
        intervalLength = goal->parameter;
        break;
    case MissionTargetField::None:
        break;
    }

    // The zeros only fill the array; count tells the formatter how many arguments are real. A
    // row's kinds must fit in kMaxFamilyTextArgs, as the loop below stops only at None or at their
    // end.
    TextFormat::Arg args[kMaxFamilyTextArgs] = {0, 0, 0, 0};
    std::size_t count = 0;
    for (MissionTextArg kind : family->textArgs) {
        if (kind == MissionTextArg::None) break;
        args[count++] = textArg(kind, *this, *goal);
    }
    baseText = localizedFormatArgs(family->textKey, args, count);

    if (family->runAmount) {
        const bool floats = family->targetField == MissionTargetField::Float;
        readStartValue(*this, floats);
        // Follows the same display rule as accumulate: a whole-number family shows what is left
        // even at the start, a float family keeps its base text until something has been
        // accumulated.
        if (!floats)
            updateTextWithLeft(mission_rules::truncatedCount(static_cast<double>(intTarget) - startValue));
        else if (startFloatValue != 0.0f)
            updateTextWithLeft(
                mission_rules::truncatedCount(static_cast<double>(floatTarget) - startFloatValue));
    }
    // Runs after the targets, text and start value are set, so a row's own build step can read or
    // replace them.
    if (family->build) family->build(*this, *goal);

    if (!family->check && !family->runAmount) return; // the poker game checks the card families
    // The condition captures this mission's address, so the mission must stay in place for as long
    // as the condition may be called. Its copy of the initial held values is mutable and carries
    // the stretch and the stored run number from one call to the next.
    condition = [this, family, goal, held = family->initial](GameState* run) mutable {
        if (run) runMissionFamily(*family, *goal, *this, held, *run);
    };
}

void Mission::updateWithCards(const std::vector<PokerCardConfig>& cards, PokerCardHand hand, int handsPlayed,
                              int winningHands) {
    // Hands played after the mission is accomplished change nothing more.
    if (accomplished) return;
    const MissionGoal* goal = nullptr;
    const MissionFamily* family = findMissionFamily(type, &goal);
    if (!family || !family->cards) return;
    // The result is a temporary that ends with this call, so a row's card function must not keep a
    // reference to it.
    family->cards(*this, PokerHandResult{cards, hand, handsPlayed, winningHands});
}

void Mission::updateBecauseDidPlayWithoutPokerChips() {
    // This mission is recognised by its type alone; no table row, guard or held value takes part.
    if (!accomplished && type == kPlayWithoutPokerChipsMission) didAccomplish();
}

#include "career/MissionFamily.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "career/Mission.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/text/LocalizedString.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "kinds/GadgetType.h"
#include "kinds/WeaponType.h"
#include "play/GameState.h"

namespace {

// Every group of families; a new group adds its table here.
MissionFamilyTable familyTable(std::size_t index) {
    using Table = MissionFamilyTable (*)();
    static constexpr Table kTables[] = {
        moneyDistanceAndStageFamilies,
    };
    return index < sizeof kTables / sizeof kTables[0] ? kTables[index]() : MissionFamilyTable{nullptr, 0};
}

bool guardLetsTestRun(const MissionFamily& family, Mission& mission, MissionHeld& held,
                      const GameState& run) {
    switch (family.guard) {
    case MissionGuard::DuringRun:
        if (run.runStarted && !run.gameEnded) return true;
        mission.showBaseText();
        if (family.resetHeld) family.resetHeld(held, run);
        return false;
    case MissionGuard::Start:
        return run.runStarted;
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
    const double amount = stored ? 0.0 : family.runAmount(run);
    const bool floats = family.targetField == MissionTargetField::Float;
    int remaining = 0;
    double total = 0.0;
    if (floats) {
        total = static_cast<double>(mission.startFloatValue) + amount;
        remaining = mission_rules::truncatedCount(static_cast<double>(mission.floatTarget) - total);
        if (total == 0.0)
            mission.showBaseText();
        else
            mission.updateTextWithLeft(remaining);
    } else {
        total = std::min(static_cast<double>(mission.startValue) + std::trunc(amount),
                         static_cast<double>(INT_MAX));
        remaining = mission_rules::truncatedCount(static_cast<double>(mission.intTarget) - total);
        mission.updateTextWithLeft(remaining);
    }
    if (remaining <= 0) mission.didAccomplish();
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
        engine::log("Mission %d: stored total %d refused; it counts 0", mission.type, value);
    }
}

std::string catalogueName(bool magnet) {
    if (magnet) {
        const GadgetConfig* gadget = GadgetConfig::getGadget(GadgetType::Magnet);
        return gadget ? gadget->name : std::string();
    }
    const WeaponConfig* pistol = WeaponConfig::getWeapon(WeaponType::Pistol);
    return pistol ? pistol->name : std::string();
}

TextFormat::Arg textArg(MissionTextArg kind, const Mission& mission, const MissionGoal& goal) {
    switch (kind) {
    case MissionTextArg::Target:
        return mission_rules::truncatedCount(goal.target);
    case MissionTextArg::IntervalStart:
        return mission.intervalStart;
    case MissionTextArg::IntervalEnd:
        return mission.intervalStart + mission.intervalLength;
    case MissionTextArg::Parameter:
        return goal.parameter;
    case MissionTextArg::Limit:
        return goal.limit;
    case MissionTextArg::MagnetName:
        return catalogueName(true);
    case MissionTextArg::PistolName:
        return catalogueName(false);
    case MissionTextArg::None:
        break;
    }
    return 0;
}

} // namespace

const MissionFamily* findMissionFamily(int id, const MissionGoal** goal) {
    for (std::size_t t = 0;; ++t) {
        const MissionFamilyTable table = familyTable(t);
        if (!table.rows) return nullptr;
        for (std::size_t r = 0; r < table.count; ++r) {
            for (const MissionGoal& candidate : table.rows[r].goals) {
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
    if (family.runAmount)
        accumulate(family, mission, held, run);
    else if (family.check)
        family.check(mission, run, held, goal);
}

namespace mission_rules {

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
    return run.getNumLoadedWeapons() == run.getNumLoadedWeapons(WeaponType::Pistol);
}

} // namespace mission_rules

void Mission::buildFamily() {
    const MissionGoal* goal = nullptr;
    const MissionFamily* family = findMissionFamily(type, &goal);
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
        if (!floats)
            updateTextWithLeft(mission_rules::truncatedCount(static_cast<double>(intTarget) - startValue));
        else if (startFloatValue != 0.0f)
            updateTextWithLeft(
                mission_rules::truncatedCount(static_cast<double>(floatTarget) - startFloatValue));
    }

    condition = [this, family, goal, held = family->initial](GameState* run) mutable {
        if (run) runMissionFamily(*family, *goal, *this, held, *run);
    };
}

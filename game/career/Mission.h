#pragma once
// One mission of a rank. There is one object per mission id in the process, made on its first
// request and kept (the run state holds pointers to the current rank's four missions without
// owning them). The accomplished and rewarded flags are read from the stored settings when the
// object is made. Game thread only.
#include <functional>
#include <vector>

#include "engine/base/Value.h"
#include "kinds/MilitarRangeType.h"

class GameState;

class Mission {
public:
    static constexpr int kMissionsPerRank = 4;
    static constexpr int kFirstUpgradeWeaponMission = 10450;

    // A new list of the rank's four missions in roster order (ranks 1 to 40); empty for any other
    // type. The caller owns the list, not the missions.
    static std::vector<Mission*> getMissions(MilitarRangeType type);
    // The cached mission of that id, made with these numbers on its first request.
    static Mission* getMission(int id, int sequenceNumber, int skipPrice);
    // Every mission of each rewarded rank, in ladder order, plus the accomplished missions of the
    // first rank that is not rewarded; later ranks are not counted.
    static int getNumAccomplishedMissions();
    // From an older save: every key that holds "Mission" and, after it, "Accomplished" is stored
    // with its old bool, unless the store holds true for it already. Missions made before keep
    // the flags they read.
    static void loadOldData(const engine::ValueMap& oldData);
    // Forgets every mission, so the next request reads the store again: a restart, for the host
    // and the tests. Pointers handed out before dangle.
    static void destroyMissions();

    // Unless accomplished, runs the mission's condition on the run. Called every frame of a run.
    void updateWithGameState(GameState* state);

    bool isAccomplished() const { return accomplished; }
    bool isRewarded() const { return rewarded; }
    // Set and store "Mission%dAccomplished" / "Mission%dRewarded", then synchronise.
    void setIsAccomplished(bool value);
    void setIsRewarded(bool value);
    // Clears both flags (stored) and removes the mission's "Mission%dAux" progress.
    void reset();
    // A fish mission (10280 to 10283) not yet accomplished.
    bool isFishNeeded() const { return type >= 10280 && type <= 10283 && !accomplished; }
    bool isBirdNeeded() const { return type == 10590 || type == 10591; } // whatever the flags
    bool isTheFirstUpgradeWeaponMission() const { return type == kFirstUpgradeWeaponMission; }

    int id = 0;
    int sequenceNumber = 0; // place in the career, 1..160
    int skipPrice = 0;      // special coins
    int type = 0;           // equal to id
    bool accomplished = false;
    bool rewarded = false;
    // The family's check: updates the progress and accomplishes the mission when its target is
    // met. Empty for a mission without one.
    std::function<void(Mission&, GameState&)> condition;

    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

private:
    Mission(int id, int sequenceNumber, int skipPrice);
};

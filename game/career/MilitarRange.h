#pragma once
// A military rank of the ladder: the player's current rank, its type and its level number. The
// catalogue compares the type with unlock ranks, the run state compares the level with the rating
// and upgrade thresholds and looks the rank's missions up by its type. Game thread only.
#include <string>

#include "engine/base/Value.h"
#include "kinds/MilitarRangeType.h"

class MilitarRange {
public:
    static constexpr int kNumRanges = 41; // the ladder's types run 1..41

    // The first rank of the ladder whose "MilitarRange%dRewarded" flag is not set, or the last
    // rank when all are; never null. Read from the stored settings at every call. The objects
    // live until the process ends.
    static MilitarRange* getCurrentRange();
    // From an older save: every key that holds "MilitarRange" and, after it, "Rewarded" is
    // stored with its old bool, unless the store holds true for it already.
    static void loadOldData(const engine::ValueMap& oldData);

    MilitarRangeType type = MilitarRangeType::None;
    int level = 0;             // the rank's place on the ladder, equal to its type number
    std::string miniImageName; // sprite frame of the rank's small insignia ("rangeMini01Private.png")

private:
    MilitarRange() = default;
};

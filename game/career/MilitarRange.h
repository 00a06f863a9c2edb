#pragma once
// A military rank of the ladder, as the catalogue reads it: the player's current rank and its
// type, which unlock ranks are compared with. A rank holds no missions or rewards. Game thread
// only.
#include "engine/base/Value.h"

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

    int type = 0; // the rank's MilitarRangeType number

private:
    MilitarRange() = default;
};

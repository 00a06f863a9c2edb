#pragma once
// A military rank of the ladder. The player holds the first rank whose reward has not been
// collected; its four missions are the ones worked on in runs. The catalogue compares the type
// with unlock ranks, the menus compare the level with the two unlock levels, the run state
// compares it with the rating threshold and looks the rank's missions up by its type.
//
// The ladder of the 41 ranks is built on the first request and kept: the objects are never freed
// while the process runs (a fresh director forgets them, so the next request reads the store
// again; pointers handed out before dangle). Game thread only.
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "kinds/MilitarRangeType.h"

class MilitarRange {
public:
    static constexpr int kNumRanges = 41; // the ladder's types run 1..41

    // One rank: its table row (name localised now, insignia frames; empty for a type outside the
    // table), its stored rewarded flag and its reward from "MilitarRangeReward". Only the
    // ladder builds ranks.
    explicit MilitarRange(MilitarRangeType type);

    // A new list of the ladder's ranks, types 1 to 41 in order. The caller owns the list, not the
    // ranks.
    static std::vector<MilitarRange*> getRanges();
    // The first rank of the ladder whose in-memory rewarded flag is false, or the last rank when
    // all are set; never null. It moves on as soon as setRewarded(true) is called on it.
    static MilitarRange* getCurrentRange();
    // Two-player mode from this level up; the rank-up screen announces it at exactly this level.
    static int getMultiplayerUnlockLevel() { return 3; }
    // Elite mode from this level up; announced at exactly this level.
    static int getEliteModeUnlockLevel() { return 10; }
    // From an older save: every key that holds both "MilitarRange" and "Rewarded" is stored with
    // its old bool, unless the store holds true for it already. Ranks built before keep the
    // flags they read.
    static void loadOldData(const engine::ValueMap& oldData);

    // Sets the flag and stores it under "MilitarRange%dRewarded"; the caller synchronizes.
    void setRewarded(bool value);
    bool isRewarded() const { return rewarded; }

    MilitarRangeType type = MilitarRangeType::None;
    std::string name;          // localised when the rank was built
    std::string imageName;     // large insignia frame
    std::string miniImageName; // small insignia frame
    bool rewarded = false;
    int level = 0; // equal to the type number
    int rewardCoins = 0;
    int rewardSpecialCoins = 0;

    MilitarRange(const MilitarRange&) = delete;
    MilitarRange& operator=(const MilitarRange&) = delete;
};

#include "career/MilitarRange.h"

#include <cstdio>

#include "core/profile/SDCloudUserDefaults.h"

MilitarRange* MilitarRange::getCurrentRange() {
    static MilitarRange ladder[kNumRanges];
    static const bool numbered = [] {
        for (int i = 0; i < kNumRanges; ++i) {
            ladder[i].type = static_cast<MilitarRangeType>(i + 1);
            ladder[i].level = i + 1;
        }
        return true;
    }();
    (void)numbered;
    for (int i = 0; i < kNumRanges - 1; ++i) {
        char key[40];
        std::snprintf(key, sizeof key, "MilitarRange%dRewarded", ladder[i].level);
        if (!SDCloudUserDefaults::getBoolForKey(key)) return &ladder[i];
    }
    return &ladder[kNumRanges - 1];
}

void MilitarRange::loadOldData(const engine::ValueMap& oldData) {
    bool changed = false;
    for (const auto& [key, value] : oldData) {
        const size_t at = key.find("MilitarRange");
        if (at == std::string::npos || key.find("Rewarded", at) == std::string::npos) continue;
        if (SDCloudUserDefaults::getBoolForKey(key)) continue;
        SDCloudUserDefaults::setBoolForKey(value.asBool(), key);
        changed = true;
    }
    if (changed) SDCloudUserDefaults::synchronize();
}

#include "career/MilitarRange.h"

#include <cstdio>

#include "core/profile/SDCloudUserDefaults.h"

namespace {

std::string rewardedKey(int level) {
    char key[40];
    std::snprintf(key, sizeof key, "MilitarRange%dRewarded", level);
    return key;
}

} // namespace

MilitarRange* MilitarRange::ladder() {
    static MilitarRange storage[kNumRanges];
    static const bool numbered = [] {
        for (int i = 0; i < kNumRanges; ++i) {
            storage[i].type = static_cast<MilitarRangeType>(i + 1);
            storage[i].level = i + 1;
        }
        return true;
    }();
    (void)numbered;
    return storage;
}

MilitarRange* MilitarRange::getCurrentRange() {
    MilitarRange* ranks = ladder();
    for (int i = 0; i < kNumRanges - 1; ++i)
        if (!ranks[i].isRewarded()) return &ranks[i];
    return &ranks[kNumRanges - 1];
}

std::vector<MilitarRange*> MilitarRange::getRanges() {
    MilitarRange* ranks = ladder();
    std::vector<MilitarRange*> list;
    list.reserve(kNumRanges);
    for (int i = 0; i < kNumRanges; ++i)
        list.push_back(&ranks[i]);
    return list;
}

bool MilitarRange::isRewarded() const {
    return SDCloudUserDefaults::getBoolForKey(rewardedKey(level));
}

void MilitarRange::setRewarded(bool rewarded) {
    SDCloudUserDefaults::setBoolForKey(rewarded, rewardedKey(level));
    SDCloudUserDefaults::synchronize();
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

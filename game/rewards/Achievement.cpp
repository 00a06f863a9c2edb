#include "rewards/Achievement.h"

#include <cstdio>
#include <memory>

#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"

namespace {

// The achievements' ids: groups of ten by theme; 10290 and 10350 do not exist.
constexpr int kIds[] = {
    10000, 10001, 10002, 10003, 10010, 10011, 10012, 10020, 10030, 10040, 10050, 10051, 10052, 10053, 10060,
    10061, 10070, 10071, 10080, 10090, 10100, 10101, 10110, 10111, 10120, 10121, 10130, 10131, 10132, 10140,
    10150, 10151, 10152, 10160, 10161, 10170, 10171, 10180, 10181, 10182, 10183, 10184, 10185, 10186, 10187,
    10188, 10190, 10191, 10192, 10200, 10210, 10220, 10230, 10240, 10241, 10250, 10260, 10261, 10262, 10270,
    10280, 10300, 10310, 10320, 10330, 10340, 10360, 10370, 10380, 10390, 10400, 10401,
};
static_assert(sizeof kIds / sizeof kIds[0] == 72, "the game has 72 achievements");

std::vector<std::unique_ptr<Achievement>>& table() {
    static std::vector<std::unique_ptr<Achievement>> achievements;
    return achievements;
}

} // namespace

Achievement::Achievement(int achievementId) : id(achievementId) {
    char key[48];
    std::snprintf(key, sizeof key, "Achievement%dAccomplished", id);
    accomplishedKey = key;
    accomplished = SDCloudUserDefaults::getBoolForKey(accomplishedKey);
}

std::vector<Achievement*> Achievement::getAchievements() {
    auto& achievements = table();
    if (achievements.empty()) {
        // A fresh director reads the stored flags again.
        engine::Director::getInstance()->addCacheHooks("achievements", nullptr, [] { table().clear(); });
        achievements.reserve(sizeof kIds / sizeof kIds[0]);
        for (int achievementId : kIds)
            achievements.emplace_back(new Achievement(achievementId));
    }
    std::vector<Achievement*> list;
    list.reserve(achievements.size());
    for (const auto& achievement : achievements)
        list.push_back(achievement.get());
    return list;
}

void Achievement::setIsAccomplished(bool value) {
    accomplished = value;
    SDCloudUserDefaults::setBoolForKey(value, accomplishedKey);
}

namespace {

// An achievement its hook unlocks without a check: stored as accomplished the first time.
void unlockDirectly(int achievementId) {
    for (Achievement* achievement : Achievement::getAchievements())
        if (achievement->id == achievementId && !achievement->isAccomplished())
            achievement->setIsAccomplished(true);
}

} // namespace

void Achievement::didOpenStatisticsMenu() {
    unlockDirectly(kStatisticsMenuAchievement);
}

void Achievement::didOpenCreditsMenu() {
    unlockDirectly(kCreditsMenuAchievement);
}

void Achievement::didPurchaseCharacter() {}
void Achievement::didPurchaseVehicle() {}
void Achievement::didPurchaseGadget() {}
void Achievement::didEquipGadget() {}
void Achievement::didUpgradeWeapon() {}

void Achievement::didGameStart(GameState*) {}
void Achievement::didFinishGame(GameState*) {}
void Achievement::didFinishTutorial() {}

void Achievement::loadOldData(const engine::ValueMap& oldData) {
    bool changed = false;
    for (const auto& [key, value] : oldData) {
        if (key.find("Achievement") == std::string::npos || key.find("Accomplished") == std::string::npos)
            continue;
        if (SDCloudUserDefaults::getBoolForKey(key)) continue;
        SDCloudUserDefaults::setBoolForKey(value.asBool(), key);
        changed = true;
    }
    if (changed) SDCloudUserDefaults::synchronize();
}

void Achievement::didKill(GameState*) {}
void Achievement::didDodge(GameState*) {}
void Achievement::didDestroySub(GameState*) {}
void Achievement::didLoadWeapon(GameState*) {}
void Achievement::didPickMoney(GameState*) {}
void Achievement::didPickPokerChip(GameState*) {}
void Achievement::didDestroyBox(GameState*) {}
void Achievement::didDestroyFriendBuoy(GameState*) {}
void Achievement::didTouchHelicopter() {}

void Achievement::didJump(GameState*) {}
void Achievement::didDive(GameState*) {}
void Achievement::didShot(GameState*) {}
void Achievement::didHitPlayer() {}
void Achievement::didReborn(GameState*) {}

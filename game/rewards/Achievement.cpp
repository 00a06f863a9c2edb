#include "rewards/Achievement.h"

#include <cstdio>
#include <memory>

#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"

namespace {

// Every achievement id, ascending.
constexpr int kAchievementIds[] = {
    10000, 10001, 10002, 10003, 10010, 10011, 10012, 10020, 10030, 10040, 10050, 10051, 10052, 10053, 10060,
    10061, 10070, 10071, 10080, 10090, 10100, 10101, 10110, 10111, 10120, 10121, 10130, 10131, 10132, 10140,
    10150, 10151, 10152, 10160, 10161, 10170, 10171, 10180, 10181, 10182, 10183, 10184, 10185, 10186, 10187,
    10188, 10190, 10191, 10192, 10200, 10210, 10220, 10230, 10240, 10241, 10250, 10260, 10261, 10262, 10270,
    10280, 10300, 10310, 10320, 10330, 10340, 10360, 10370, 10380, 10390, 10400, 10401};

// The game-services project's id of an achievement.
std::string configuredGameServicesId(int id) {
    return "skerrin.achievement." + std::to_string(id);
}

struct AchievementTable {
    std::vector<std::unique_ptr<Achievement>> owned;
    std::vector<Achievement*> list;
};

AchievementTable& table() {
    static AchievementTable instance;
    return instance;
}

} // namespace

Achievement::Achievement(int achievementId)
    : gameServicesId(configuredGameServicesId(achievementId)), id(achievementId) {
    char key[40];
    std::snprintf(key, sizeof key, "Achievement%dAccomplished", id);
    accomplishedKey = key;
    accomplished = SDCloudUserDefaults::getBoolForKey(accomplishedKey);
}

const std::vector<Achievement*>& Achievement::getAchievements() {
    AchievementTable& made = table();
    if (made.list.empty()) {
        static const bool hooked = [] {
            // A fresh director is a fresh game: the next use reads the stored flags again.
            engine::Director::getInstance()->addCacheHooks("achievements", nullptr, [] {
                table().list.clear();
                table().owned.clear();
            });
            return true;
        }();
        (void)hooked;
        for (int achievementId : kAchievementIds) {
            made.owned.emplace_back(new Achievement(achievementId));
            made.list.push_back(made.owned.back().get());
        }
    }
    return made.list;
}

void Achievement::setIsAccomplished(bool value) {
    accomplished = value;
    SDCloudUserDefaults::setBoolForKey(value, accomplishedKey);
    SDCloudUserDefaults::synchronize();
}

namespace {

// An achievement its hook unlocks without a check: stored as accomplished the first time.
void unlockDirectly(int achievementId) {
    for (Achievement* achievement : Achievement::getAchievements())
        if (achievement->getId() == achievementId && !achievement->isAccomplished())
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
void Achievement::didWasteMoney() {}

void Achievement::didGameStart(GameState*) {}
void Achievement::didFinishGame(GameState*) {}
void Achievement::didFinishTutorial() {}
void Achievement::didAccomplishMission() {}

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
void Achievement::didPlayPoker() {}
void Achievement::didDestroyBox(GameState*) {}
void Achievement::didDestroyFriendBuoy(GameState*) {}
void Achievement::didTouchHelicopter() {}

void Achievement::didJump(GameState*) {}
void Achievement::didDive(GameState*) {}
void Achievement::didShot(GameState*) {}
void Achievement::didHitPlayer() {}
void Achievement::didReborn(GameState*) {}

void Achievement::didDailyReward() {}

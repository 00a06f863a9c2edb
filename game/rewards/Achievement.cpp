#include "rewards/Achievement.h"

#include "core/profile/SDCloudUserDefaults.h"

void Achievement::didPurchaseCharacter() {}
void Achievement::didPurchaseVehicle() {}
void Achievement::didPurchaseGadget() {}
void Achievement::didEquipGadget() {}
void Achievement::didUpgradeWeapon() {}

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
void Achievement::didDestroyBox(GameState*) {}
void Achievement::didDestroyFriendBuoy(GameState*) {}
void Achievement::didTouchHelicopter() {}

void Achievement::didJump(GameState*) {}
void Achievement::didDive(GameState*) {}
void Achievement::didShot(GameState*) {}
void Achievement::didHitPlayer() {}
void Achievement::didReborn(GameState*) {}

void Achievement::didSkipMission() {}

void Achievement::didAccomplishRange() {}

#include "rewards/Achievement.h"

void Achievement::didPurchaseCharacter() {}
void Achievement::didPurchaseVehicle() {}
void Achievement::didPurchaseGadget() {}
void Achievement::didEquipGadget() {}
void Achievement::didUpgradeWeapon() {}

void Achievement::didKill(GameState*) {}
void Achievement::didDodge(GameState*) {}
void Achievement::didDestroySub(GameState*) {}
void Achievement::didLoadWeapon(GameState*) {}
void Achievement::didPickMoney(GameState*) {}
void Achievement::didTouchHelicopter() {}

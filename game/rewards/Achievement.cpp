#include "rewards/Achievement.h"

void Achievement::didPurchaseCharacter() {}
void Achievement::didPurchaseVehicle() {}
void Achievement::didPurchaseGadget() {}
void Achievement::didEquipGadget() {}
void Achievement::didUpgradeWeapon() {}

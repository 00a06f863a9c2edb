#pragma once
// The achievement hooks the catalogue calls after a purchase, an equip or an upgrade. Each runs
// the stored check of its achievements; until the achievements exist there is nothing to check.
// Game thread only.
class Achievement {
public:
    static void didPurchaseCharacter();
    static void didPurchaseVehicle();
    static void didPurchaseGadget();
    static void didEquipGadget();
    static void didUpgradeWeapon();
};

#pragma once
// The achievement hooks the catalogue calls after a purchase, an equip or an upgrade. There is
// no achievement list, so each hook checks nothing. Game thread only.
class Achievement {
public:
    static void didPurchaseCharacter();
    static void didPurchaseVehicle();
    static void didPurchaseGadget();
    static void didEquipGadget();
    static void didUpgradeWeapon();
};

#pragma once
// What a shop card reports after its button bought, upgraded, equipped or took off an item, or
// found the balance short. The card never owns its delegate; with none it reports nothing.
#include "kinds/AvatarType.h"
#include "kinds/GadgetType.h"
#include "kinds/VehicleType.h"
#include "kinds/WeaponType.h"

class ShopItemDelegate {
public:
    virtual ~ShopItemDelegate() = default;

    virtual void didNotEnoughCoins() = 0;
    virtual void didNotEnoughSpecialCoins() = 0;
    virtual void didBuyAvatar(AvatarType avatar) = 0;
    virtual void didBuyVehicle(VehicleType vehicle) = 0;
    virtual void didBuyGadget(GadgetType gadget) = 0;
    virtual void didUpgradeWeapon(WeaponType weapon) = 0;
    virtual void didEquipAvatar(AvatarType avatar) = 0;
    virtual void didEquipVehicle(VehicleType vehicle) = 0;
    virtual void didEquipGadget(GadgetType gadget) = 0;
    virtual void didUnequipGadget(GadgetType gadget) = 0;
};

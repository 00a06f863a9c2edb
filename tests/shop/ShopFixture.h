#pragma once
// The shop scene reached as a player reaches it: through the scene manager's switch, from the
// main menu or from a finished run's game-over screen, with its body, header and cards built
// from the real catalogue. Captures land under build/<preset>/captures/ like the widgets'.
#include <functional>
#include <string>
#include <vector>

#include "ShopWidgetFixture.h"
#include "shop/ShopItemDelegate.h"

class GameScene;
class GameState;
class ShopItem;
class ShopLayer;
class ShopScene;

class ShopTest : public ShopWidgetTest {
protected:
    // Hands the scene to the scene manager and waits until its doors have opened.
    void switchTo(engine::Scene* scene);
    // The shop as the main menu's button opens it, `setUp` run on it right after create.
    ShopScene* openShop(const std::function<void(ShopScene*)>& setUp = {}, bool takeRunState = false);
    // A play scene showing a finished run, the running scene afterwards.
    GameScene* runFinishedRun();

    static ShopLayer* body();
    static ShopScene* runningShop();
    // The cards the scroll shows, in order.
    static std::vector<ShopItem*> shownCards();
    static int restingIndex();
    static void setBalances(int coins, int specialCoins);
};

// Every report of a card, in order, as text ("didBuyAvatar 3").
class RecordingShopDelegate : public ShopItemDelegate {
public:
    void didNotEnoughCoins() override { reports.push_back("didNotEnoughCoins"); }
    void didNotEnoughSpecialCoins() override { reports.push_back("didNotEnoughSpecialCoins"); }
    void didBuyAvatar(AvatarType t) override { note("didBuyAvatar", static_cast<int>(t)); }
    void didBuyVehicle(VehicleType t) override { note("didBuyVehicle", static_cast<int>(t)); }
    void didBuyGadget(GadgetType t) override { note("didBuyGadget", static_cast<int>(t)); }
    void didUpgradeWeapon(WeaponType t) override { note("didUpgradeWeapon", static_cast<int>(t)); }
    void didEquipAvatar(AvatarType t) override { note("didEquipAvatar", static_cast<int>(t)); }
    void didEquipVehicle(VehicleType t) override { note("didEquipVehicle", static_cast<int>(t)); }
    void didEquipGadget(GadgetType t) override { note("didEquipGadget", static_cast<int>(t)); }
    void didUnequipGadget(GadgetType t) override { note("didUnequipGadget", static_cast<int>(t)); }

    std::vector<std::string> reports;

private:
    void note(const char* what, int type) {
        reports.push_back(std::string(what) + " " + std::to_string(type));
    }
};

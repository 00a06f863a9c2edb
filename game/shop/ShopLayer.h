#pragma once
// The body of the shop scene: four category tabs along the bottom with their counts of new
// items (fixed when the shop opens), the four small gadget slots in the top row right of the
// back button, and between them a paged carousel of item cards. One card per catalogue item is
// made once (57 with the shipped catalogue) and kept in its category's list; the scroll holds
// the cards of the category shown, in an order of its own:
//   weapons     type order, locked weapons left out; resting on the last new one (none while
//               the shop's first-upgrade tutorial is set)
//   characters  the equipped avatar first, then the others; resting on the last new one
//   vehicles    the same with the vehicles
//   gadgets     the equipped gadgets first, then the others; resting on the last new one, else
//               on the last equipped one
// It is the delegate of its cards, of the scroll and of its slots, and takes the back key when
// nothing above it does. Children: the tab-and-slot menu (z 3) and the scroll (z 0, tag 1).
// Game thread only; it expects a shop scene to be the running scene.
#include <array>
#include <string>

#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/ScrollLayerDelegate.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "shop/GadgetSlotDelegate.h"
#include "shop/ShopCategory.h"
#include "shop/ShopItemDelegate.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
} // namespace engine
class GadgetSlot;
class ItemConfig;
class PagedScrollLayer;
class ShopItem;
class ShopScene;

class ShopLayer : public engine::Layer,
                  public ScrollLayerDelegate,
                  public GadgetSlotDelegate,
                  public ShopItemDelegate,
                  public AndroidBackButtonDelegate {
public:
    static constexpr int kScrollTag = 1;
    static constexpr int kTabLabelTag = 2; // on both images of a tab
    static constexpr int kTabBadgeTag = 3;

    ShopLayer() = default;
    static ShopLayer* create(); // autoreleased; null only when the engine's layer fails
    // The same, with cards made ahead (`ShopItem::create`, no item yet): the layer takes its
    // cards from them, from the back, and makes the rest itself.
    static ShopLayer* create(engine::Vector<ShopItem*> blankCards);
    // The cards a layer makes: one per catalogue item, and one it measures.
    static size_t getCardCount();
    // Builds the layer and shows the weapons.
    bool init();
    ~ShopLayer() override;

    void loadWeaponsWithAnimation(bool animated);
    void loadAvatars();
    void loadVehicles();
    void loadGadgets();
    // Shows the item's category and centres its card at once; the characters when no category
    // holds the card (a locked weapon, or a null item).
    void runScrollToItem(ItemConfig* item);
    // The slots show the profile's gadgets; every gadget card is refreshed.
    void updateGadgets();

    // A tab of two images each carrying the text (tag 2) and, with count > 0, a badge of it.
    static engine::MenuItemSprite* createCategoryItem(const std::string& text, int count);
    // A lit tab looks pressed; pressing it swaps its look while the finger is down.
    static void lightCategoryItem(engine::MenuItemSprite* tab, bool lit);

    // --- ScrollLayerDelegate ---
    void didBeganToScroll() override {}
    void didScrollToIndex(int index) override; // "scrollClick.ogg"
    void didFinishScrollToIndex(int) override {}

    // --- ShopItemDelegate ---
    void didNotEnoughCoins() override {}
    void didNotEnoughSpecialCoins() override {}
    void didBuyAvatar(AvatarType avatar) override; // weapons may have been unlocked
    void didBuyVehicle(VehicleType) override {}
    void didBuyGadget(GadgetType) override {}
    void didUpgradeWeapon(WeaponType) override {}
    void didEquipAvatar(AvatarType avatar) override;
    void didEquipVehicle(VehicleType vehicle) override;
    void didEquipGadget(GadgetType gadget) override;
    void didUnequipGadget(GadgetType gadget) override;

    // Outside the gadgets it shows them; within them it opens the layer that removes one.
    void didTapGadgetSlot(GadgetType gadget) override;
    // Ignored while the first-upgrade tutorial is set; else didTapBackButton.
    void didTapAndroidBackButton() override;
    // To the main menu with a new run state, whatever run the shop holds.
    void didTapBackButton();

    void didTapWeaponTabButton();
    void didTapCharacterTabButton();
    void didTapVehicleTabButton();
    void didTapGadgetTabButton();

    void refreshAvatars();
    void refreshVehicles();
    void refreshGadgets();
    void refreshWeapons();
    PagedScrollLayer* getScroll() const;
    ShopScene* getShopScene() const;     // the running scene as a shop; null when it is none
    std::string getScrollString() const; // "Avatar", "Vehicle", "Weapon", "Gadget"
    float getCardScale() const { return _cardScale; }

    engine::Vector<ShopItem*> _blankCards; // made ahead, taken by init
    engine::Vector<ShopItem*> avatarCards;
    engine::Vector<ShopItem*> vehicleCards;
    engine::Vector<ShopItem*> gadgetCards;
    engine::Vector<ShopItem*> weaponCards;
    ShopCategory currentCategory = ShopCategory::Weapons;
    std::array<GadgetSlot*, 4> gadgetSlots{}; // children of the menu
    engine::MenuItemSprite* characterTab = nullptr;
    engine::MenuItemSprite* vehicleTab = nullptr;
    engine::MenuItemSprite* weaponTab = nullptr;
    engine::MenuItemSprite* gadgetTab = nullptr;

private:
    bool tutorialSet() const;
    // Sets the category, lights its tab and empties the scroll.
    void beginLoad(ShopCategory category);
    // Jumps to entry 0 and glides to `target`, or bounces once where there is nowhere to go.
    void aim(int target, bool bounce);
    void endLoad(const char* event);
    // The equipped card first, then the others; resting on the last new one.
    void loadEquippedFirst(const engine::Vector<ShopItem*>& cards);
    static void refreshAll(const engine::Vector<ShopItem*>& cards);

    float _cardScale = 1.0f;
};

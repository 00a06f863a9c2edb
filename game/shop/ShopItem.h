#pragma once
// One card of the shop: a catalogue item (avatar, vehicle, gadget or weapon) with its preview,
// name, description or weapon statistics, its lock and one button whose text and price follow
// the item's state. Read from "ShopItem.ccbi"; the children below are found by tag.
//
// The button, by the first matching row:
//   forwarding mode                        "MISSION_GET_IT", white, no price
//   weapon at level 5                      no button
//   weapon below level 5 (locked or not)   "SHOP_UPGRADE" with the next level's price
//   other kinds, locked                    "SHOP_BUY_NOW" with the locked price
//   other kinds, not owned                 "SHOP_BUY" with the unlocked price
//   other kinds, owned and equipped        "SHOP_EQUIPED" in green, no price
//   other kinds, owned, not equipped       "SHOP_AVAILABLE" in blue, no price
// A price shows its coins when it has any, else its special coins, else "SHOP_FREE".
//
// The card neither owns its item (catalogue items live for the whole program) nor its
// delegate. Game thread only.
#include <string>

#include "catalogue/ItemPrice.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
} // namespace engine
class ItemConfig;
class WeaponConfig;
class ShopItemDelegate;

class ShopItem : public engine::Node {
public:
    // The layout's tags.
    enum Tag {
        kBackgroundTag = 1,
        kMenuTag = 2,
        kButtonTag = 3, // inside the menu
        kTitleTag = 4,
        kDescriptionTag = 5,
        kButtonActionTag = 6,
        kButtonPriceTag = 7,
        kPreviewTag = 9,
        kWeapon1Tag = 10, // .. 13
        kCoinTag = 14,
        kSpecialCoinTag = 15,
        kStar1Tag = 16, // .. 20
        kPreviewFrameTag = 21,
        kNewItemTag = 24,
        kMultiplierSpriteTag = 25,
        kMultiplierLabelTag = 26,
        kMultiplierTickTag = 27,
        kLockedRibbonTag = 28,
        kLockedLockTag = 29,
        kLockedLabelTag = 30,
        kDamageTitleTag = 31,   // speed, ammunition, special: 32 .. 34
        kDamageValueTag = 35,   // .. 38
        kDamageUpgradeTag = 39, // speed, ammunition: 40, 41
    };
    static constexpr int kBlinkActionTag = 1;
    static constexpr const char* kLayoutFile = "ShopItem.ccbi";
    static constexpr float kSelectVoiceDelay = 0.35f; // s from an avatar's equip to its voice

    // Autoreleased, showing nothing meaningful until loadConfig. Null, with one log line, when
    // the layout is missing or lacks one of its tagged children.
    static ShopItem* create();
    bool init();
    // The one-time setup after the layout is read, run by create: records the layout's values,
    // sets the statistic titles, starts the upgrade labels' blink and binds the button. False
    // when a tagged child is missing.
    bool configure();

    // Shows the item; called again whenever its state may have changed. Reloading an unchanged
    // item leaves the card as it was.
    void loadConfig(ItemConfig* item);
    void refresh(); // loadConfig(config), when an item is loaded
    // In forwarding mode the button reads "MISSION_GET_IT"; a change reloads the card.
    void setShopForwarding(bool forwarding);
    // The button's callback: buys the item (a weapon: its next level) when the balances cover
    // its price (coins checked first, an equal balance is enough), equips what is owned, takes
    // an equipped gadget off, or opens the shop's replacement layer when an owned gadget finds
    // the four slots full; then reports to the delegate. A purchase is one batch of the store:
    // the owned flag or level, the balances and spent totals, and the equipment that follows.
    void didTapButton();

    // Button states; each ends with fitButtonLabels().
    void setButtonPrice(ItemPrice price, const std::string& action);
    void setButtonEquiped();
    void setButtonAvailable();
    void setButtonForwarding();
    void setButtonNoAction(); // no button, labels or currency icons
    // A visible price: both labels back to their laid-out places, shrunk to their widths.
    // Without one: the action label alone, centred on the button.
    void fitButtonLabels();

    void showWeaponStats(bool visible); // tags 31 to 41
    void showWeapons(bool visible);     // tags 10 to 13
    void showStars(bool visible);       // tags 16 to 20
    void showMultiplier(bool visible, bool owned);

    // After a purchase, an upgrade or an equip: a copy of the preview (and of the star of a
    // weapon's level) grows to twice its size while it fades out in 0.5 s.
    void runShineAnimation();
    // On a weapon upgrade, at a point of the card (the newly lit star): smoke, an explosion,
    // a halo, a ring, a small melt and one of the three rocket hits.
    void runSparklesAnimation(const engine::Vec2& position);
    // Fades the label to 150 and back in 1 s, for ever, under action tag 1; a label already
    // blinking is left alone.
    static void runBlinkUpgradeLabelAction(engine::Label* label);

    engine::Sprite* getBackground() const;
    engine::Menu* getMenu() const;
    engine::MenuItemSprite* getButton() const;
    engine::Label* getTitleLabel() const;
    engine::Label* getDescriptionLabel() const;
    engine::Label* getButtonActionLabel() const;
    engine::Label* getButtonPriceLabel() const;
    engine::Sprite* getPreviewSprite() const;
    engine::Sprite* getWeapon1() const;
    engine::Sprite* getWeapon2() const;
    engine::Sprite* getWeapon3() const;
    engine::Sprite* getWeapon4() const;
    engine::Sprite* getCoin() const;
    engine::Sprite* getSpecialCoin() const;
    engine::Sprite* getStar1() const;
    engine::Sprite* getStar2() const;
    engine::Sprite* getStar3() const;
    engine::Sprite* getStar4() const;
    engine::Sprite* getStar5() const;
    engine::Sprite* getPreviewFrameSprite() const;
    engine::Sprite* getNewItemSprite() const;
    engine::Sprite* getMultiplierSprite() const;
    engine::Label* getMultiplierLabel() const;
    engine::Sprite* getMultiplierTick() const;
    engine::Sprite* getLockedRibbon() const;
    engine::Sprite* getLockedLock() const;
    engine::Label* getLockedLabel() const;
    engine::Label* getWeaponDamageTitleLabel() const;
    engine::Label* getWeaponSpeedTitleLabel() const;
    engine::Label* getWeaponAmmoTitleLabel() const;
    engine::Label* getWeaponSpecialTitleLabel() const;
    engine::Label* getWeaponDamageValueLabel() const;
    engine::Label* getWeaponSpeedValueLabel() const;
    engine::Label* getWeaponAmmoValueLabel() const;
    engine::Label* getWeaponSpecialValueLabel() const;
    engine::Label* getWeaponDamageUpgradeLabel() const;
    engine::Label* getWeaponSpeedUpgradeLabel() const;
    engine::Label* getWeaponAmmoUpgradeLabel() const;

    ItemConfig* config = nullptr;         // not owned; null until loadConfig
    ShopItemDelegate* delegate = nullptr; // not owned; set by the host right after create
    bool shopForwarding = false;
    // As laid out.
    engine::Vec2 actionLabelPosition;
    engine::Vec2 priceLabelPosition;
    float buttonLabelScale = 1.0f;    // the price label's; the most either button label takes
    float actionLabelMaxWidth = 0.0f; // width x scale
    float priceLabelMaxWidth = 0.0f;
    float descriptionScale = 1.0f;

protected:
    ShopItem() = default;

private:
    // On: an avatar or vehicle for player 1, a gadget into the first empty slot; reported.
    void equip();
    void showWeapon(WeaponConfig* weapon);
    void showLock(const ItemConfig* item);
    void showTextButton(const char* textKey, const engine::Color3B& color);
    engine::Vec2 getButtonPosition() const; // in the card's space
    engine::Sprite* spriteAt(int tag) const;
    engine::Label* labelAt(int tag) const;

    engine::Vec2 _previewPosition; // as laid out: a weapon raises and enlarges its preview
    float _previewScale = 1.0f;
};

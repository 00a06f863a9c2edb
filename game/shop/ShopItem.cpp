/*
 * Drives one shop card that shows a catalogue item and sells, upgrades, equips or forwards to it.
 * init reads the layout and configure checks its tagged children and records their laid-out scales
 * and positions; only then may loadConfig fill the card. loadConfig can run again for another item
 * or after a change, so it resets what an earlier item altered. A tap goes to didTapButton, which
 * reads the state of the item afresh, changes profile and item, reloads the card and then tells
 * the delegate.
 */
#include "shop/ShopItem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/ItemConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "core/services/GAHelper.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/LabelFitting.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "play/effects/Sfx.h"
#include "rewards/Achievement.h"
#include "shop/ItemPurchase.h"
#include "shop/ShopItemDelegate.h"
#include "shop/ShopScene.h"

namespace {

using engine::Color3B;

const Color3B kCoinsColor(255, 243, 47);
const Color3B kSpecialCoinsColor(149, 203, 38);
const Color3B kFreeColor(207, 253, 75);
const Color3B kEquippedColor(149, 203, 38);
const Color3B kAvailableColor(19, 225, 249);
const Color3B kForwardingColor(255, 255, 255);
const Color3B kUpgradeColor(96, 255, 0);

// configure refuses a layout in which one of these tags is not a sprite. Later code uses the
// results of spriteAt without a null test, so a tag newly used that way belongs in this list too.
constexpr int kSpriteTags[] = {ShopItem::kBackgroundTag,
                               ShopItem::kPreviewTag,
                               10,
                               11,
                               12,
                               13,
                               ShopItem::kCoinTag,
                               ShopItem::kSpecialCoinTag,
                               16,
                               17,
                               18,
                               19,
                               20,
                               ShopItem::kPreviewFrameTag,
                               ShopItem::kNewItemTag,
                               ShopItem::kMultiplierSpriteTag,
                               ShopItem::kMultiplierTickTag,
                               ShopItem::kLockedRibbonTag,
                               ShopItem::kLockedLockTag};
// The same contract for labelAt: a tag listed here is known to be a label once configure has
// succeeded.
constexpr int kLabelTags[] = {ShopItem::kTitleTag,
                              ShopItem::kDescriptionTag,
                              ShopItem::kButtonActionTag,
                              ShopItem::kButtonPriceTag,
                              ShopItem::kMultiplierLabelTag,
                              ShopItem::kLockedLabelTag,
                              31,
                              32,
                              33,
                              34,
                              35,
                              36,
                              37,
                              38,
                              39,
                              40,
                              41};
// The loops over the stat labels count from the first tag to the last, so the tags between them
// must stay unbroken and belong to labels.
constexpr int kFirstStatTag = ShopItem::kDamageTitleTag;
constexpr int kLastStatTag = ShopItem::kDamageUpgradeTag + 2;

// In the order of the title tags: configure gives entry i to kDamageTitleTag + i. The value labels
// follow the same order.
const char* const kStatTitleKeys[] = {"WEAPON_FIRE_POWER", "WEAPON_FIRE_RATE", "WEAPON_AMMO",
                                      "WEAPON_SPECIAL"};

float scaledWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

// Shrinks the node so that it is at most `width` wide once scaled; never grows it.
void fitWidth(engine::Node* node, float width) {
    // The content width is the unscaled one, so width / own is the scale that just fits. A label
    // 200 wide at scale 0.8 with a limit of 100 gets 0.5. An empty label has no width and keeps
    // its scale, which avoids dividing by zero.
    const float own = node->getContentSize().width;
    if (own > 0.0f) node->setScale(std::min(node->getScaleX(), width / own));
}

// A rate that is not a positive finite number has no speed.
bool hasSpeed(float fireRate) {
    return fireRate > 0.0f && std::isfinite(fireRate);
}
// The speed figure of a weapon, 10 / its fire rate (seconds between two shots), in floats as
// the rates are (10 / 0.2 is 50); 0 without a speed, the largest int for a rate near 0.
int speedOf(float fireRate) {
    if (!hasSpeed(fireRate)) return 0;
    const float speed = 10.0f / fireRate;
    // 2147483648 is 2^31, the first float above the int range, and converting such a value to int
    // is undefined. Below it the fraction is cut off: a rate of 0.3 gives 33.
    return speed >= 2147483648.0f ? INT_MAX : static_cast<int>(speed);
}

// The format must take exactly one int. The buffer has room for an int with its sign and the few
// characters the callers add; snprintf would cut off anything longer.
std::string formatInt(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A blink stopped halfway leaves the label at some opacity between 150 and 255, so full opacity is
// put back by hand.
void stopBlink(engine::Label* label) {
    label->stopActionByTag(ShopItem::kBlinkActionTag);
    label->setOpacity(255);
}

} // namespace

ShopItem* ShopItem::create() {
    return engine::createRef(new (std::nothrow) ShopItem());
}

// The layout has to be read before configure, which looks up the children it made. A failure at
// any of the three steps makes init fail.
bool ShopItem::init() {
    if (!engine::Node::init()) return false;
    if (!LayoutReaderHelper::readNodeFromFile(kLayoutFile, this)) return false;
    return configure();
}

// Gives null both for a missing child and for a child of another type, which is what lets
// configure test presence and type in one call.
engine::Sprite* ShopItem::spriteAt(int tag) const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(tag));
}
engine::Label* ShopItem::labelAt(int tag) const {
    return dynamic_cast<engine::Label*>(getChildByTag(tag));
}

// Runs once on the fresh layout. The measurements must be taken before any text, scale or position
// is changed, because they are the baseline that later loads return to.
bool ShopItem::configure() {
    // Every child is looked up by tag from here on; a layout without one is refused whole.
    bool complete = getMenu() && getButton();
    for (int tag : kSpriteTags)
        complete = complete && spriteAt(tag);
    for (int tag : kLabelTags)
        complete = complete && labelAt(tag);
    // Refusing here is what allows the rest of the class to use its children without null tests.
    if (!complete) {
        engine::log("ShopItem: %s lacks a tagged child", kLayoutFile);
        return false;
    }

    getDescriptionLabel()->setAlignment(engine::TextHAlignment::Center);
    shopForwarding = false;
    config = nullptr;
    delegate = nullptr;

    // Later fits start from these laid-out values instead of the current ones. Starting from the
    // current scale would let one long text leave the label small for the next short one.
    descriptionScale = getDescriptionLabel()->getScale();
    actionLabelPosition = getButtonActionLabel()->getPosition();
    priceLabelPosition = getButtonPriceLabel()->getPosition();
    buttonLabelScale = getButtonPriceLabel()->getScale();
    // The drawn width of the placeholder text in the layout becomes the limit for the texts that
    // replace it.
    actionLabelMaxWidth = scaledWidth(getButtonActionLabel());
    priceLabelMaxWidth = scaledWidth(getButtonPriceLabel());
    _previewPosition = getPreviewSprite()->getPosition();
    _previewScale = getPreviewSprite()->getScale();

    const float cardWidth = getContentSize().width;
    for (int i = 0; i < 4; ++i) {
        engine::Label* title = labelAt(kDamageTitleTag + i);
        title->setString(LocalizedString(kStatTitleKeys[i]));
        // Each stat title gets at most 40% of the card's width: 120 on a card 300 wide.
        fitWidth(title, 0.4f * cardWidth);
    }
    // These three labels get their colour and blink once, here. Afterwards showWeapon only changes
    // their text, place and visibility.
    for (int tag = kDamageUpgradeTag; tag <= kLastStatTag; ++tag) {
        labelAt(tag)->setColor(kUpgradeColor);
        runBlinkUpgradeLabelAction(labelAt(tag));
    }

    // The callback captures a bare pointer to the card. The button sits inside the card's own
    // menu, and didTapButton takes a reference for the length of the call.
    getButton()->setCallback([this](engine::Ref*) { didTapButton(); });
    // The pressed image brightens what lies behind it. A pressed image that is missing or not a
    // sprite is left alone.
    if (auto* selected = dynamic_cast<engine::Sprite*>(getButton()->getSelectedImage()))
        selected->setBlendFunc(engine::kAdditive);
    return true;
}

// Fills the card in a fixed order: visibility by kind first, then the details of the kind, then
// lock and button, and the fitting last, when the texts are final. A null item leaves the card as
// it was.
void ShopItem::loadConfig(ItemConfig* item) {
    if (!item) return;
    config = item;
    getPreviewSprite()->setSpriteFrame(item->image);
    getNewItemSprite()->setVisible(item->isNew());
    getTitleLabel()->setString(item->name);
    getDescriptionLabel()->setString(item->description);
    getDescriptionLabel()->setVisible(!item->isWeapon());
    showWeapons(item->isAvatar());
    const VehicleConfig* vehicle = item->asVehicle();
    // Boats show no multiplier. For other vehicles, owning one adds the tick and dims the figure.
    showMultiplier(vehicle && vehicle->type != VehicleType::Boat, item->isPurchased());
    showStars(item->isWeapon());
    // Turns on the upgrade labels as well; showWeapon, called further down, hides those whose
    // figure does not change. The two calls must keep this order.
    showWeaponStats(item->isWeapon());

    // A weapon raises and enlarges its preview over a hidden frame; the other kinds keep both
    // as laid out.
    getPreviewSprite()->setPosition(_previewPosition);
    // Undoes what showWeapon did if the card last held a weapon.
    getPreviewSprite()->setScale(_previewScale);
    getPreviewFrameSprite()->setVisible(true);
    if (AvatarConfig* avatar = item->asAvatar()) {
        for (int i = 0; i < 4; ++i)
            if (avatar->weapons[i]) spriteAt(kWeapon1Tag + i)->setSpriteFrame(avatar->weapons[i]->image);
    } else if (WeaponConfig* weapon = item->asWeapon()) {
        showWeapon(weapon);
    } else if (vehicle) {
        // The multiplier is a fraction and the cast cuts off the rest: 0.25 shows as +25%, 0.125
        // as +12%.
        getMultiplierLabel()->setString(formatInt("+%d%%", static_cast<int>(vehicle->multiplier * 100.0f)));
    }

    // Chooses the button for the kinds other than weapons, whose button showWeapon has already
    // set.
    showLock(item);
    // Must follow both button choices, since it replaces whichever they made.
    if (shopForwarding) setButtonForwarding();

    // Computed from scale 1, not from the current scale, so a shorter title grows back. On a card
    // 300 wide a title of 450 gets 270 / 450 = 0.6.
    engine::Label* title = getTitleLabel();
    if (title->getContentSize().width > 0.0f)
        title->setScale(std::min(0.9f * getContentSize().width / title->getContentSize().width, 1.0f));
    engine::Label* price = getButtonPriceLabel();
    if (price->getContentSize().width > 0.0f)
        price->setScale(std::min(buttonLabelScale, priceLabelMaxWidth / price->getContentSize().width));

    const engine::Sprite* background = getBackground();
    // The share of the background's height that the description may fill. With a background drawn
    // 300 by 400, a gadget gets a box of 270 by 140 and the other kinds 270 by 72.
    const float height = item->isGadget() ? 0.35f : 0.18f;
    scaleLabelWithContentSize(
        getDescriptionLabel(),
        engine::Size(0.9f * background->getContentSize().width * background->getScaleX(),
                     background->getContentSize().height * background->getScaleY() * height),
        descriptionScale);
}

// Fills in the weapon's figures and picks its button. It expects loadConfig to have just reset the
// preview and made the stat labels visible.
void ShopItem::showWeapon(WeaponConfig* weapon) {
    const int level = weapon->level;
    engine::Sprite* preview = getPreviewSprite();
    const engine::Sprite* frame = getPreviewFrameSprite();
    // The frame is hidden below but still gives the place: a frame 200 high puts the preview 24
    // above the frame's position.
    preview->setPosition(frame->getPosition() + engine::Vec2(0.0f, 0.12f * frame->getContentSize().height));
    preview->setScale(1.2f);
    getPreviewFrameSprite()->setVisible(false);

    // Star i is lit from level i on, so level 3 lights the first three and level 0 none.
    for (int i = 1; i <= 5; ++i)
        spriteAt(kStar1Tag + i - 1)->setSpriteFrame(level >= i ? "armoryStarOn.png" : "armoryStarOff.png");

    getWeaponDamageValueLabel()->setString(formatInt("%d", weapon->getFirePower()));
    getWeaponSpeedValueLabel()->setString(formatInt("%d%%", speedOf(weapon->getFireRate())));
    // A maximum of -1 means unlimited ammunition and is shown as a word.
    getWeaponAmmoValueLabel()->setString(weapon->getMaxAmmo() == -1
                                             ? std::string(LocalizedString("WEAPON_INFINITE_AMMO"))
                                             : formatInt("%d", weapon->getMaxAmmo()));

    // The special stays a question mark up to level 3. At level 4 it is revealed, blinking in the
    // upgrade colour, and above that it is plain white. The blink is stopped explicitly because
    // the label is reused across levels and items.
    engine::Label* special = getWeaponSpecialValueLabel();
    if (level <= 3) {
        special->setString("?");
        special->setColor(Color3B::WHITE);
        stopBlink(special);
    } else if (level == 4) {
        special->setString(weapon->getLastUpgradeDescription());
        special->setColor(kUpgradeColor);
        runBlinkUpgradeLabelAction(special);
    } else {
        special->setString(weapon->getLastUpgradeDescription());
        special->setColor(Color3B::WHITE);
        stopBlink(special);
    }
    if (level != 0) fitWidth(special, 0.4f * getContentSize().width);

    // An upgrade label only where the next level changes the figure, just after the figure.
    auto showUpgrade = [](engine::Label* upgrade, const engine::Label* value, bool changes,
                          const std::string& text) {
        upgrade->setVisible(changes);
        if (!changes) return;
        upgrade->setString(text);
        // Measured from the value's current text, so the value labels have to be filled before
        // this runs. A value at x 100 drawn 40 wide puts the upgrade at 140.
        upgrade->setPositionX(value->getPositionX() + scaledWidth(value));
    };
    showUpgrade(getWeaponDamageUpgradeLabel(), getWeaponDamageValueLabel(),
                weapon->getNextUpgradeFirePower() != weapon->getFirePower(),
                formatInt("\u00ac%d", weapon->getNextUpgradeFirePower()));
    // hasSpeed is asked as well because a rate that is not a number differs from every rate and
    // would otherwise count as a change. The text is built even when the label stays hidden, and
    // speedOf gives 0 for such a rate.
    const float nextRate = weapon->getNextUpgradeFireRate();
    showUpgrade(getWeaponSpeedUpgradeLabel(), getWeaponSpeedValueLabel(),
                hasSpeed(nextRate) && nextRate != weapon->getFireRate(),
                formatInt("\u00ac%d%%", speedOf(nextRate)));
    showUpgrade(getWeaponAmmoUpgradeLabel(), getWeaponAmmoValueLabel(),
                weapon->getNextUpgradeMaxAmmo() != weapon->getMaxAmmo(),
                formatInt("\u00ac%d", weapon->getNextUpgradeMaxAmmo()));

    // At the highest level there is no next price to ask for, so the button goes away.
    if (level < WeaponConfig::kMaxLevel)
        setButtonPrice(weapon->getNextUpgradePrice(), LocalizedString("SHOP_UPGRADE"));
    else
        setButtonNoAction();
}

// Shows or hides the lock marks for every kind, then sets the button for all kinds but weapons.
void ShopItem::showLock(const ItemConfig* item) {
    const bool locked = item->isLocked();
    getLockedRibbon()->setVisible(locked);
    getLockedLock()->setVisible(locked);
    engine::Label* label = getLockedLabel();
    label->setVisible(locked);
    if (locked) {
        const float laidOut = scaledWidth(label);
        // An unlock rank of 0 means that no rank opens the item, so the bonus text is used instead
        // of one naming a rank.
        label->setString(item->unlockRank != 0 ? LocalizedFormat("SHOP_LOCKED", item->unlockRank)
                                               : std::string(LocalizedString("SHOP_LOCKED_BONUS")));
        fitWidth(label, laidOut);
    }
    // A weapon keeps its upgrade button: a locked weapon can still be upgraded.
    if (item->isWeapon()) return;
    // Locked is tested first: a locked item can be bought early at its price, under a different
    // caption. Only then do ownership and equipment decide between a price and a plain text.
    if (locked)
        setButtonPrice(item->getPrice(), LocalizedString("SHOP_BUY_NOW"));
    else if (!item->isPurchased())
        setButtonPrice(item->getPrice(), LocalizedString("SHOP_BUY"));
    else if (item->isEquipped())
        setButtonEquiped();
    else
        setButtonAvailable();
}

// Reads the same item again, for use after its state has changed elsewhere. Does nothing before
// the first item is loaded.
void ShopItem::refresh() {
    if (config) loadConfig(config);
}

// May be called before an item is loaded: the flag is kept and the first loadConfig acts on it. An
// unchanged flag costs no reload.
void ShopItem::setShopForwarding(bool forwarding) {
    if (forwarding == shopForwarding) return;
    shopForwarding = forwarding;
    refresh();
}

namespace {

// A slot holding 0 is empty.
bool anySlotFree(const GameManager* profile) {
    return profile->_gadget1 == 0 || profile->_gadget2 == 0 || profile->_gadget3 == 0 ||
           profile->_gadget4 == 0;
}

} // namespace

// Handles a tap by state: a forwarding card opens the shop, an owned item is equipped or
// unequipped, and anything else is bought or upgraded. The checks that can turn a purchase down
// come before the first change, so a refused tap leaves the profile untouched.
void ShopItem::didTapButton() {
    if (!config) return;
    engine::RefPtr<ShopItem> hold(this); // a report may take the card off its host
    if (shopForwarding) {
        SoundManager::playEffect("buttonOpen.ogg");
        if (ShopScene* shop = ShopScene::create(false)) {
            // The new shop is told which item to show before it is loaded. If no scene could be
            // made, only the sound is heard.
            shop->itemToShow = config;
            SceneManager::getInstance()->loadAndReplaceNextScene(shop);
        }
        return;
    }

    GameManager* profile = GameManager::getInstance();
    // Both facts are taken before anything changes. The locked state decides the item type in the
    // analytics, and the free slot decides whether a gadget bought now is also equipped.
    const bool wasLocked = config->isLocked();
    const bool slotFree = anySlotFree(profile);

    // Every path in this block returns, so a weapon reaches the upgrade code below only while
    // isPurchased() is false for it.
    if (config->isPurchased()) {
        GadgetConfig* gadget = config->asGadget();
        if (config->isEquipped()) {
            // An avatar or a vehicle comes off only when another goes on.
            if (!gadget) return;
            gadget->setIsEquipped(false);
            if (delegate) delegate->didUnequipGadget(gadget->type);
            SoundManager::playEffect("buttonClose.ogg");
            return;
        }
        // With all four slots taken the gadget is not equipped here. The running shop is asked to
        // show its form for choosing which gadget to replace; in another scene only the sound
        // plays.
        if (gadget && !slotFree) {
            if (auto* shop = dynamic_cast<ShopScene*>(engine::Director::getInstance()->getRunningScene()))
                shop->showCurrentGadgetsFormWithGadgetReplacement(gadget->type);
            SoundManager::playEffect("buttonOpen.ogg");
            return;
        }
        SoundManager::playEffect("buttonOpen.ogg");
        equip();
        runShineAnimation();
        return;
    }

    WeaponConfig* weapon = config->asWeapon();
    if (weapon && weapon->level >= WeaponConfig::kMaxLevel) return; // nothing left to buy
    const ItemPrice price = weapon ? weapon->getNextUpgradePrice() : config->getPrice();
    // Both amounts must be covered, even though the card shows only the coins when a price has
    // both. A balance equal to the price is enough. A player short of both is told about the coins
    // alone.
    if (profile->_money < price.coins) {
        if (delegate) delegate->didNotEnoughCoins();
        return;
    }
    if (profile->_specialCoins < price.gems) {
        if (delegate) delegate->didNotEnoughSpecialCoins();
        return;
    }

    // The item, the price paid and the equipment that follows reach the store together: a
    // purchase is never kept unpaid, nor paid and lost.
    SDCloudUserDefaults::Batch batch;
    bool toEquip = false;
    int previousLevel = 0;
    bool changed[3] = {false, false, false};
    if (weapon) {
        // Compared before upgrade(), because afterwards the getters describe the new level and the
        // one after it.
        previousLevel = weapon->level;
        changed[0] = weapon->getNextUpgradeFirePower() != weapon->getFirePower();
        changed[1] = weapon->getNextUpgradeFireRate() != weapon->getFireRate();
        changed[2] = weapon->getNextUpgradeMaxAmmo() != weapon->getMaxAmmo();
        weapon->upgrade();
    } else {
        config->setIsPurchased(true);
        // Avatars and vehicles are put on as soon as they are bought. A gadget is put on only if a
        // slot was free, and otherwise is owned but not equipped.
        toEquip = !config->isGadget() || slotFree;
    }

    ItemPurchase::pay(profile, price);
    // Saved after both the item and the balances have changed, and before the delegate hears of
    // the purchase.
    profile->save();

    // The card must show the new state before the effects start, as they use its stars and value
    // labels.
    loadConfig(config);
    if (weapon) {
        // After the reload, which sets the special value's colour for the new level.
        for (int i = 0; i < 4; ++i) {
            // The first three values flash if the upgrade changed them. The fourth, the special,
            // flashes only when the upgrade reached the highest level.
            if (i < 3 ? !changed[i] : previousLevel != WeaponConfig::kMaxLevel - 1) continue;
            engine::Label* value = labelAt(kDamageValueTag + i);
            value->setColor(kUpgradeColor);
            value->runAction(engine::TintTo::create(1.0f, Color3B::WHITE));
        }
        // previousLevel stars were lit before, so as an index from 0 it names the next one: going
        // from level 2 to 3 puts the sparkles on the third star.
        runSparklesAnimation(spriteAt(kStar1Tag + previousLevel)->getPosition());
    }
    SoundManager::playEffect("buttonBuy.ogg");
    Achievement::didWasteMoney();

    if (weapon) {
        // Weapon events carry the level just reached, so a key "gun" raised to level 3 is reported
        // as "gun_3". Identifiers longer than 95 characters are cut.
        char itemId[96];
        std::snprintf(itemId, sizeof itemId, "%s_%d", weapon->key.c_str(), weapon->level);
        GAHelper::addResourceEvent(GAResourceType::Sink, "Coin", price.coins, "Weapon", itemId);
        GAHelper::addResourceEvent(GAResourceType::Sink, "Gem", price.gems, "Weapon", itemId);
        GAHelper::addResourceEvent(GAResourceType::Source, "Weapon", 1, "Purchase", itemId);
    } else {
        ItemPurchase::reportItemBought(config, price, wasLocked);
    }

    // The purchase is reported before equip() runs, so the delegate hears of buying first and of
    // equipping second.
    if (delegate) {
        if (const AvatarConfig* avatar = config->asAvatar())
            delegate->didBuyAvatar(avatar->type);
        else if (const VehicleConfig* vehicle = config->asVehicle())
            delegate->didBuyVehicle(vehicle->type);
        else if (const GadgetConfig* gadget = config->asGadget())
            delegate->didBuyGadget(gadget->type);
        else if (weapon)
            delegate->didUpgradeWeapon(weapon->type);
    }
    // Still inside the batch, which lives until the method ends, so the equipment is stored
    // together with the purchase.
    if (toEquip) equip();
    runShineAnimation();
}

// Sets the flag before reporting, so the delegate already finds the item equipped. The button text
// is not touched here; showLock picks it at the next load.
void ShopItem::equip() {
    config->setIsEquipped(true);
    if (AvatarConfig* avatar = config->asAvatar()) {
        // The voice waits so that it follows the button sound. The delay runs as an action of this
        // card, and the avatar's config must still exist when it ends.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kSelectVoiceDelay),
            engine::CallFunc::create([avatar] { avatar->playRandomSelectSound(); })));
        if (delegate) delegate->didEquipAvatar(avatar->type);
    } else if (const VehicleConfig* vehicle = config->asVehicle()) {
        if (delegate) delegate->didEquipVehicle(vehicle->type);
    } else if (const GadgetConfig* gadget = config->asGadget()) {
        if (delegate) delegate->didEquipGadget(gadget->type);
    }
}

// Coins take precedence over special coins, and one icon at most is visible. A price of 500 and 0
// shows 500 in the coin colour, 0 and 20 shows 20 in the special colour, and 0 and 0 shows the
// free text.
void ShopItem::setButtonPrice(ItemPrice price, const std::string& action) {
    engine::Label* actionLabel = getButtonActionLabel();
    engine::Label* priceLabel = getButtonPriceLabel();
    actionLabel->setString(action);
    getButton()->setVisible(true);
    actionLabel->setVisible(true);
    priceLabel->setVisible(true);
    getCoin()->setVisible(price.coins > 0);
    getSpecialCoin()->setVisible(price.coins <= 0 && price.gems > 0);
    if (price.coins > 0) {
        // Shown as the coins alone, though a purchase takes both amounts.
        if (price.gems > 0)
            engine::log("ShopItem: %s costs %d coins and %d special coins; the card shows the coins",
                        config ? config->key.c_str() : "an item", price.coins, price.gems);
        priceLabel->setString(NumberFormat::formatInteger(price.coins));
        priceLabel->setColor(kCoinsColor);
    } else if (price.gems > 0) {
        priceLabel->setString(NumberFormat::formatInteger(price.gems));
        priceLabel->setColor(kSpecialCoinsColor);
    } else {
        priceLabel->setString(LocalizedString("SHOP_FREE"));
        priceLabel->setColor(kFreeColor);
    }
    // Comes last because the fit depends on the price label being visible and on the widths of the
    // new texts.
    fitButtonLabels();
}

// Shared by the states without a price. Hiding the price label is also what makes fitButtonLabels
// choose its one-label layout.
void ShopItem::showTextButton(const char* textKey, const Color3B& color) {
    engine::Label* actionLabel = getButtonActionLabel();
    getButton()->setVisible(true);
    actionLabel->setVisible(true);
    getButtonPriceLabel()->setVisible(false);
    getCoin()->setVisible(false);
    getSpecialCoin()->setVisible(false);
    actionLabel->setString(LocalizedString(textKey));
    actionLabel->setColor(color);
    actionLabel->setPosition(getButtonPosition());
    fitButtonLabels();
}

void ShopItem::setButtonEquiped() {
    showTextButton("SHOP_EQUIPED", kEquippedColor);
}

void ShopItem::setButtonAvailable() {
    showTextButton("SHOP_AVAILABLE", kAvailableColor);
}

void ShopItem::setButtonForwarding() {
    showTextButton("MISSION_GET_IT", kForwardingColor);
}

void ShopItem::setButtonNoAction() {
    getButton()->setVisible(false);
    getButtonActionLabel()->setVisible(false);
    getButtonPriceLabel()->setVisible(false);
    getCoin()->setVisible(false);
    getSpecialCoin()->setVisible(false);
    fitButtonLabels();
}

// Has two layouts, chosen by whether the price label is visible. With a price, both labels return
// to their laid-out places; without one, the action label moves onto the button.
void ShopItem::fitButtonLabels() {
    engine::Label* actionLabel = getButtonActionLabel();
    engine::Label* priceLabel = getButtonPriceLabel();
    if (priceLabel->isVisible()) {
        actionLabel->setPosition(actionLabelPosition);
        priceLabel->setPosition(priceLabelPosition);
        // The scale is put back before fitting because fitWidth only ever shrinks. Without this,
        // one long caption would keep later ones small.
        actionLabel->setScale(buttonLabelScale);
        fitWidth(actionLabel, actionLabelMaxWidth);
        priceLabel->setScale(buttonLabelScale);
        fitWidth(priceLabel, priceLabelMaxWidth);
    } else {
        actionLabel->setScale(buttonLabelScale);
        actionLabel->setPosition(getButtonPosition());
    }
}

engine::Vec2 ShopItem::getButtonPosition() const {
    // The button's position is relative to its menu and the labels' to the card, so the two are
    // added. A menu at (150, 40) with a button at (0, 10) gives (150, 50). This holds while the
    // menu is neither scaled nor rotated.
    return getMenu()->getPosition() + getButton()->getPosition();
}

void ShopItem::showWeaponStats(bool visible) {
    for (int tag = kFirstStatTag; tag <= kLastStatTag; ++tag)
        labelAt(tag)->setVisible(visible);
}

// The four weapon sprites have consecutive tags, in the order of the avatar's weapon array.
void ShopItem::showWeapons(bool visible) {
    for (int i = 0; i < 4; ++i)
        spriteAt(kWeapon1Tag + i)->setVisible(visible);
}

void ShopItem::showStars(bool visible) {
    for (int i = 0; i < 5; ++i)
        spriteAt(kStar1Tag + i)->setVisible(visible);
}

void ShopItem::showMultiplier(bool visible, bool owned) {
    getMultiplierSprite()->setVisible(visible);
    getMultiplierLabel()->setVisible(visible);
    getMultiplierTick()->setVisible(visible && owned);
    // Opacity runs to 255, so an owned vehicle's multiplier is drawn at about 39%, with the tick
    // beside it.
    const uint8_t opacity = owned ? 100 : 255;
    getMultiplierSprite()->setOpacity(opacity);
    getMultiplierLabel()->setOpacity(opacity);
}

void ShopItem::runBlinkUpgradeLabelAction(engine::Label* label) {
    // The tag shows whether a blink is already running. Without the test each reload at level 4
    // would stack another one on the special label.
    if (!label || label->getActionByTag(kBlinkActionTag)) return;
    engine::Action* blink = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.5f, 150), engine::FadeTo::create(0.5f, 255)));
    // stopBlink finds the action by this same tag.
    blink->setTag(kBlinkActionTag);
    label->runAction(blink);
}

// Lays a brightening copy of the preview over it, which doubles in size while fading for half a
// second and then removes itself.
void ShopItem::runShineAnimation() {
    engine::Sprite* preview = getPreviewSprite();
    auto shine = [preview](engine::SpriteFrame* frame) {
        engine::Sprite* copy = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
        if (!copy) return;
        copy->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        copy->setBlendFunc(engine::kAdditive);
        // As a child of the preview the copy inherits its scale: a weapon's preview at 1.2 has the
        // copy end at 2.4 times the frame's own size.
        preview->addChild(copy);
        copy->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.5f, 2.0f), engine::FadeOut::create(0.5f)),
            engine::RemoveSelf::create()));
    };
    shine(preview->getSpriteFrame());
    if (config && config->isWeapon()) {
        const int level = static_cast<const WeaponConfig*>(config)->level;
        // The range keeps the tag within the five stars; a weapon at level 0 has no star to shine.
        if (level >= 1 && level <= 5) shine(spriteAt(kStar1Tag + level - 1)->getSpriteFrame());
    }
}

// The position is in the card's coordinates, as the effects become its children, drawn at z 2. An
// effect that could not be made is skipped and the others still play.
void ShopItem::runSparklesAnimation(const engine::Vec2& position) {
    ParticleManager* particles = ParticleManager::getInstance();
    auto add = [&](engine::Node* effect) {
        if (!effect) return;
        effect->setPosition(position);
        addChild(effect, 2);
    };
    for (const char* file : {"particlesBigSmoke.plist", "particlesBigExplosion.plist"}) {
        engine::ParticleSystem* system = particles->createParticlesWithFile(file);
        // A finished system takes itself off the card; otherwise each upgrade would leave more of
        // them behind.
        if (system) system->setAutoRemoveOnFinish(true);
        add(system);
    }
    add(Sfx::createBigHaloExplosion());
    add(Sfx::createRingExplosion());
    // A smaller, shorter melt than the rank-up's, drawn additively.
    if (engine::ParticleSystem* melt =
            particles->createParticlesWithFile("particlesMeltUpgradeRange.plist")) {
        melt->setAutoRemoveOnFinish(true);
        melt->setPositionVariance(melt->getPositionVariance() * 0.2f);
        melt->setLife(melt->getLife() * 0.5f);
        melt->setLifeVariance(melt->getLifeVariance() * 0.5f);
        melt->setStartSize(melt->getStartSize() * 0.2f);
        melt->setStartSizeVariance(melt->getStartSizeVariance() * 0.2f);
        if (melt->getEndSize() >= 0.0f) melt->setEndSize(melt->getEndSize() * 0.2f); // not "as the start"
        melt->setEndSizeVariance(melt->getEndSizeVariance() * 0.2f);
        // With half the speed and half the life, a particle moving steadily covers only a quarter
        // of the distance.
        melt->setSpeed(melt->getSpeed() * 0.5f);
        melt->setSpeedVariance(melt->getSpeedVariance() * 0.5f);
        melt->setBlendFunc(engine::kAdditive);
        add(melt);
    }
    SoundManager::playRandomEffect(
        {"rocketLauncherHit01.ogg", "rocketLauncherHit02.ogg", "rocketLauncherHit03.ogg"});
}

engine::Sprite* ShopItem::getBackground() const {
    return spriteAt(kBackgroundTag);
}
engine::Menu* ShopItem::getMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kMenuTag));
}
// The button is a child of the menu and not of the card, so it cannot be found through spriteAt. A
// layout without the menu gives null here.
engine::MenuItemSprite* ShopItem::getButton() const {
    engine::Menu* menu = getMenu();
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kButtonTag)) : nullptr;
}
engine::Label* ShopItem::getTitleLabel() const {
    return labelAt(kTitleTag);
}
engine::Label* ShopItem::getDescriptionLabel() const {
    return labelAt(kDescriptionTag);
}
engine::Label* ShopItem::getButtonActionLabel() const {
    return labelAt(kButtonActionTag);
}
engine::Label* ShopItem::getButtonPriceLabel() const {
    return labelAt(kButtonPriceTag);
}
engine::Sprite* ShopItem::getPreviewSprite() const {
    return spriteAt(kPreviewTag);
}
engine::Sprite* ShopItem::getWeapon1() const {
    return spriteAt(kWeapon1Tag);
}
engine::Sprite* ShopItem::getWeapon2() const {
    return spriteAt(kWeapon1Tag + 1);
}
engine::Sprite* ShopItem::getWeapon3() const {
    return spriteAt(kWeapon1Tag + 2);
}
engine::Sprite* ShopItem::getWeapon4() const {
    return spriteAt(kWeapon1Tag + 3);
}
engine::Sprite* ShopItem::getCoin() const {
    return spriteAt(kCoinTag);
}
engine::Sprite* ShopItem::getSpecialCoin() const {
    return spriteAt(kSpecialCoinTag);
}
engine::Sprite* ShopItem::getStar1() const {
    return spriteAt(kStar1Tag);
}
engine::Sprite* ShopItem::getStar2() const {
    return spriteAt(kStar1Tag + 1);
}
engine::Sprite* ShopItem::getStar3() const {
    return spriteAt(kStar1Tag + 2);
}
engine::Sprite* ShopItem::getStar4() const {
    return spriteAt(kStar1Tag + 3);
}
engine::Sprite* ShopItem::getStar5() const {
    return spriteAt(kStar1Tag + 4);
}
engine::Sprite* ShopItem::getPreviewFrameSprite() const {
    return spriteAt(kPreviewFrameTag);
}
engine::Sprite* ShopItem::getNewItemSprite() const {
    return spriteAt(kNewItemTag);
}
engine::Sprite* ShopItem::getMultiplierSprite() const {
    return spriteAt(kMultiplierSpriteTag);
}
engine::Label* ShopItem::getMultiplierLabel() const {
    return labelAt(kMultiplierLabelTag);
}
engine::Sprite* ShopItem::getMultiplierTick() const {
    return spriteAt(kMultiplierTickTag);
}
engine::Sprite* ShopItem::getLockedRibbon() const {
    return spriteAt(kLockedRibbonTag);
}
engine::Sprite* ShopItem::getLockedLock() const {
    return spriteAt(kLockedLockTag);
}
engine::Label* ShopItem::getLockedLabel() const {
    return labelAt(kLockedLabelTag);
}
// Damage, speed, ammunition and special take offsets 0 to 3 from the first title tag. The value
// labels use the same offsets from their own first tag, on which the flash in didTapButton relies.
engine::Label* ShopItem::getWeaponDamageTitleLabel() const {
    return labelAt(kDamageTitleTag);
}
engine::Label* ShopItem::getWeaponSpeedTitleLabel() const {
    return labelAt(kDamageTitleTag + 1);
}
engine::Label* ShopItem::getWeaponAmmoTitleLabel() const {
    return labelAt(kDamageTitleTag + 2);
}
engine::Label* ShopItem::getWeaponSpecialTitleLabel() const {
    return labelAt(kDamageTitleTag + 3);
}
engine::Label* ShopItem::getWeaponDamageValueLabel() const {
    return labelAt(kDamageValueTag);
}
engine::Label* ShopItem::getWeaponSpeedValueLabel() const {
    return labelAt(kDamageValueTag + 1);
}
engine::Label* ShopItem::getWeaponAmmoValueLabel() const {
    return labelAt(kDamageValueTag + 2);
}
engine::Label* ShopItem::getWeaponSpecialValueLabel() const {
    return labelAt(kDamageValueTag + 3);
}
// There are only three upgrade labels, as the special has none and signals its news by blinking.
engine::Label* ShopItem::getWeaponDamageUpgradeLabel() const {
    return labelAt(kDamageUpgradeTag);
}
engine::Label* ShopItem::getWeaponSpeedUpgradeLabel() const {
    return labelAt(kDamageUpgradeTag + 1);
}
engine::Label* ShopItem::getWeaponAmmoUpgradeLabel() const {
    return labelAt(kDamageUpgradeTag + 2);
}

// The shop card: what it shows for every kind and state of an item, its priced and text-only
// buttons, the weapon statistics, and the animations a purchase plays on it.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ShopWidgetFixture.h"
#include "career/MilitarRange.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/media/ParticleManager.h"
#include "engine/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "shop/HeaderLayer.h"
#include "shop/ShopItem.h"

namespace {

using engine::Color3B;

// Checks the shop card one item at a time: a test puts a catalogue item in some state, loads it
// into a card on the fixture's scene and reads labels, sprites and colours back through the card's
// getters. Levels and fire rates are written straight into the catalogue's objects, so a change
// has to come before the load that should show it. Several tests reuse one card from case to case,
// which also proves that a load undoes what the one before it left. The last tests cover broken
// layouts and the effects a purchase plays.
const Color3B kCoins(255, 243, 47), kSpecialCoins(149, 203, 38), kFree(207, 253, 75), kEquipped(149, 203, 38),
    kAvailable(19, 225, 249), kUpgrade(96, 255, 0);

class ShopItemTest : public ShopWidgetTest {
protected:
    // With a null item the card is added unloaded, so a test can change the item or the forwarding
    // flag before the first load. A card that can't be made is reported here and returned as null;
    // the callers assert on it before going on.
    ShopItem* addCard(ItemConfig* item, float scale = 1.0f, const engine::Vec2& at = engine::Vec2(512, 384)) {
        ShopItem* card = ShopItem::create();
        EXPECT_NE(card, nullptr);
        if (!card) return nullptr;
        card->setScale(scale);
        card->setPosition(at);
        scene()->addChild(card);
        if (item) card->loadConfig(item);
        return card;
    }
    static void reachRank(int level) {
        for (MilitarRange* rank : MilitarRange::getRanges())
            if (rank->level < level) rank->setRewarded(true);
    }
    // The blink is found by its action tag, so this says whether it runs, not whether the label
    // can be seen: a hidden label can be blinking too.
    static bool isBlinking(const engine::Label* label) {
        return label->getActionByTag(ShopItem::kBlinkActionTag) != nullptr;
    }
    static WeaponConfig* weapon(WeaponType type) { return WeaponConfig::getWeapon(type); }
};

// One row of the button's decision table: the item, how it is put in its state, and what the
// button then shows ("" for a hidden label).
struct ButtonCase {
    const char* name;
    // A function and not a pointer, so the item is looked up and its state set when the row runs,
    // not when the static table is built.
    std::function<ItemConfig*()> item;
    bool forwarding;
    bool button;
    const char* action;
    Color3B actionColour;
    const char* price;
    bool coin, specialCoin;
    const char* lock;
};

// Rows run from top to bottom on one shared catalogue, and what a row sets stays set for the rows
// after it. The rows that expect a lock therefore stand before the one that rewards the first
// rank. The levels set here also stay until the frame is captured, where the stars are counted.
const ButtonCase kButtonCases[] = {
    {"forwarding", [] { return AvatarConfig::getAvatar(AvatarType::Mambo); }, true, true, "Get it",
     Color3B::WHITE, "", false, false, ""},
    {"weapon at level 5",
     [] {
         WeaponConfig::getWeapon(WeaponType::HeavyMachineGun)->level = 5;
         return WeaponConfig::getWeapon(WeaponType::HeavyMachineGun);
     },
     false, false, "", Color3B::WHITE, "", false, false, ""},
    {"weapon below level 5", [] { return WeaponConfig::getWeapon(WeaponType::RocketLauncher); }, false, true,
     "Upgrade", Color3B::WHITE, "500", true, false, ""},
    {"locked weapon below level 5",
     [] {
         // The price shown is that of the next level: at level 2 it is features[3], 4,000 coins.
         // The lock hides neither the button nor the price, so ribbon and upgrade appear together.
         WeaponConfig::getWeapon(WeaponType::RedLaser)->level = 2;
         return WeaponConfig::getWeapon(WeaponType::RedLaser);
     },
     false, true, "Upgrade", Color3B::WHITE, "4,000", true, false, "Unlocked at rank 1"},
    {"a free price", [] { return WeaponConfig::getWeapon(WeaponType::Pistol); }, false, true, "Upgrade",
     Color3B::WHITE, "Free", false, false, ""},
    {"locked by rank", [] { return AvatarConfig::getAvatar(AvatarType::Rous); }, false, true, "Buy now",
     Color3B::WHITE, "20", false, true, "Unlocked at rank 2"},
    {"locked, bought only", [] { return AvatarConfig::getAvatar(AvatarType::Han); }, false, true, "Buy now",
     Color3B::WHITE, "80", false, true, "Bonus item"},
    {"not owned",
     [] {
         // With the first rank rewarded the gadget is no longer locked, so the plain buy button is
         // shown without a ribbon.
         MilitarRange::getRanges()[0]->setRewarded(true);
         return GadgetConfig::getGadget(GadgetType::Accelerator);
     },
     false, true, "Buy", Color3B::WHITE, "1,000", true, false, ""},
    {"owned and equipped", [] { return VehicleConfig::getVehicle(VehicleType::Boat); }, false, true,
     "Equipped", kEquipped, "", false, false, ""},
    {"owned, not equipped",
     [] {
         AvatarConfig* vincent = AvatarConfig::getAvatar(AvatarType::Vincent);
         vincent->setIsPurchased(true);
         vincent->setIsNew(true);
         return vincent;
     },
     false, true, "Available", kAvailable, "", false, false, ""},
};

// Each row gets a card of its own, checked through the getters as soon as it is loaded. The cards
// stay on the scene, so the frame at the end shows the whole table at once and its sprite counts
// are sums over the rows.
TEST_F(ShopItemTest, TheButtonFollowsTheItemsKindAndState) {
    HeaderLayer* header = HeaderLayer::create();
    ASSERT_NE(header, nullptr);
    scene()->addChild(header, 2);
    // The weapons' upgrade prices: the first level's is 500 coins (the pistol's nothing), the
    // third's 4,000.
    ASSERT_EQ(weapon(WeaponType::RocketLauncher)->getNextUpgradePrice(), ItemPrice(500, 0));
    ASSERT_TRUE(weapon(WeaponType::Pistol)->getNextUpgradePrice().isFree());
    ASSERT_EQ(weapon(WeaponType::RedLaser)->features[3].price, ItemPrice(4000, 0));

    int index = 0;
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        // Five cards a row under the header, as small as it takes to show them all.
        const engine::Vec2 at(110.0f + 200.0f * (index % 5), 520.0f - 300.0f * (index / 5));
        // Advanced only after the position is worked out. Integer division gives the row: index 7
        // is column 2 of the second row, at 510, 220.
        ++index;
        ShopItem* card = addCard(nullptr, 0.62f, at);
        ASSERT_NE(card, nullptr);
        ItemConfig* item = c.item();
        card->setShopForwarding(c.forwarding);
        card->loadConfig(item);
        EXPECT_EQ(card->config, item);
        EXPECT_EQ(card->getButton()->isVisible(), c.button);
        EXPECT_EQ(card->getButtonActionLabel()->isVisible(), *c.action != '\0');
        if (*c.action) {
            EXPECT_EQ(card->getButtonActionLabel()->getString(), c.action);
            EXPECT_EQ(card->getButtonActionLabel()->getColor(), c.actionColour);
        }
        EXPECT_EQ(card->getButtonPriceLabel()->isVisible(), *c.price != '\0');
        if (*c.price) {
            EXPECT_EQ(card->getButtonPriceLabel()->getString(), c.price);
        }
        EXPECT_EQ(card->getCoin()->isVisible(), c.coin);
        EXPECT_EQ(card->getSpecialCoin()->isVisible(), c.specialCoin);
        EXPECT_EQ(card->getLockedRibbon()->isVisible(), *c.lock != '\0');
        EXPECT_EQ(card->getLockedLock()->isVisible(), *c.lock != '\0');
        EXPECT_EQ(card->getLockedLabel()->isVisible(), *c.lock != '\0');
        if (*c.lock) {
            EXPECT_EQ(card->getLockedLabel()->getString(), c.lock);
        }
        EXPECT_EQ(card->getTitleLabel()->getString(), item->name);
        EXPECT_EQ(card->getNewItemSprite()->isVisible(), item->isNew());
        // Parts that belong to one kind of item must be hidden for the others: the small weapon
        // pictures are for avatars, the stars and statistics for weapons, the description for
        // whatever is not a weapon.
        EXPECT_EQ(card->getWeapon1()->isVisible(), item->isAvatar());
        EXPECT_EQ(card->getStar1()->isVisible(), item->isWeapon());
        EXPECT_EQ(card->getWeaponDamageTitleLabel()->isVisible(), item->isWeapon());
        EXPECT_EQ(card->getDescriptionLabel()->isVisible(), !item->isWeapon());
        EXPECT_LE(card->getTitleLabel()->getScale(), 1.0f);

        // Reloading an unchanged item leaves the card as it was.
        const float titleScale = card->getTitleLabel()->getScale();
        const engine::Vec2 preview = card->getPreviewSprite()->getPosition();
        // Loading again must start from the laid-out values. If it scaled the title from its
        // present size, 0.8 would become 0.64 here, and a preview moved by an offset would move
        // twice.
        card->refresh();
        EXPECT_FLOAT_EQ(card->getTitleLabel()->getScale(), titleScale);
        EXPECT_EQ(card->getPreviewSprite()->getPosition(), preview);
    }

    // What a player sees: every card's picture and texts, the header above them.
    const engine::RecordedFrame& frame = capture("shopItemButtons");
    EXPECT_EQ(countSprites(frame, "shopItemBackground.png"), std::size(kButtonCases));
    EXPECT_EQ(countSprites(frame, "shopItemLockedRibbon.png"), 3u);
    EXPECT_EQ(countSprites(frame, "formNew.png"), 1u);
    // The levels are those of the table's weapon rows in order: heavy machine gun, rocket
    // launcher, red laser and pistol. The second and the last rely on 0 being the starting level.
    EXPECT_EQ(countSprites(frame, "armoryStarOn.png"), 5u + 2u) << "levels 5, 0, 2 and 0";
    EXPECT_EQ(countSprites(frame, "avatarPreviewRous.png"), 1u);
    EXPECT_EQ(countSprites(frame, "formCoin.png"), 3u + 1u) << "three prices in coins and the header's";
    EXPECT_EQ(countSprites(frame, "armoryIconHeavyMachineGun.png"), 5u)
        << "one weapon and four avatars' first";
    for (const char* text : {"Get it", "Upgrade", "Buy now", "Buy", "Equipped", "Available", "Bonus item",
                             "Unlocked at rank 2", "4,000", "Free", "80", "Damage", "Infinite", "100%"})
        EXPECT_TRUE(drawsLabel(frame, text)) << text;
    EXPECT_FALSE(drawsLabel(frame, "130%")) << "the header's first text is replaced at once";
}

// The unlock rank goes into a translated text through the checked format: a translation whose
// placeholder does not take an integer shows the English text instead of reading garbage.
TEST_F(ShopItemTest, TheUnlockRankIsPutIntoItsTextChecked) {
    AvatarConfig* rous = AvatarConfig::getAvatar(AvatarType::Rous);
    ASSERT_EQ(rous->unlockRank, 2);
    struct Case {
        const char* translation;
        const char* shown;
        bool refused;
    };
    // Only the first fits one integer. With %s the number would be read as a pointer to text, with
    // %d%d a second number would be read that was not passed, and without a placeholder the rank
    // would be lost.
    const Case cases[] = {
        {"Grade %d requis", "Grade 2 requis", false},
        {"Grade %s requis", "Unlocked at rank 2", true},
        {"Grade %d%d requis", "Unlocked at rank 2", true},
        {"Grade requis", "Unlocked at rank 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translation);
        const std::string folder = "strings" + std::to_string(&c - cases);
        writeFile(folder + "/Localized_fr.strings",
                  std::string("\"SHOP_LOCKED\" = \"") + c.translation + "\";\n");
        // The folder has to come first in the search and the language be switched before the card
        // is made, as the lock text is put together when the item is loaded.
        searchFirstIn(tempDir() + "/" + folder);
        useLanguage(static_cast<int>(engine::LanguageType::French));
        // Without this a refusal logged for one case would also count for the next.
        clearLog();
        ShopItem* card = addCard(rous);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getLockedLabel()->getString(), c.shown);
        EXPECT_EQ(logContains("SHOP_LOCKED does not fit"), c.refused);
        card->removeFromParent();
    }
}

// Calls setButtonPrice directly, with prices that have nothing to do with the loaded item. One
// card serves all the cases, so each has to replace the colour, the coin and the scale the one
// before it left.
TEST_F(ShopItemTest, APriceShowsOneCurrencyInTheDeviceLanguage) {
    ShopItem* card = addCard(AvatarConfig::getAvatar(AvatarType::Rous));
    ASSERT_NE(card, nullptr);
    struct Case {
        ItemPrice price;
        engine::LanguageType language;
        const char* text;
        Color3B colour;
        bool coin, specialCoin;
    };
    // Grouping and the word for free follow the language: 1500 reads 1,500 in English and 1.500 in
    // Italian. The last price has both currencies, and its 5 special coins are not shown.
    const Case cases[] = {
        {ItemPrice(1500, 0), engine::LanguageType::English, "1,500", kCoins, true, false},
        {ItemPrice(1500, 0), engine::LanguageType::Italian, "1.500", kCoins, true, false},
        {ItemPrice(0, 30), engine::LanguageType::English, "30", kSpecialCoins, false, true},
        {ItemPrice(0, 0), engine::LanguageType::English, "Free", kFree, false, false},
        {ItemPrice(0, 0), engine::LanguageType::German, "Gratis", kFree, false, false},
        {ItemPrice(250, 5), engine::LanguageType::English, "250", kCoins, true, false}, // the coins only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        useLanguage(static_cast<int>(c.language));
        clearLog();
        card->setButtonPrice(c.price, "Buy");
        engine::Label* price = card->getButtonPriceLabel();
        EXPECT_TRUE(price->isVisible());
        EXPECT_EQ(price->getString(), c.text);
        EXPECT_EQ(price->getColor(), c.colour);
        EXPECT_EQ(card->getCoin()->isVisible(), c.coin);
        EXPECT_EQ(card->getSpecialCoin()->isVisible(), c.specialCoin);
        // The log line is expected exactly when both amounts are above zero, which is true of the
        // last case alone.
        EXPECT_EQ(logContains("the card shows the coins"), c.price.coins > 0 && c.price.gems > 0);
        // Both labels back at their places, never wider nor larger than laid out.
        EXPECT_EQ(price->getPosition(), card->priceLabelPosition);
        EXPECT_EQ(card->getButtonActionLabel()->getPosition(), card->actionLabelPosition);
        EXPECT_LE(price->getScale(), card->buttonLabelScale);
        // The width on screen is the text's width times its scale, so a price too long for its
        // place has to be shrunk; 0.01 allows for rounding.
        EXPECT_LE(price->getContentSize().width * price->getScale(), card->priceLabelMaxWidth + 0.01f);
    }

    // A text-only button: the action label alone, centred on the button, at the laid-out scale.
    card->setButtonAvailable();
    EXPECT_FALSE(card->getButtonPriceLabel()->isVisible());
    EXPECT_FALSE(card->getCoin()->isVisible());
    // The label's position counts from the card and the button's from the menu, hence the sum.
    EXPECT_EQ(card->getButtonActionLabel()->getPosition(),
              card->getMenu()->getPosition() + card->getButton()->getPosition());
    EXPECT_FLOAT_EQ(card->getButtonActionLabel()->getScale(), card->buttonLabelScale);
    card->setButtonNoAction();
    EXPECT_FALSE(card->getButton()->isVisible());
    EXPECT_FALSE(card->getButtonActionLabel()->isVisible());
}

// One card is loaded with each case in turn. The order matters for the heavy machine gun: level 4
// starts a blink on the special text that level 5 must stop.
TEST_F(ShopItemTest, AWeaponShowsItsStatisticsByLevel) {
    struct Case {
        WeaponType type;
        int level;
        int starsOn;
        const char* special;
        Color3B specialColour;
        bool specialBlinks;
        // Whether the label beside each value is shown, that is, whether the next level changes
        // that statistic.
        bool damageUp, speedUp, ammoUp;
        bool button;
    };
    // The heavy machine gun: level 0 to 1 adds ammunition, 4 to 5 nothing. The pistol's ammunition
    // is unlimited at every level.
    const Case cases[] = {
        {WeaponType::HeavyMachineGun, 0, 0, "?", Color3B::WHITE, false, false, false, true, true},
        {WeaponType::HeavyMachineGun, 2, 2, "?", Color3B::WHITE, false, false, true, false, true},
        {WeaponType::HeavyMachineGun, 4, 4, nullptr, kUpgrade, true, false, false, false, true},
        {WeaponType::HeavyMachineGun, 5, 5, nullptr, Color3B::WHITE, false, false, false, false, false},
        {WeaponType::Pistol, 0, 0, "?", Color3B::WHITE, false, true, false, false, true},
    };
    ShopItem* card = addCard(nullptr);
    ASSERT_NE(card, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " at level " + std::to_string(c.level));
        WeaponConfig* w = weapon(c.type);
        w->level = c.level;
        card->loadConfig(w);
        int on = 0;
        for (engine::Sprite* star :
             {card->getStar1(), card->getStar2(), card->getStar3(), card->getStar4(), card->getStar5()})
            on += star->getFrameName() == "armoryStarOn.png";
        EXPECT_EQ(on, c.starsOn);
        EXPECT_FALSE(card->getPreviewFrameSprite()->isVisible());
        EXPECT_FLOAT_EQ(card->getPreviewSprite()->getScale(), 1.2f);

        EXPECT_EQ(card->getWeaponDamageValueLabel()->getString(), std::to_string(w->getFirePower()));
        // The cast drops the fraction and doesn't round: a fire rate of 0.15 gives 66.67 and reads
        // 66%.
        EXPECT_EQ(card->getWeaponSpeedValueLabel()->getString(),
                  std::to_string(static_cast<int>(10.0f / w->getFireRate())) + "%");
        EXPECT_EQ(card->getWeaponAmmoValueLabel()->getString(),
                  w->getMaxAmmo() == -1 ? "Infinite" : std::to_string(w->getMaxAmmo()));
        engine::Label* special = card->getWeaponSpecialValueLabel();
        // At levels 0 and 2 this is a question mark. At level 4 it tells, blinking, what the last
        // upgrade would bring; at 5 the description is steady and white.
        EXPECT_EQ(special->getString(), c.special ? c.special : w->getLastUpgradeDescription());
        EXPECT_EQ(special->getColor(), c.specialColour);
        EXPECT_EQ(isBlinking(special), c.specialBlinks);
        if (!c.specialBlinks) {
            // A blink that is stopped halfway would leave the label faded, so its opacity must be
            // put back.
            EXPECT_EQ(special->getOpacity(), 255);
        }

        const struct {
            engine::Label* upgrade;
            engine::Label* value;
            bool shown;
            std::string text;
        } upgrades[] = {
            {card->getWeaponDamageUpgradeLabel(), card->getWeaponDamageValueLabel(), c.damageUp,
             "\u00ac" + std::to_string(w->getNextUpgradeFirePower())},
            {card->getWeaponSpeedUpgradeLabel(), card->getWeaponSpeedValueLabel(), c.speedUp,
             "\u00ac" + std::to_string(static_cast<int>(10.0f / w->getNextUpgradeFireRate())) + "%"},
            {card->getWeaponAmmoUpgradeLabel(), card->getWeaponAmmoValueLabel(), c.ammoUp,
             "\u00ac" + std::to_string(w->getNextUpgradeMaxAmmo())},
        };
        for (const auto& u : upgrades) {
            EXPECT_EQ(u.upgrade->isVisible(), u.shown) << u.text;
            if (!u.shown) continue;
            EXPECT_EQ(u.upgrade->getString(), u.text);
            // The label starts where the drawn value ends: a value at x 100, 50 wide at scale 0.8,
            // puts it at 140.
            EXPECT_FLOAT_EQ(u.upgrade->getPositionX(),
                            u.value->getPositionX() + u.value->getContentSize().width * u.value->getScale());
            EXPECT_EQ(u.upgrade->getColor(), kUpgrade);
            EXPECT_TRUE(isBlinking(u.upgrade));
        }
        EXPECT_EQ(card->getButton()->isVisible(), c.button);
        EXPECT_EQ(card->getCoin()->isVisible(), c.button && c.type != WeaponType::Pistol)
            << "the pistol's first upgrade is free";
    }
}

// A fire rate is seconds between shots, and the speed shown is 10 / rate: a rate that is not a
// positive number reads 0% and makes no upgrade label.
TEST_F(ShopItemTest, AFireRateWithoutASpeedReadsZero) {
    WeaponConfig* w = weapon(WeaponType::Laser);
    // At level 0 the card reads features[0] as the present level and features[1] as the next, the
    // two entries the cases overwrite.
    w->level = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float current, next;
        const char* value;
        const char* upgrade; // nullptr: hidden
    };
    // A present rate of 0.2 reads 10 / 0.2, 50%; zero, a negative and a NaN read 0%. A next rate
    // of zero, NaN or infinity shows no upgrade, as none of them gives a speed above 0. A rate of
    // 1e-12 would give 1e13, beyond an int, and is held at 2147483647; its upgrade is still shown,
    // though 50 is lower.
    const Case cases[] = {
        {0.0f, 0.0f, "0%", nullptr},
        {0.2f, 0.0f, "50%", nullptr},
        {0.0f, 0.25f, "0%", "\u00ac40%"},
        {-0.1f, nan, "0%", nullptr},
        {nan, 0.5f, "0%", "\u00ac20%"},
        {0.2f, inf, "50%", nullptr},
        {1e-12f, 0.2f, "2147483647%", "\u00ac50%"},
    };
    ShopItem* card = addCard(nullptr);
    ASSERT_NE(card, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " then " + (c.upgrade ? c.upgrade : "none"));
        w->features[0].fireRate = c.current;
        w->features[1].fireRate = c.next;
        card->loadConfig(w);
        EXPECT_EQ(card->getWeaponSpeedValueLabel()->getString(), c.value);
        EXPECT_EQ(card->getWeaponSpeedUpgradeLabel()->isVisible(), c.upgrade != nullptr);
        if (c.upgrade) {
            EXPECT_EQ(card->getWeaponSpeedUpgradeLabel()->getString(), c.upgrade);
        }
    }
}

// The multiplier is a fraction shown as a percentage, 0.3 as +30%. The vehicle without one comes
// first, so the same card then has to bring the hidden parts back.
TEST_F(ShopItemTest, AVehicleShowsItsShareOfTheMultiplier) {
    VehicleConfig* pirate = VehicleConfig::getVehicle(VehicleType::Pirate);
    ASSERT_FLOAT_EQ(pirate->multiplier, 0.3f);
    ShopItem* card = addCard(VehicleConfig::getVehicle(VehicleType::Boat));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->getMultiplierSprite()->isVisible()) << "the first vehicle has none";
    EXPECT_FALSE(card->getMultiplierLabel()->isVisible());
    EXPECT_FALSE(card->getMultiplierTick()->isVisible());

    // Owned comes last, so the frame captured after the loop shows the tick and the button of an
    // item that is owned but not equipped.
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned ? "owned" : "not owned");
        pirate->setIsPurchased(owned);
        card->loadConfig(pirate);
        EXPECT_TRUE(card->getMultiplierSprite()->isVisible());
        EXPECT_TRUE(card->getMultiplierLabel()->isVisible());
        EXPECT_EQ(card->getMultiplierLabel()->getString(), "+30%");
        EXPECT_EQ(card->getMultiplierSprite()->getOpacity(), owned ? 100 : 255);
        EXPECT_EQ(card->getMultiplierLabel()->getOpacity(), owned ? 100 : 255);
        EXPECT_EQ(card->getMultiplierTick()->isVisible(), owned);
    }
    const engine::RecordedFrame& frame = capture("shopItemVehicle");
    EXPECT_EQ(countSprites(frame, "shopItemTick.png"), 1u);
    EXPECT_EQ(countSprites(frame, "vehiclePreviewPirate.png"), 1u);
    EXPECT_TRUE(drawsLabel(frame, "+30%"));
    EXPECT_TRUE(drawsLabel(frame, "Available"));
}

// The recorded members are the measures the priced and text-only buttons are checked against, so
// they must equal the layout's own. The card is left without an item, as a load could already have
// shrunk or moved a label.
TEST_F(ShopItemTest, TheLayoutsValuesAreRecordedAndItsLabelsSetUp) {
    ShopItem* card = addCard(nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->config, nullptr);
    EXPECT_EQ(card->delegate, nullptr);
    EXPECT_FALSE(card->shopForwarding);
    EXPECT_GT(card->getContentSize().width, 0.0f);
    engine::Label* price = card->getButtonPriceLabel();
    EXPECT_FLOAT_EQ(card->buttonLabelScale, price->getScale());
    EXPECT_FLOAT_EQ(card->priceLabelMaxWidth, price->getContentSize().width * price->getScale());
    EXPECT_EQ(card->priceLabelPosition, price->getPosition());
    EXPECT_EQ(card->actionLabelPosition, card->getButtonActionLabel()->getPosition());
    EXPECT_FLOAT_EQ(card->descriptionScale, card->getDescriptionLabel()->getScale());
    EXPECT_EQ(card->getDescriptionLabel()->getAlignment(), engine::TextHAlignment::Center);

    const char* titles[] = {"Damage", "Speed", "Ammo", "Special"};
    engine::Label* titleLabels[] = {card->getWeaponDamageTitleLabel(), card->getWeaponSpeedTitleLabel(),
                                    card->getWeaponAmmoTitleLabel(), card->getWeaponSpecialTitleLabel()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(titleLabels[i]->getString(), titles[i]);
        EXPECT_LE(titleLabels[i]->getContentSize().width * titleLabels[i]->getScale(),
                  0.4f * card->getContentSize().width + 0.01f);
    }
    for (engine::Label* upgrade : {card->getWeaponDamageUpgradeLabel(), card->getWeaponSpeedUpgradeLabel(),
                                   card->getWeaponAmmoUpgradeLabel()}) {
        EXPECT_EQ(upgrade->getColor(), kUpgrade);
        EXPECT_TRUE(isBlinking(upgrade)) << "from the start, shown or not";
    }
    // The blink: to 150 in half a second, back to 255 in the next.
    advance(0.5);
    // A change of 105 in half a second is 210 a second, so the tolerance of 3 allows for about 14
    // milliseconds of timing error.
    EXPECT_NEAR(card->getWeaponDamageUpgradeLabel()->getOpacity(), 150, 3);
    advance(0.5);
    EXPECT_NEAR(card->getWeaponDamageUpgradeLabel()->getOpacity(), 255, 3);

    auto* selected = dynamic_cast<engine::Sprite*>(card->getButton()->getSelectedImage());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getBlendFunc(), engine::kAdditive);
    // The card still holds no item and no delegate, so the tap runs with both null.
    card->getButton()->activate(); // buying is not built yet: nothing happens
}

// A layout that can be read but lacks the children the card needs, and one that can't be read,
// must both give null and not a card with missing parts.
TEST_F(ShopItemTest, ALayoutWithoutItsTagsMakesNoCard) {
    // The temporary folder is searched first, so the layouts written here are found in place of
    // the shipped ShopItem.ccbi.
    searchFirstIn(tempDir());
    writeFile("ShopItem.ccbi",
              "<plist><dict><key>root</key><dict><key>children</key><array>"
              "<dict><key>type</key><string>sprite</string><key>tag</key><integer>1</integer></dict>"
              "</array></dict></dict></plist>");
    EXPECT_EQ(ShopItem::create(), nullptr);
    EXPECT_TRUE(logContains("ShopItem.ccbi lacks a tagged child"));
    writeFile("ShopItem.ccbi", "not a layout");
    EXPECT_EQ(ShopItem::create(), nullptr);
}

TEST_F(ShopItemTest, AnUpgradeShinesAndSparkles) {
    WeaponConfig* w = weapon(WeaponType::HeavyMachineGun);
    w->level = 2;
    ShopItem* card = addCard(w);
    ASSERT_NE(card, nullptr);
    engine::Sprite* preview = card->getPreviewSprite();
    const size_t before = preview->getChildrenCount();
    card->runShineAnimation();
    ASSERT_EQ(preview->getChildrenCount(), before + 2) << "the preview and the star of level 2";
    auto* star = dynamic_cast<engine::Sprite*>(preview->getChildren().back());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getSpriteFrame(), card->getStar2()->getSpriteFrame());
    EXPECT_EQ(star->getBlendFunc(), engine::kAdditive);
    EXPECT_EQ(star->getNormalizedPosition(), engine::Vec2(0.5f, 0.5f));
    // Two instants of one animation: at 0.25 seconds the star has grown and begun to fade, at 0.55
    // it must be gone.
    advance(0.25);
    EXPECT_GT(star->getScale(), 1.2f);
    EXPECT_LT(star->getOpacity(), 255);
    advance(0.3);
    EXPECT_EQ(preview->getChildrenCount(), before) << "both removed themselves";

    const engine::Vec2 at = card->getStar3()->getPosition();
    const size_t children = card->getChildrenCount();
    // Cleared so that the hits counted below come from this one call.
    engine::AudioEngine::clearLog();
    card->runSparklesAnimation(at);
    ASSERT_EQ(card->getChildrenCount(), children + 5);
    const auto& added = card->getChildren();
    int effects = 0;
    for (engine::Node* child : added) {
        // Order 2 marks the effects. The count of five holds only while none of the card's own
        // children shares that order.
        if (child->getLocalZOrder() != 2) continue;
        ++effects;
        EXPECT_EQ(child->getPosition(), at);
    }
    EXPECT_EQ(effects, 5);
    // The melt is the shipped definition made smaller and shorter, added last of the five.
    engine::ParticleSystem* melt = nullptr;
    for (engine::Node* child : added)
        if (auto* system = dynamic_cast<engine::ParticleSystem*>(child)) melt = system;
    ASSERT_NE(melt, nullptr);
    // A second system from the same file gives the unscaled values, so the ratios can be checked
    // without repeating the definition's numbers.
    engine::ParticleSystem* shipped =
        ParticleManager::getInstance()->createParticlesWithFile("particlesMeltUpgradeRange.plist");
    ASSERT_NE(shipped, nullptr);
    EXPECT_FLOAT_EQ(melt->getLife(), 0.5f * shipped->getLife());
    EXPECT_FLOAT_EQ(melt->getStartSize(), 0.2f * shipped->getStartSize());
    EXPECT_FLOAT_EQ(melt->getEndSize(), 0.2f * shipped->getEndSize());
    EXPECT_FLOAT_EQ(melt->getSpeed(), 0.5f * shipped->getSpeed());
    EXPECT_FLOAT_EQ(melt->getPositionVariance().x, 0.2f * shipped->getPositionVariance().x);
    EXPECT_EQ(melt->getBlendFunc(), engine::kAdditive);
    EXPECT_TRUE(melt->isAutoRemoveOnFinish());
    int hits = 0;
    for (const auto& entry : engine::AudioEngine::getLog())
        hits += entry.call == "play" && entry.file.rfind("rocketLauncherHit0", 0) == 0;
    EXPECT_EQ(hits, 1);
    advance(3.0);
    EXPECT_EQ(card->getChildrenCount(), children) << "every effect removes itself";
}

} // namespace

// The shop scene and its body as a player meets them: opened from the menu or from a finished
// run, the categories and where each comes to rest, the first-upgrade tutorial, the pop-ups and
// the gadget replacement, the way out and what leaving clears.
#include "ShopFixture.h"

#include <algorithm>

#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "core/ui/PagedScrollLayer.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "hud/GameOverLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/GadgetLayer.h"
#include "shop/GadgetSlot.h"
#include "shop/HeaderLayer.h"
#include "shop/ShopItem.h"
#include "shop/ShopLayer.h"
#include "shop/ShopScene.h"

namespace {

// Plays the shop in its real scene: a test marks items as new or sets slots, prices or balances,
// opens the shop, then works the body, header and cards through direct calls, taps or the back
// key. It then reads which card the scroll rests on, which layers are open and what the profile
// holds. Scene switches and scrolls take time, so a test steps until a switch is over, or advances
// the clock, before it looks at the result. Locked weapons have no card, so the list of unlocked
// ones serves as the expected order.
std::vector<WeaponConfig*> unlockedWeapons() {
    std::vector<WeaponConfig*> weapons;
    for (WeaponConfig* weapon : WeaponConfig::getWeapons())
        if (!weapon->isLocked()) weapons.push_back(weapon);
    return weapons;
}

// Looks at direct children only and gives the first match, or null. The tests use the null to tell
// that a pop-up is closed.
template <typename Node> Node* childOfType(engine::Node* parent) {
    for (engine::Node* child : parent->getChildren())
        if (auto* found = dynamic_cast<Node*>(child)) return found;
    return nullptr;
}

const std::string& keyOf(const ShopItem* card) {
    return card->config->key;
}

class ShopLayerTest : public ShopTest {};

TEST_F(ShopLayerTest, FromTheMenuTheShopShowsItsPartsAndRestsOnTheLastNewWeapon) {
    const auto weapons = unlockedWeapons();
    ASSERT_GE(weapons.size(), 3u);
    WeaponConfig::getWeapons().back()->setIsNew(true); // locked: neither shown nor aimed at
    weapons[1]->setIsNew(true);
    weapons[2]->setIsNew(true);
    AvatarConfig::getAvatars()[3]->setIsNew(true);
    setBalances(1234567, 89);

    ShopScene* shop = openShop();
    ASSERT_NE(body(), nullptr);
    // The body lies over the header and the notification over both; the gadget layer, at 4, fits
    // between.
    EXPECT_EQ(shop->getChildByTag(ShopScene::kShopLayerTag)->getLocalZOrder(), 3);
    EXPECT_EQ(shop->getChildByTag(ShopScene::kHeaderTag)->getLocalZOrder(), 2);
    EXPECT_EQ(shop->getChildByTag(ShopScene::kNotificationTag)->getLocalZOrder(), 7);
    EXPECT_EQ(dynamic_cast<HeaderLayer*>(shop->getChildByTag(ShopScene::kHeaderTag))->delegate, shop);

    EXPECT_EQ(body()->currentCategory, ShopCategory::Weapons);
    const auto cards = shownCards();
    ASSERT_EQ(cards.size(), weapons.size()) << "locked weapons are left out";
    for (size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(keyOf(cards[i]), weapons[i]->key);
    // With new weapons at 1 and 2 the scroll rests on the later one; the new locked weapon has no
    // card to rest on.
    EXPECT_EQ(restingIndex(), 2);
    EXPECT_EQ(body()->avatarCards.size() + body()->vehicleCards.size() + body()->gadgetCards.size() +
                  body()->weaponCards.size(),
              57u);
    // The card, with 5% added to its height, fills what is left of 768 after 64 is taken off
    // twice, 640: a card 600 high gets 640 / 630, about 1.016.
    EXPECT_NEAR(body()->getCardScale(),
                (768.0f - 2 * 64.0f) / (body()->weaponCards.front()->getContentSize().height * 1.05f), 1e-3);

    // Counts as opened: two new weapons, one new avatar, no badge on the other tabs.
    EXPECT_NE(body()->weaponTab->getChildByTag(ShopLayer::kTabBadgeTag), nullptr);
    EXPECT_NE(body()->characterTab->getChildByTag(ShopLayer::kTabBadgeTag), nullptr);
    EXPECT_EQ(body()->vehicleTab->getChildByTag(ShopLayer::kTabBadgeTag), nullptr);

    const engine::RecordedFrame& frame = capture("shop_weapons");
    EXPECT_EQ(countSprites(frame, "shopBackground.png"), 1u);
    EXPECT_EQ(countSprites(frame, "formHeader.png"), 1u);
    EXPECT_EQ(countSprites(frame, "gadgetSlotSmall.png"), 4u);
    EXPECT_TRUE(drawsLabel(frame, "Back"));
    EXPECT_TRUE(drawsLabel(frame, "Weapons"));
    EXPECT_TRUE(drawsLabel(frame, "Gadgets"));
    EXPECT_TRUE(drawsLabel(frame, "3")) << "the weapons tab's count, locked ones too";
    EXPECT_TRUE(drawsLabel(frame, "1,234,567"));
    EXPECT_GE(countSprites(frame, "shopItemButton.png"), 1u);
}

// Both ways to the weapons are tried, the opening and a tap on the tab already chosen; 1.5 seconds
// let the bounce settle before the place is read.
TEST_F(ShopLayerTest, WithoutNewWeaponsTheWeaponsRestOnTheFirstAndTheTabBouncesThere) {
    openShop();
    EXPECT_EQ(restingIndex(), 0);
    body()->didTapWeaponTabButton();
    advance(1.5);
    EXPECT_EQ(restingIndex(), 0);
    EXPECT_EQ(keyOf(shownCards().front()), "WeaponPistol");
}

// Goes through the categories in one open shop, changing items between the steps. Each advance
// gives the scroll time to settle, and a category is loaded again after its items were changed, so
// that the cards take their new order.
TEST_F(ShopLayerTest, EachCategoryComesToRestWhereItsRuleSays) {
    GameManager* profile = GameManager::getInstance();
    const auto gadgets = GadgetConfig::getGadgets();
    const auto avatars = AvatarConfig::getAvatars();
    openShop();

    // Characters: the equipped avatar first; with no new one the scroll bounces onto it.
    body()->didTapCharacterTabButton();
    advance(1.5);
    ASSERT_FALSE(shownCards().empty());
    EXPECT_TRUE(shownCards().front()->config->isEquipped());
    EXPECT_EQ(shownCards().size(), avatars.size()) << "locked avatars are shown";
    EXPECT_EQ(restingIndex(), 0);

    // A new avatar draws the scroll to it.
    AvatarConfig* fresh = avatars.back();
    // The equipped avatar comes first, so a new mark on that one would rest at 0 and prove
    // nothing.
    ASSERT_FALSE(fresh->isEquipped());
    fresh->setIsNew(true);
    body()->loadAvatars();
    advance(1.5);
    // Looked up by key, as putting the equipped avatar first can shift the others from their
    // catalogue places.
    EXPECT_EQ(keyOf(shownCards()[restingIndex()]), fresh->key);

    // Gadgets: two equipped come first and, with none new, the scroll rests on the second.
    profile->_gadget1 = static_cast<int>(gadgets[5]->type);
    // Gadget 5 goes to the first slot and gadget 2 to the third, so slot order and catalogue order
    // differ. The cards must follow the catalogue, 2 before 5, and the slots the profile, with the
    // second left empty.
    profile->_gadget3 = static_cast<int>(gadgets[2]->type);
    body()->loadGadgets();
    advance(1.5);
    const auto cards = shownCards();
    ASSERT_GE(cards.size(), 3u);
    EXPECT_EQ(keyOf(cards[0]), gadgets[2]->key) << "equipped ones in catalogue order";
    EXPECT_EQ(keyOf(cards[1]), gadgets[5]->key);
    EXPECT_EQ(restingIndex(), 1);
    EXPECT_EQ(body()->gadgetSlots[0]->getType(), gadgets[5]->type);
    EXPECT_EQ(body()->gadgetSlots[1]->getType(), GadgetType::None);
    EXPECT_EQ(body()->gadgetSlots[2]->getType(), gadgets[2]->type);

    // An item brought to the centre at once; a locked weapon's falls back to the characters.
    body()->runScrollToItem(VehicleConfig::getVehicles()[4]);
    EXPECT_EQ(body()->currentCategory, ShopCategory::Vehicles);
    EXPECT_EQ(keyOf(shownCards()[restingIndex()]), VehicleConfig::getVehicles()[4]->key);
    WeaponConfig* locked = WeaponConfig::getWeapons().back();
    ASSERT_TRUE(locked->isLocked());
    body()->runScrollToItem(locked);
    EXPECT_EQ(body()->currentCategory, ShopCategory::Characters);
    EXPECT_EQ(body()->getScrollString(), "Avatar");
}

// A gadget in the profile's _gadget2 shows in gadgetSlots[1], as the profile counts from 1 and the
// body from 0. Tapping an empty slot changes the category without opening a layer; the filled one,
// tapped with the gadgets showing, opens it.
TEST_F(ShopLayerTest, ASlotTapShowsTheGadgetsThenOpensTheLayerThatRemovesOne) {
    GameManager* profile = GameManager::getInstance();
    const auto gadgets = GadgetConfig::getGadgets();
    profile->_gadget2 = static_cast<int>(gadgets[0]->type);
    ShopScene* shop = openShop();
    body()->didTapGadgetSlot(GadgetType::None);
    EXPECT_EQ(body()->currentCategory, ShopCategory::Gadgets);
    EXPECT_EQ(childOfType<GadgetLayer>(shop), nullptr);

    body()->didTapGadgetSlot(gadgets[0]->type);
    GadgetLayer* layer = childOfType<GadgetLayer>(shop);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 4);
    // None says that no gadget waits for a free slot, so the choice in the layer just removes.
    EXPECT_EQ(shop->pendingGadget, GadgetType::None);
    layer->didTapGadgetSlot(gadgets[0]->type); // the player removes it
    EXPECT_EQ(profile->_gadget2, 0);
    EXPECT_EQ(body()->gadgetSlots[1]->getType(), GadgetType::None);
    EXPECT_EQ(childOfType<GadgetLayer>(shop), nullptr);
}

// A switch that has begun means the key got through to the shop's body. The step after each
// opening lets the pop-up come up before the key is sent.
TEST_F(ShopLayerTest, TheHeaderOpensItsPopUpsAndTheBackKeyClosesThemFirst) {
    ShopScene* shop = openShop();
    shop->didTapMissionsButton();
    step();
    backKey();
    EXPECT_EQ(runningShop(), shop) << "the pop-up took the key";
    EXPECT_FALSE(SceneManager::getInstance()->isSwitching());
    shop->didTapMultiplierButton();
    step();
    backKey();
    EXPECT_FALSE(SceneManager::getInstance()->isSwitching());
    backKey();
    EXPECT_TRUE(SceneManager::getInstance()->isSwitching()) << "then the body's: to the menu";
}

// The first-upgrade tutorial, armed by a game-over screen: it starts only when the pistol's
// card can really be upgraded; otherwise the shop is the menu's.
TEST_F(ShopLayerTest, TheTutorialStartsOnlyWhenItsUpgradeCanBeMade) {
    struct Case {
        const char* what;
        // Changes the pistol before the shop is opened, since whether the tutorial starts is
        // decided during the opening.
        std::function<void(WeaponConfig*)> setUp;
        bool starts;
    };
    // The tutorial needs the pistol at level 0, without a price of its own and with a next level
    // the balance can pay. Each of the other three cases breaks one of these.
    const Case cases[] = {
        {"the free first level", [](WeaponConfig*) {}, true},
        {"a first level priced beyond the balance",
         [](WeaponConfig* pistol) { pistol->features[1].price = ItemPrice(500, 0); }, false},
        {"a priced first weapon", [](WeaponConfig* pistol) { pistol->unlockedPrice = ItemPrice(100, 0); },
         false},
        {"an upgraded first weapon", [](WeaponConfig* pistol) { pistol->level = 1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponConfig* pistol = WeaponConfig::getWeapon(WeaponType::Pistol);
        // Kept as values, because the cases write into the catalogue's own pistol, which is put
        // back after each.
        const ItemPrice firstLevelPrice = pistol->features[1].price;
        const ItemPrice unlockedPrice = pistol->unlockedPrice;
        const int level = pistol->level;
        c.setUp(pistol);
        // A new weapon at place 1 tells the two outcomes apart: the tutorial keeps the scroll on
        // the pistol at 0, the ordinary shop moves on to the new one.
        WeaponConfig::getWeapons()[1]->setIsNew(true);
        ShopScene* shop = openShop([](ShopScene* s) { s->weaponUpgradeTutorial = true; });
        EXPECT_EQ(shop->getTutorialLayer() != nullptr, c.starts);
        EXPECT_EQ(shop->weaponUpgradeTutorial, c.starts);
        // Not started, the shop aims at new weapons and takes the back key like the menu's.
        EXPECT_EQ(restingIndex(), c.starts ? 0 : 1);
        backKey();
        EXPECT_EQ(SceneManager::getInstance()->isSwitching(), !c.starts);
        // While the tutorial runs the key is ignored, so that case has to leave by the button's
        // handler.
        if (c.starts) shop->didTapBackButton();
        ASSERT_TRUE(stepUntil([] { return !runningShop() && !SceneManager::getInstance()->isSwitching(); }));
        // The next case's prices from the table again; the scene the shop went back to still
        // holds the catalogue's objects, so the pistol is restored in place.
        pistol->features[1].price = firstLevelPrice;
        pistol->unlockedPrice = unlockedPrice;
        pistol->level = level;
    }
}

// The tutorial hides the real card and shows a copy on the overlay. An upgrade made on the copy
// changes the catalogue's pistol, then brings the real card back while the overlay is still up for
// the banner.
TEST_F(ShopLayerTest, TheTutorialsUpgradeEndsItWithTheBannerAndFreesTheShop) {
    ShopScene* shop = openShop([](ShopScene* s) { s->weaponUpgradeTutorial = true; });
    engine::Node* overlay = shop->getTutorialLayer();
    ASSERT_NE(overlay, nullptr);
    auto* copy = dynamic_cast<ShopItem*>(overlay->getChildByTag(ShopScene::kTutorialCardTag));
    ASSERT_NE(copy, nullptr);
    ShopItem* real = body()->weaponCards.front();
    EXPECT_FALSE(real->isVisible());
    EXPECT_FLOAT_EQ(copy->getScale(), real->getScale());
    advance(2.0);
    capture("shop_tutorial");

    backKey();
    EXPECT_FALSE(SceneManager::getInstance()->isSwitching()) << "the back key waits for the upgrade";
    // Sent as a real touch and not as a call to the tab's handler, since the overlay has to stop
    // it on its way.
    tap(centreOf(body()->weaponTab));
    EXPECT_EQ(body()->currentCategory, ShopCategory::Weapons);
    EXPECT_EQ(shownCards().size(), unlockedWeapons().size()) << "the tabs under the overlay take nothing";

    tap(centreOf(copy->getButton())); // the only control that answers
    WeaponConfig* pistol = WeaponConfig::getWeapon(WeaponType::Pistol);
    EXPECT_EQ(pistol->level, 1);
    EXPECT_FALSE(shop->weaponUpgradeTutorial);
    // With the button disabled, a second tap during the banner can't buy level 2.
    EXPECT_FALSE(copy->getButton()->isEnabled());
    EXPECT_TRUE(real->isVisible());
    advance(1.0);
    capture("shop_tutorial_banner");
    // One second has already passed since the upgrade, so this goes beyond the banner's end and
    // the overlay must be gone.
    advance(ShopScene::kTutorialBannerSeconds);
    EXPECT_EQ(shop->getTutorialLayer(), nullptr);
    EXPECT_EQ(pistol->level, 1) << "one upgrade, free";
    backKey();
    EXPECT_TRUE(SceneManager::getInstance()->isSwitching());
}

// Follows one run state through three scenes: the finished run, the shop and the play scene that
// comes after it. The state must stay the same object, while the game-over layer is looked up anew
// in the last scene.
TEST_F(ShopLayerTest, FromAGameOverScreenTheBackButtonReturnsToThatRunWithWhatWasBought) {
    GameScene* play = runFinishedRun();
    GameState* state = play->getGameState();
    AvatarConfig* avatar = nullptr;
    for (AvatarConfig* each : AvatarConfig::getAvatars())
        if (!each->isPurchased()) avatar = each;
    ASSERT_NE(avatar, nullptr);
    // Exactly the price, so the tap can buy the avatar whatever it costs and in either currency.
    setBalances(avatar->getPrice().coins, avatar->getPrice().gems);

    state->showWeaponUpgradeHint = true; // the run ended with the upgrade mission open
    GameOverLayer* gameOver = GameOverLayer::create(state);
    play->addChild(gameOver, 5);
    ASSERT_TRUE(stepUntil([gameOver] { return gameOver->hasEntered(); }));
    EXPECT_TRUE(gameOver->getWeaponUpgradeHint());
    EXPECT_FALSE(state->showWeaponUpgradeHint) << "used by this screen";
    ASSERT_NE(gameOver->getShopButton(), nullptr);
    advance(2.0); // the screen has slid in and the hint has lifted the shop button
    tap(centreOf(gameOver->getShopButton()));
    ASSERT_TRUE(stepUntil([] { return runningShop() && !SceneManager::getInstance()->isSwitching(); }));
    ShopScene* shop = runningShop();
    EXPECT_EQ(shop->runState.get(), state);
    EXPECT_TRUE(shop->weaponUpgradeTutorial);
    EXPECT_NE(shop->getTutorialLayer(), nullptr);

    body()->runScrollToItem(avatar);
    shownCards()[restingIndex()]->didTapButton();
    EXPECT_TRUE(avatar->isEquipped());
    shop->didTapBackButton();
    ASSERT_TRUE(stepUntil([] {
        return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()) &&
               !SceneManager::getInstance()->isSwitching();
    }));
    auto* back = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(back->getGameState(), state);
    EXPECT_TRUE(back->resumedFromShop);
    EXPECT_EQ(state->getAvatar(1), avatar);
    GameOverLayer* again = childOfType<GameOverLayer>(back);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(stepUntil([again] { return again->hasEntered(); }));
    EXPECT_FALSE(again->getWeaponUpgradeHint()) << "the same run arms the tutorial once";
}

// Unlike the button, the key gives the run up: the shop holds its state, asked for with the true
// argument, and the play scene that follows starts with a new one.
TEST_F(ShopLayerTest, FromAGameOverScreenTheBackKeyGoesToTheMenuAndFreesTheRun) {
    GameScene* play = runFinishedRun();
    ShopScene* shop = openShop({}, true);
    ASSERT_NE(shop->runState, nullptr);
    (void)play;
    backKey();
    ASSERT_TRUE(stepUntil([] {
        return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()) &&
               !SceneManager::getInstance()->isSwitching();
    }));
    auto* menu = dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
    EXPECT_FALSE(menu->resumedFromShop);
    EXPECT_FALSE(menu->getGameState()->gameEnded)
        << "a new run state; the sanitizer sees the old one freed once";
}

TEST_F(ShopLayerTest, LeavingClearsEveryNewMarkAndTheNewItemsCount) {
    GameManager::getInstance()->_newItems = 3;
    AvatarConfig::getAvatars()[2]->setIsNew(true);
    GadgetConfig::getGadgets()[4]->setIsNew(true);
    WeaponConfig::getWeapons()[1]->setIsNew(true);
    ShopScene* shop = openShop();
    shop->didTapBackButton();
    ASSERT_TRUE(stepUntil([] { return !runningShop() && !SceneManager::getInstance()->isSwitching(); }));
    // Reads the profile again as a new start would, so the checks show that the cleared marks were
    // stored and not just changed in memory.
    restart();
    EXPECT_EQ(GameManager::getInstance()->_newItems, 0);
    for (const ItemConfig* item : AvatarConfig::getAvatars())
        EXPECT_FALSE(item->isNew()) << item->key;
    for (const ItemConfig* item : GadgetConfig::getGadgets())
        EXPECT_FALSE(item->isNew()) << item->key;
    for (const ItemConfig* item : WeaponConfig::getWeapons())
        EXPECT_FALSE(item->isNew()) << item->key;
}

TEST_F(ShopLayerTest, AFifthGadgetReplacesTheChosenOneInItsSlot) {
    GameManager* profile = GameManager::getInstance();
    std::vector<GadgetConfig*> owned;
    for (GadgetConfig* gadget : GadgetConfig::getGadgets()) {
        // An owned gadget is equipped by a tap and not bought, so no balance is needed.
        gadget->setIsPurchased(true);
        owned.push_back(gadget);
    }
    // Pointers to members let the loop fill the four slots: owned[0] to owned[3] go to _gadget1 to
    // _gadget4, which leaves no room for owned[4].
    int GameManager::*slots[] = {&GameManager::_gadget1, &GameManager::_gadget2, &GameManager::_gadget3,
                                 &GameManager::_gadget4};
    for (int i = 0; i < 4; ++i)
        profile->*slots[i] = static_cast<int>(owned[i]->type);
    ShopScene* shop = openShop();
    body()->runScrollToItem(owned[4]);
    ShopItem* fifth = shownCards()[restingIndex()];
    ASSERT_EQ(fifth->config, owned[4]);

    fifth->didTapButton();
    GadgetLayer* layer = childOfType<GadgetLayer>(shop);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(shop->pendingGadget, owned[4]->type);
    capture("shop_gadget_replacement");
    layer->didTapAndroidBackButton(); // closed without a choice: nothing changes
    EXPECT_EQ(profile->_gadget3, static_cast<int>(owned[2]->type));
    EXPECT_FALSE(owned[4]->isEquipped());

    fifth->didTapButton();
    // Choosing owned[2] empties the third slot, and the waiting owned[4] moves in there; the first
    // slot is checked to have kept its gadget.
    childOfType<GadgetLayer>(shop)->didTapGadgetSlot(owned[2]->type);
    EXPECT_EQ(profile->_gadget3, static_cast<int>(owned[4]->type)) << "into the freed slot";
    EXPECT_EQ(profile->_gadget1, static_cast<int>(owned[0]->type));
    EXPECT_EQ(shop->pendingGadget, GadgetType::None);
    EXPECT_EQ(body()->gadgetSlots[2]->getType(), owned[4]->type);
}

} // namespace

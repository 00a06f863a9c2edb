// The two-player setup: its carousels and labels, the selection rule between the two players,
// buying on the spot, and the play button's choices.
#include "menus/MultiplayerLayer.h"
#include "MenusFixture.h"
#include "career/MilitarRange.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "core/ui/PagedScrollLayer.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/MultiplayerMenuNode.h"
#include "shop/HeaderLayer.h"

namespace {

// Each test opens the real layer over the scene and works on the panel it returns. Purchases and
// profile choices that the panel should start with are set before open. The carousels are then
// moved directly or by taps, and the panel's own checks, labels and buttons show the result.
class MultiplayerLayerTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("stats.plist");
    }
    // Keeps the layer in a member, so tests can reach its header and back button, and returns the
    // panel inside it. Without the advance, the entries would still be moving in and a tap on one
    // could miss.
    MultiplayerMenuNode* open() {
        layer = MultiplayerLayer::create();
        EXPECT_NE(layer, nullptr);
        scene()->addChild(layer, 3);
        advance(1.0); // the carousels' entrance
        return layer ? layer->getPanel() : nullptr;
    }
    // Moves the carousel without waiting for a scroll: the tests read the new index straight away.
    // The buttons do not follow by themselves, so a test calls updateMenuItems afterwards.
    static void centre(PagedScrollLayer* scroll, int index) { scroll->runScrollToIndex(index, false); }
    static engine::Node* entry(PagedScrollLayer* scroll, int index) {
        return scroll->getChildrenInScroll().at(static_cast<size_t>(index));
    }
    static int firstOwned(const std::vector<AvatarConfig*>& list, int other = -1) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->isPurchased() && static_cast<int>(i) != other) return static_cast<int>(i);
        return -1;
    }
    MultiplayerLayer* layer = nullptr;
};

TEST_F(MultiplayerLayerTest, TheScreenShowsFourCarouselsTheHeaderAndNoPlayButtonYet) {
    MultiplayerMenuNode* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(capture("multiplayer"));
    EXPECT_NE(layer->getHeader(), nullptr);
    EXPECT_EQ(layer->getHeader()->delegate, nullptr);
    EXPECT_NE(layer->getBackItem(), nullptr);
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    const engine::Sprite* background = panel->getSpriteBackground();
    ASSERT_NE(background, nullptr);
    // A carousel gets half the window less 0.45 of the background's drawn height. With a window
    // 1024 wide and a background drawn 768 high, that is 512 - 345.6 = 166.4.
    const float width =
        0.5f * window.width - 0.45f * background->getContentSize().height * background->getScaleY();
    const engine::Size frame = spriteFrameSize("avatarPreviewFrame.png");
    // The order matters: the first two are compared with the avatar catalogue and the last two
    // with the vehicles.
    PagedScrollLayer* scrolls[] = {panel->getScrollCharactersPlayer1(), panel->getScrollCharactersPlayer2(),
                                   panel->getScrollVehiclesPlayer1(), panel->getScrollVehiclesPlayer2()};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(scrolls[k], nullptr);
        EXPECT_EQ(scrolls[k]->getNumberOfEntries(),
                  k < 2 ? AvatarConfig::getAvatars().size() : VehicleConfig::getVehicles().size());
        EXPECT_FLOAT_EQ(scrolls[k]->getScrollSize().width, width);
        EXPECT_FLOAT_EQ(scrolls[k]->getScrollPadding(), 1.25f * frame.width);
        EXPECT_FLOAT_EQ(scrolls[k]->dragFactor, 2.0f);
        EXPECT_FLOAT_EQ(scrolls[k]->minScale, 0.6f);
        EXPECT_TRUE(scrolls[k]->isPagedScroll());
    }
    // Nobody has confirmed yet, so the play button, its label and the screen item must all be
    // hidden.
    EXPECT_FALSE(panel->getItemPlay()->isVisible());
    EXPECT_FALSE(panel->getLabelPlay()->isVisible());
    EXPECT_FALSE(panel->getItemScreen()->isVisible());
    EXPECT_EQ(panel->getLabelPlayer1()->getString(), "Player 1");
    EXPECT_EQ(panel->getLabelSelectPlayer1()->getString(), "Available");
    EXPECT_EQ(panel->getLabelSelectPlayer1()->getColor(), engine::Color3B(19, 225, 249));
    // The profile's choices are centred: both players start on the first avatar and vehicle.
    EXPECT_EQ(panel->getAvatarIndexPlayer1(), 0);
    EXPECT_EQ(panel->getVehicleIndexPlayer2(), 0);
}

TEST_F(MultiplayerLayerTest, AConfirmedPlayersAvatarAndVehicleAreGreyedAndRefusedToTheOther) {
    GameManager* profile = GameManager::getInstance();
    // Both players start on entry 0. A second avatar and a second vehicle are made available, as
    // player 2 needs something else to move to once player 1 has confirmed.
    AvatarConfig::getAvatars()[1]->setIsPurchased(true);
    VehicleConfig::getVehicles()[1]->setIsPurchased(true);
    MultiplayerMenuNode* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->canSelectPlayer1());
    EXPECT_TRUE(panel->canSelectPlayer2()) << "neither confirmed: both may stand on the same items";

    // Confirming has effects on both sides: player 1's carousel is frozen and shows only his
    // choice, while player 2's grey out the same entry and his select button is disabled.
    tapNode(panel->getItemSelectPlayer1());
    ASSERT_TRUE(panel->isPlayer1Selected);
    EXPECT_EQ(panel->getLabelSelectPlayer1()->getString(), "Equipped");
    EXPECT_EQ(panel->getItemSelectPlayer1()->getNormalImage()->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_FALSE(panel->canSelectPlayer2());
    EXPECT_FALSE(panel->getItemSelectPlayer2()->isEnabled());
    // The greying is on the entry's first child, not on the entry itself: 60 for the item that is
    // taken, 255 for one that is still free.
    EXPECT_EQ(entry(panel->getScrollCharactersPlayer2(), 0)->getChildren().front()->getOpacity(), 60);
    EXPECT_EQ(entry(panel->getScrollCharactersPlayer2(), 1)->getChildren().front()->getOpacity(), 255);
    EXPECT_FALSE(entry(panel->getScrollCharactersPlayer1(), 1)->isVisible())
        << "a confirmed player sees his choice";
    EXPECT_TRUE(panel->getScrollCharactersPlayer1()->isPaused());

    // Another avatar but the same vehicle: still refused.
    centre(panel->getScrollCharactersPlayer2(), 1);
    panel->updateMenuItems();
    // The avatars now differ, 0 against 1, but both vehicles are still 0. One shared item is
    // enough for a refusal, so only moving the vehicle as well frees the button.
    EXPECT_FALSE(panel->canSelectPlayer2());
    centre(panel->getScrollVehiclesPlayer2(), 1);
    panel->updateMenuItems();
    ASSERT_TRUE(panel->canSelectPlayer2());
    tapNode(panel->getItemSelectPlayer2());
    EXPECT_TRUE(panel->canPlay());
    EXPECT_TRUE(panel->getItemPlay()->isVisible());

    // Released again: the play button goes, the carousels move and show everything.
    tapNode(panel->getItemSelectPlayer1());
    EXPECT_FALSE(panel->isPlayer1Selected);
    EXPECT_FALSE(panel->getItemPlay()->isVisible());
    EXPECT_FALSE(panel->getScrollCharactersPlayer1()->isPaused());
    EXPECT_TRUE(entry(panel->getScrollCharactersPlayer1(), 1)->isVisible());
    tapNode(panel->getItemSelectPlayer1());
    ASSERT_TRUE(panel->canPlay());

    // Play stores the four types and saves.
    panel->didTapPlayItem();
    // What is stored is the item's type, not its place in the carousel. Player 1 holds entry 0 and
    // player 2 entry 1 of each catalogue, so swapped players would be noticed.
    EXPECT_EQ(profile->_avatar, static_cast<int>(AvatarConfig::getAvatars()[0]->type));
    EXPECT_EQ(profile->_avatarPlayer2, static_cast<int>(AvatarConfig::getAvatars()[1]->type));
    EXPECT_EQ(profile->_vehicle, static_cast<int>(VehicleConfig::getVehicles()[0]->type));
    EXPECT_EQ(profile->_vehiclePlayer2, static_cast<int>(VehicleConfig::getVehicles()[1]->type));
    // Read from the store as well, since the fields alone would not show that the choices were
    // saved.
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerVehiclePlayer2"),
              static_cast<int>(VehicleConfig::getVehicles()[1]->type));
    EXPECT_TRUE(SceneManager::getInstance()->isSwitching()) << "the doors close over the menu";
}

TEST_F(MultiplayerLayerTest, AnUnpurchasedItemCannotBeConfirmedAndBuyingItDropsBothPriceButtons) {
    MultiplayerMenuNode* panel = open();
    ASSERT_NE(panel, nullptr);
    int index = -1;
    // Looks for an avatar that is not owned and costs special coins, because the refusal below
    // depends on a price above zero. The assertion after the loop stops the test if the catalogue
    // has none.
    for (size_t i = 0; i < panel->avatars.size(); ++i)
        if (!panel->avatars[i]->isPurchased() && panel->avatars[i]->getPrice().gems > 0) {
            index = static_cast<int>(i);
            break;
        }
    ASSERT_GE(index, 0);
    AvatarConfig* avatar = panel->avatars[static_cast<size_t>(index)];
    const int price = avatar->getPrice().gems;
    const int coins = avatar->getPrice().coins;
    centre(panel->getScrollCharactersPlayer1(), index);
    panel->updateMenuItems();
    EXPECT_FALSE(panel->canSelectPlayer1());
    EXPECT_FALSE(panel->getItemSelectPlayer1()->isEnabled());
    // The price menu has to exist first, or its absence after the purchase would prove nothing.
    ASSERT_NE(
        entry(panel->getScrollCharactersPlayer1(), index)->getChildByTag(MultiplayerMenuNode::kPriceMenuTag),
        nullptr);

    GameManager* profile = GameManager::getInstance();
    struct Case {
        int coins;
        bool bought;
    };
    // Enough coins but too few special coins buys nothing.
    profile->_money = coins + 1000;
    // With a price of 50 the first case has 49 and must leave everything untouched; the second has
    // 55 and must end with 5. The refused attempt comes first, so the later totals also show that
    // it charged nothing.
    for (const Case& c : {Case{price - 1, false}, Case{price + 5, true}}) {
        SCOPED_TRACE(c.coins);
        profile->_specialCoins = c.coins;
        panel->buy(avatar);
        EXPECT_EQ(avatar->isPurchased(), c.bought);
        EXPECT_EQ(profile->_specialCoins, c.bought ? 5 : c.coins);
    }
    // Equal to one price, so the refused attempt was not added to the amount spent.
    EXPECT_EQ(profile->_specialCoinsSpent, price);
    EXPECT_EQ(profile->_money, 1000);
    EXPECT_TRUE(SDCloudUserDefaults::getBoolForKey(avatar->getKeyPurchase()));
    EXPECT_EQ(SDCloudUserDefaults::getIntegerForKey("gameManagerSpecialCoins"), 5)
        << "paid and owned, in one save";
    // Each player has his own entry for the same avatar, so the price must disappear from both,
    // whichever carousel was used to buy.
    for (PagedScrollLayer* scroll :
         {panel->getScrollCharactersPlayer1(), panel->getScrollCharactersPlayer2()})
        EXPECT_EQ(entry(scroll, index)->getChildByTag(MultiplayerMenuNode::kPriceMenuTag), nullptr);
    EXPECT_FALSE(panel->getItemSelectPlayer1()->isEnabled()) << "refreshed only when a carousel settles";
    // The carousel is not moving, so the call it makes on settling is made by hand. It refreshes
    // the select button, which can now be used since the avatar is owned.
    panel->didFinishScrollToIndex(index);
    EXPECT_TRUE(panel->getItemSelectPlayer1()->isEnabled());
}

TEST_F(MultiplayerLayerTest, AnAvatarOutsideTheCatalogueLeavesItsCarouselOnTheFirstEntry) {
    // The type 99 belongs to no avatar, so player 2 falls back to index 0. Player 1's stored
    // vehicle is valid and must still be centred, which shows that one bad value does not reset
    // the others.
    GameManager::getInstance()->_avatarPlayer2 = 99;
    GameManager::getInstance()->_vehicle = 1;
    VehicleConfig::getVehicles()[1]->setIsPurchased(true);
    MultiplayerMenuNode* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getAvatarIndexPlayer2(), 0);
    EXPECT_EQ(panel->getVehicleIndexPlayer1(), 1);
}

TEST_F(MultiplayerLayerTest, TheBackButtonAndTheBackKeyCloseTheScreen) {
    open();
    ASSERT_NE(layer, nullptr);
    // Closing takes the layer out of its parent, which may drop the last reference. Holding one
    // here keeps getParent valid afterwards.
    engine::RefPtr<MultiplayerLayer> held(layer);
    const size_t closes = countPlays("buttonClose.ogg");
    tapNode(layer->getBackItem());
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(countPlays("buttonClose.ogg"), closes + 1);
    open();
    // Assigning the new layer also lets go of the first one. The second way of closing is thus
    // tested on a fresh screen.
    held = layer;
    backKey();
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(MultiplayerLayerTest, ATapOnTheEntryBesideTheCentredOneMovesTheCarousel) {
    MultiplayerMenuNode* panel = open();
    ASSERT_NE(panel, nullptr);
    PagedScrollLayer* scroll = panel->getScrollCharactersPlayer2();
    // Tapped through its first child, whose middle is where the entry is drawn. The advance gives
    // the scroll time to arrive before the index is read.
    tapNode(entry(scroll, 1)->getChildren().front());
    advance(1.0);
    EXPECT_EQ(panel->getAvatarIndexPlayer2(), 1);
}
} // namespace

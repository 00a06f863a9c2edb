// The equipment preview: player 1's gear of a run, its upgrade marks, and the shop each picture
// opens.
#include "ShopFixture.h"

#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "engine/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/EquipmentPreviewNode.h"
#include "shop/ShopItem.h"
#include "shop/ShopLayer.h"
#include "shop/ShopScene.h"

namespace {

// Builds the preview from a run's state and checks its pictures, their layout, the upgrade marks
// and the shop that opens from each picture. The state comes from refreshEquipment or from a
// finished run, and levels, prices and balances are set before the preview is created from it.
// Taps go straight to the preview's handlers. The shop is read only once it is the running scene
// and the switch has ended.
class EquipmentPreviewNodeTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("stats.plist"); // the frames
    }
    // Asks for the running scene at each call, since a tap handled earlier in the same test may
    // have replaced it with the shop.
    EquipmentPreviewNode* showPreview(GameState* state) {
        EquipmentPreviewNode* preview = EquipmentPreviewNode::create(state);
        EXPECT_NE(preview, nullptr);
        preview->setPosition(512.0f, 500.0f);
        engine::Director::getInstance()->getRunningScene()->addChild(preview);
        return preview;
    }
    // The mark is a child with a tag of its own, so finding it is enough to tell that an upgrade
    // is offered.
    static bool marked(const engine::MenuItemSprite* item) {
        return item->getChildByTag(EquipmentPreviewNode::kUpgradeMarkTag) != nullptr;
    }
};

TEST_F(EquipmentPreviewNodeTest, TheRowsTheirLayoutAndTheMarkExactlyWhenBothBalancesCoverTheNextLevel) {
    GameManager* profile = GameManager::getInstance();
    const auto gadgets = GadgetConfig::getGadgets();
    // Equipped in the profile before refreshEquipment carries it into the state, which gives slot
    // 2 its icon while slot 1 stays empty.
    profile->_gadget2 = static_cast<int>(gadgets[3]->type);
    GameState state(1);
    state.refreshEquipment();
    AvatarConfig* avatar = state.getAvatar(1);
    ASSERT_NE(avatar, nullptr);
    WeaponConfig* pistol = WeaponConfig::getWeapon(WeaponType::Pistol);
    WeaponConfig* second = avatar->weapons[1];
    WeaponConfig* third = avatar->weapons[2];
    // The next level's price lies at features[level + 1]. The second weapon at level 3 is
    // therefore priced at features[4], and the weapons left at their first level at features[1].
    // The pistol at level 5 has no further level to offer.
    pistol->level = 5;
    second->level = 3;
    // Each weapon's next level at its own price, for the balances below.
    second->features[4].price = ItemPrice(100, 2);
    third->features[1].price = ItemPrice(100, 3);
    avatar->weapons[0]->features[1].price = ItemPrice(101, 0);
    avatar->weapons[3]->features[1].price = ItemPrice(0, 0);
    // With 100 coins and 2 special coins, a price of (100, 2) is just covered, (100, 3) lacks one
    // special coin and (101, 0) one coin, while (0, 0) costs nothing. Equality is enough, but both
    // balances have to suffice.
    setBalances(100, 2);

    EquipmentPreviewNode* preview = showPreview(&state);
    // The layout is measured in steps, each a fraction of the 120 wide frame. Five weapons stand
    // at 1 to 5 steps, so a width of 6 steps leaves one step free at either end.
    const float step = EquipmentPreviewNode::kStepOfFrame * 120.0f;
    EXPECT_FLOAT_EQ(preview->getContentSize().width, 6 * step);
    EXPECT_FLOAT_EQ(preview->getContentSize().height, 2 * step);
    EXPECT_FLOAT_EQ(preview->getAvatarItem()->getContentSize().width, 0.6f * 120.0f) << "touch area 60 %";
    EXPECT_EQ(preview->getAvatarItem()->getLocalZOrder(), 20);
    EXPECT_EQ(preview->getGadgetItem(4)->getLocalZOrder(), 15);
    EXPECT_EQ(preview->getGadgetItem(2)->getChildrenCount(), 3u) << "two images and the gadget's icon";
    EXPECT_EQ(preview->getGadgetItem(1)->getChildrenCount(), 2u) << "an empty frame";

    const auto& weapons = preview->getWeaponItems();
    ASSERT_EQ(weapons.size(), 5u);
    // The pistol comes first and the avatar's four weapons follow, so picture i shows the avatar's
    // weapon i - 1. The user data carries the weapon itself.
    EXPECT_EQ(weapons[0]->getUserData(), pistol);
    EXPECT_EQ(weapons[2]->getUserData(), second);
    EXPECT_FLOAT_EQ(weapons[0]->getScale(), EquipmentPreviewNode::kWeaponScale);
    EXPECT_FLOAT_EQ(weapons[0]->getPositionX(), step);
    EXPECT_FLOAT_EQ(weapons[4]->getPositionX(), 5 * step);
    EXPECT_FALSE(marked(weapons[0])) << "level 5: never";
    EXPECT_TRUE(marked(weapons[2])) << "both balances just cover it";
    EXPECT_FALSE(marked(weapons[3])) << "one special coin short";
    EXPECT_FALSE(marked(weapons[1])) << "one coin short";
    EXPECT_TRUE(marked(weapons[4])) << "a free level";

    // Adds one for each child sprite with the lit star's frame; the rest add zero. The weapon is
    // at level 3, so three are lit.
    int lit = 0;
    for (engine::Node* child : weapons[2]->getChildren())
        if (auto* star = dynamic_cast<engine::Sprite*>(child))
            lit += star->getSpriteFrame() && star->getSpriteFrame()->getName() == "armoryStarOn.png";
    EXPECT_EQ(lit, 3);
    capture("equipment_preview");
}

TEST_F(EquipmentPreviewNodeTest, ATwoPlayerRunShowsFourEmptyGadgetFramesThatOpenTheGadgets) {
    // The profile does have a gadget equipped, so the empty frames show that a run of two players
    // does not fall back on it.
    GameManager::getInstance()->_gadget1 = static_cast<int>(GadgetConfig::getGadgets()[0]->type);
    GameScene* play = runFinishedRun();
    GameState* state = play->getGameState();
    state->numPlayers = 2;
    state->gadgets = {};
    EquipmentPreviewNode* preview = showPreview(state);
    // Lets the tap hand the run's state over to the shop. The next test leaves this unset and
    // finds no state there.
    preview->takeRunState = true;
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(preview->getGadgetItem(slot)->getChildrenCount(), 2u) << slot;

    preview->didTapGadgetItem(preview->getGadgetItem(3));
    ASSERT_TRUE(stepUntil([] { return runningShop() && !SceneManager::getInstance()->isSwitching(); }));
    EXPECT_EQ(body()->currentCategory, ShopCategory::Gadgets);
    // Compares addresses: the shop must hold the very state of the run, not another one with equal
    // contents.
    EXPECT_EQ(runningShop()->runState.get(), state) << "taken over for the way back";
}

TEST_F(EquipmentPreviewNodeTest, EachPictureOpensTheShopOnItsItem) {
    GameState state(1);
    state.refreshEquipment();
    const auto gadgets = GadgetConfig::getGadgets();
    // The state counts its gadgets from zero and the preview from one, so index 1 is the picture
    // fetched below as slot 2.
    state.gadgets[1] = gadgets[6]->type;
    struct Case {
        const char* what;
        std::function<void(EquipmentPreviewNode*)> tap;
        ItemConfig* item;
        ShopCategory category;
    };
    // The expected item is the catalogue's own object, compared by address later. The weapon case
    // taps picture 1, which is the avatar's weapon 0, because the pistol takes picture 0.
    const Case cases[] = {
        {"the avatar", [](EquipmentPreviewNode* p) { p->didTapAvatarItem(); }, state.getAvatar(1),
         ShopCategory::Characters},
        {"the vehicle", [](EquipmentPreviewNode* p) { p->didTapVehicleItem(); }, state.getVehicle(1),
         ShopCategory::Vehicles},
        {"a gadget", [](EquipmentPreviewNode* p) { p->didTapGadgetItem(p->getGadgetItem(2)); }, gadgets[6],
         ShopCategory::Gadgets},
        {"a weapon", [](EquipmentPreviewNode* p) { p->didTapWeaponItem(p->getWeaponItems()[1]); },
         state.getAvatar(1)->weapons[0], ShopCategory::Weapons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EquipmentPreviewNode* preview = showPreview(&state);
        c.tap(preview);
        ASSERT_TRUE(stepUntil([] { return runningShop() && !SceneManager::getInstance()->isSwitching(); }));
        EXPECT_EQ(runningShop()->itemToShow, c.item);
        EXPECT_EQ(body()->currentCategory, c.category);
        // The right category alone is not enough; the card the list rests on must be that of the
        // tapped item.
        EXPECT_EQ(ShopTest::shownCards()[restingIndex()]->config, c.item);
        EXPECT_EQ(runningShop()->runState, nullptr);
    }
}

} // namespace

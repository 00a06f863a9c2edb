// The main menu's missions item: it opens the missions pop-up over the menu without starting a
// run, and the back key closes the pop-up.
#include "career/MissionLayer.h"
#include "common/ScreenFixture.h"
#include "engine/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "menus/MenuLayer.h"

namespace {

using MenuLayerMissionsTest = ScreenTest;

TEST_F(MenuLayerMissionsTest, TheMissionsItemOpensThePopUpAndTheBackKeyClosesIt) {
    useSheets({"form.plist", "rangeMini.plist"});
    MenuLayer* menu = MenuLayer::create(nullptr);
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu, 5);
    step();
    auto* items = static_cast<engine::Menu*>(menu->getChildByTag(MenuLayer::kButtonsTag));
    ASSERT_NE(items, nullptr);
    auto* item = dynamic_cast<engine::MenuItemSprite*>(items->getChildByTag(MenuLayer::kMissionsItemTag));
    ASSERT_NE(item, nullptr);
    const engine::Vec2 centre = item->convertToWorldSpace(
        engine::Vec2(0.5f * item->getContentSize().width, 0.5f * item->getContentSize().height));
    // Away from the middle, where the tap to play lands.
    EXPECT_LT(centre.x, 0.25f * 1024);
    EXPECT_LT(centre.y, 0.25f * 768);

    tapOn(item);
    auto* popUp = dynamic_cast<MissionLayer*>(menu->getChildByTag(MenuLayer::kMissionsLayerTag));
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getLocalZOrder(), 3);
    EXPECT_NE(popUp->getForm(), nullptr);
    EXPECT_TRUE(menu->isVisible()); // no run started
    const size_t children = menu->getChildrenCount();
    menu->didTapMissionsItem(); // one pop-up at a time
    EXPECT_EQ(menu->getChildrenCount(), children);

    backKey();
    EXPECT_EQ(menu->getChildByTag(MenuLayer::kMissionsLayerTag), nullptr);
    EXPECT_TRUE(menu->isVisible());
}

} // namespace

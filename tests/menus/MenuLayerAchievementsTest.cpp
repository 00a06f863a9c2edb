// The main menu's achievements item: away from the middle, it opens the achievements screen over
// the menu without starting a run; the back key closes it.
#include "common/ScreenFixture.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "menus/MenuLayer.h"
#include "rewards/AchievementLayer.h"

namespace {

using MenuLayerAchievementsTest = ScreenTest;

TEST_F(MenuLayerAchievementsTest, TheItemOpensTheScreenOverTheMenuAndTheBackKeyClosesIt) {
    // The sheets are loaded before the menu is created, so that their frames are there when it
    // builds its items.
    useSheets({"form.plist", "menu.plist"});
    MenuLayer* menu = MenuLayer::create(nullptr);
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu, 5);
    step();
    auto* items = static_cast<engine::Menu*>(menu->getChildByTag(MenuLayer::kButtonsTag));
    ASSERT_NE(items, nullptr);
    auto* item = dynamic_cast<engine::MenuItemSprite*>(items->getChildByTag(MenuLayer::kAchievementsItemTag));
    ASSERT_NE(item, nullptr);
    // The item's position is relative to its menu, so its centre is taken to world space. It has
    // to lie right of x 768 and below y 192 in a 1024 by 768 view.
    const engine::Vec2 centre = item->convertToWorldSpace(
        engine::Vec2(0.5f * item->getContentSize().width, 0.5f * item->getContentSize().height));
    EXPECT_GT(centre.x, 0.75f * 1024) << "away from the middle, where the tap to play lands";
    EXPECT_LT(centre.y, 0.25f * 768);

    // Emptied just before the tap, so that a "buttonOpen.ogg" found in the log belongs to the tap
    // and not to the menu's creation.
    engine::AudioEngine::clearLog();
    tapOn(item);
    AchievementLayer* screen = nullptr;
    // The screen is looked for among the menu's children, since it opens on top of the menu and
    // not beside it in the scene.
    for (engine::Node* child : menu->getChildren())
        if (auto* found = dynamic_cast<AchievementLayer*>(child)) screen = found;
    ASSERT_NE(screen, nullptr);
    const engine::RefPtr<AchievementLayer> kept(screen); // looked at once it has gone
    EXPECT_EQ(screen->getLocalZOrder(), 3);
    bool opened = false;
    for (const auto& entry : engine::AudioEngine::getLog())
        opened |= entry.call == "play" && entry.file == "buttonOpen.ogg";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(menu->isVisible()) << "no run started";

    advance(0.8);
    backKey();
    // A null parent shows that the back key removed the screen, while the menu below stays
    // visible.
    EXPECT_EQ(screen->getParent(), nullptr);
    EXPECT_TRUE(menu->isVisible());
}

} // namespace

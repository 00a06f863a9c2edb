// The main menu's daily-reward item: away from the middle of the screen, where the tap to play
// lands, it opens the daily-reward pop-up over the menu, which the back key closes again.
#include <gmock/gmock.h>

#include "common/ScreenFixture.h"
#include "engine/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "menus/MenuLayer.h"
#include "rewards/DailyRewardLayer.h"

namespace {

class MenuLayerTest : public ScreenTest {
protected:
    static DailyRewardLayer* popUp(const MenuLayer* menu) {
        for (engine::Node* child : menu->getChildren())
            if (auto* layer = dynamic_cast<DailyRewardLayer*>(child)) return layer;
        return nullptr;
    }
};

TEST_F(MenuLayerTest, TheDailyRewardItemOpensThePopUpThatTheBackKeyCloses) {
    useSheets({"menu.plist", "form.plist", "entity.plist"});
    MenuLayer* menu = MenuLayer::create(nullptr);
    ASSERT_NE(menu, nullptr);
    scene()->addChild(menu, 5, 4);
    engine::Node* item =
        menu->getChildByTag(MenuLayer::kButtonsTag)->getChildByTag(MenuLayer::kDailyRewardItemTag);
    ASSERT_NE(item, nullptr);
    const engine::Rect box = item->getBoundingBox();
    const engine::Size window = engine::Director::getInstance()->getWindowSize();
    EXPECT_FALSE(box.containsPoint(engine::Vec2(window.width / 2, window.height / 2)))
        << "away from the middle";

    engine::AudioEngine::clearLog();
    tapOn(item);
    DailyRewardLayer* shown = popUp(menu);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), MenuLayer::kPopUpZ);
    EXPECT_TRUE(menu->isVisible()) << "the tap on the item does not start the run";
    bool opened = false;
    for (const auto& entry : engine::AudioEngine::getLog())
        opened = opened || (entry.call == "play" && entry.file == "buttonOpen.ogg");
    EXPECT_TRUE(opened);

    backKey();
    EXPECT_EQ(popUp(menu), nullptr);
    EXPECT_TRUE(menu->isVisible());
}

} // namespace

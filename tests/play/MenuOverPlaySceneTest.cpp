// The main menu on a play scene in menu mode: the tap to play starts the scene's run once, in
// elite mode only from rank level 10, and the two-player setup pauses the run under the menu
// while it is up.
#include "career/MilitarRange.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "menus/MenuLayer.h"
#include "menus/MultiplayerLayer.h"
#include "play/GameSceneFixture.h"

namespace {

class MenuOverPlaySceneTest : public GameSceneTest {
protected:
    // Sets the rewarded flag on ranks below the given level and clears none, so calls add up:
    // reachLevel(9) rewards the ranks under 9, and a later reachLevel(10) adds those of level 9.
    // Levels must therefore be tried in rising order.
    static void reachLevel(int level) {
        for (MilitarRange* rank : MilitarRange::getRanges())
            if (rank->level < level) rank->setRewarded(true);
    }
    // A missing menu or one of another type gives null. EXPECT_NE records that without ending the
    // test, so callers assert the pointer before using it.
    MenuLayer* menuOf(GameScene* scene) {
        auto* menu = dynamic_cast<MenuLayer*>(scene->getChildByTag(GameScene::kMenuLayerTag));
        EXPECT_NE(menu, nullptr);
        return menu;
    }
};

TEST_F(MenuOverPlaySceneTest, TheTapToPlayStartsTheRunHalfASecondLaterInEliteModeOnlyFromLevelTen) {
    GameManager::getInstance()->setTutorialDone(true);
    setEliteModeSelected(true);
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        reachLevel(level);
        GameScene* scene = runScene(false);
        MenuLayer* menu = menuOf(scene);
        ASSERT_NE(menu, nullptr);
        menu->startGame();
        EXPECT_EQ(scene->getGameState()->isCrazyModeEnabled(), level == 10);
        EXPECT_FALSE(menu->isVisible());
        // The two steps bracket the half second: at 0.4 s the run must still be waiting, at 0.6 s
        // it must have started.
        advance(0.4);
        EXPECT_FALSE(scene->getGameState()->runStarted);
        EXPECT_FALSE(scene->deferringAchievements) << "not started yet";
        advance(0.2);
        EXPECT_TRUE(scene->deferringAchievements) << "the scene's run has started";
    }
}

TEST_F(MenuOverPlaySceneTest, TheTwoPlayerSetupPausesTheRunUnderTheMenuUntilItLeaves) {
    GameManager::getInstance()->setTutorialDone(true);
    reachLevel(3);
    GameScene* scene = runScene(false);
    MenuLayer* menu = menuOf(scene);
    ASSERT_NE(menu, nullptr);
    engine::Node* layer = scene->getChildByTag(GameScene::kGameLayerTag);
    ASSERT_NE(layer, nullptr);
    menu->didTapMultiplayerItem();
    MultiplayerLayer* setup = childOfType<MultiplayerLayer>(menu);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->getLocalZOrder(), MenuLayer::kScreenZ);
    // Only the game layer is paused. The scene's own pause state stays off, and the menu has to
    // keep running because the setup screen is its child.
    EXPECT_TRUE(layer->isPaused());
    EXPECT_FALSE(scene->isGamePaused()) << "without the pause screen";
    EXPECT_FALSE(menu->isPaused()) << "the menu above keeps going";
    setup->didTapAndroidBackButton();
    EXPECT_FALSE(layer->isPaused());
}

} // namespace

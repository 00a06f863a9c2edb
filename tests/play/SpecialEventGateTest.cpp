// No special event is offered: a player past the tutorial gets the menu as before.
#include "core/profile/GameManager.h"
#include "menus/MenuLayer.h"
#include "play/GameSceneFixture.h"
#include "rewards/SpecialEventLayer.h"

namespace {

using SpecialEventGateTest = GameSceneTest;

TEST_F(SpecialEventGateTest, APlayerPastTheTutorialGetsTheMenuAsBefore) {
    EXPECT_FALSE(SpecialEventLayer::mustShowSpecialEvent());
    GameManager::getInstance()->setTutorialDone(true);
    GameScene* scene = runScene(false);
    EXPECT_FALSE(scene->getGameState()->tutorial);
    EXPECT_NE(dynamic_cast<MenuLayer*>(scene->getChildByTag(GameScene::kMenuLayerTag)), nullptr);
    EXPECT_EQ(countLogLines("special event"), 0);
    advance(1.0);
    EXPECT_FALSE(scene->getGameState()->runStarted) << "the menu waits for the tap to play";
}

} // namespace

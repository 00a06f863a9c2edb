// The HUD's coin icon, where collected coins fly to.
#include <gtest/gtest.h>

#include "common/GameFixture.h"
#include "engine/Director.h"
#include "hud/GUILayer.h"
#include "play/GameScene.h"

namespace {

class GUILayerTest : public GameTest {};

TEST_F(GUILayerTest, CoinIconPositionIsPlayerOnesIconInTheWorld) {
    for (int players : {1, 2}) {
        GameScene* scene = GameScene::create(false, players, false, nullptr);
        GUILayer* hud = GUILayer::create(scene);
        ASSERT_NE(hud, nullptr);
        engine::Node* info = hud->getChildByTag(GUILayer::kInfoTagPlayer1);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(hud->getChildByTag(GUILayer::kInfoTagPlayer2) != nullptr, players == 2);
        engine::Node* icon = info->getChildByTag(GUILayer::kCoinIconTag);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(hud->getCoinIconPosition(), info->getPosition() + icon->getPosition());
        // Moving the HUD moves the icon in the world.
        hud->setPosition(engine::Vec2(10, -20));
        EXPECT_EQ(hud->getCoinIconPosition(),
                  info->getPosition() + icon->getPosition() + engine::Vec2(10, -20));
        const engine::Size window = engine::Director::getInstance()->getWindowSize();
        EXPECT_LT(hud->getCoinIconPosition().x, 0.5f * window.width);
        EXPECT_GT(hud->getCoinIconPosition().y, 0.5f * window.height);
    }
}

TEST_F(GUILayerTest, WithoutItsIconTheTopLeftCornerStandsIn) {
    GUILayer* hud = GUILayer::create(nullptr);
    hud->removeChildByTag(GUILayer::kInfoTagPlayer1);
    EXPECT_EQ(hud->getCoinIconPosition(), engine::Vec2(0, hud->getContentSize().height));
}

} // namespace

// The special coin: one collector, its counters, landing and sinking, leaving; its prize nodes.
#include <gtest/gtest.h>

#include "PrizeTestSupport.h"
#include "core/profile/GameManager.h"
#include "world/pickups/SpecialCoin.h"

namespace {

using engine::Vec2;

class SpecialCoinTest : public PrizeTest {};

TEST_F(SpecialCoinTest, BothPlayersOnOneCoinPlayerOneCollectsAndTheCountersRiseByOne) {
    // Both flags are cleared so that neither player is ruled out as dead; the two characters then
    // stand on the coin at the same point.
    run().playerDead = {false, false};
    // The profile counter lives in a singleton, so the test compares with the value found here
    // instead of assuming zero.
    const int profileBefore = GameManager::getInstance()->_specialCoins;
    layer->addCharacter(1, Vec2(400, 300));
    layer->addCharacter(2, Vec2(400, 300));
    auto* coin = make<SpecialCoin>(GameEntityType::SpecialCoin, Vec2(400, 300));
    frames(3);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(run().specialCoins, 1);
    EXPECT_EQ(GameManager::getInstance()->_specialCoins, profileBefore + 1);
    EXPECT_EQ(layer->pickParticles, 1);
}

TEST_F(SpecialCoinTest, JumpsStraightUpLandsSinksFromRestAndLeavesATenthBelow) {
    auto* coin = make<SpecialCoin>(GameEntityType::SpecialCoin, Vec2(500, sea() + 50));
    held.emplace_back(coin);
    EXPECT_FLOAT_EQ(coin->getVerticalSpeed(), 10.0f * ptm());
    bool landed = false;
    // The limit of 600 frames is ten seconds at 1/60 s, so a coin that stays on the layer fails
    // the check below instead of hanging the test.
    for (int i = 0; i < 600 && onLayer(coin); ++i) {
        frames(1);
        EXPECT_FLOAT_EQ(coin->getPositionX(), 500.0f);
        // Checked on the first floating frame only, because the sinking speed builds up from zero
        // after it.
        if (!landed && coin->isFloating()) {
            landed = true;
            EXPECT_EQ(coin->getVerticalSpeed(), 0.0f);
            EXPECT_EQ(layer->smallWaterImpacts, 1);
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_FALSE(onLayer(coin));
    // On a layer 700 high this means below -70.
    EXPECT_LT(coin->getPositionY(), -0.1f * layer->getContentSize().height);
}

TEST_F(SpecialCoinTest, CanStillBeCollectedUnderWater) {
    auto* coin = make<SpecialCoin>(GameEntityType::SpecialCoin, Vec2(300, sea() + 10));
    held.emplace_back(coin);
    while (!coin->isFloating())
        frames(1);
    // Half a second of sinking takes the coin under the surface while it is still on the layer;
    // the two assertions guard that setup.
    frames(30);
    ASSERT_TRUE(onLayer(coin));
    ASSERT_LT(coin->getPositionY(), sea());
    layer->addCharacter(1, coin->getPosition());
    frames(1);
    EXPECT_EQ(run().specialCoins, 1);
}

TEST_F(SpecialCoinTest, PrizeNodeHoldsEightCoinsAndLeavesAfterASecond) {
    // The reference keeps the node alive after it leaves the scene, so its parent can still be
    // asked for.
    engine::RefPtr<engine::Node> node(SpecialCoin::createSpecialCoinPrizeNode(5));
    scene->addChild(node.get());
    EXPECT_GE(node->getChildrenCount(), 8u);
    advance(1.05);
    EXPECT_EQ(node->getParent(), nullptr);
}

} // namespace

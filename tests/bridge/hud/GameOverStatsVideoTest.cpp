// The game-over panel's double-coins offer taken through the Java side's rewarded video: the
// tap asks for a video, the loaded one is shown, watched to its end and paid once; the same run's
// next game-over screen (back from the shop) shows the doubled figures and no offer.
#include <gtest/gtest.h>

#include "bridge/JavaTestSupport.h"
#include "core/profile/GameManager.h"
#include "core/services/AdHelper.h"
#include "engine/Director.h"
#include "engine/scene/Label.h"
#include "hud/GameOverStats.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

class GameOverStatsVideoTest : public JavaBridgeTest {
protected:
    void SetUp() override {
        JavaBridgeTest::SetUp();
        auto run = std::make_unique<GameState>(1);
        run->gameEnded = true;
        run->coins = 40;
        run->specialCoins = 3;
        _scene = GameScene::create(false, 1, false, std::move(run));
        ASSERT_NE(_scene, nullptr);
        engine::Director::getInstance()->runWithScene(_scene);
        step();
    }
    GameOverStats* showPanel() {
        GameOverStats* stats = GameOverStats::create(_scene->getGameState());
        EXPECT_NE(stats, nullptr);
        if (!stats) return nullptr;
        _scene->addChild(stats, 5);
        stats->updateCoins(false);
        step();
        return stats;
    }
    GameScene* _scene = nullptr;
};

TEST_F(GameOverStatsVideoTest, AWatchedVideoDoublesTheRunsCoinsOnceAndTheReturnOffersNoMore) {
    GameManager* profile = GameManager::getInstance();
    profile->_money = 500;
    profile->_specialCoins = 7;
    GameOverStats* stats = showPanel();
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(stats->getOffer(), GameOverStats::Offer::Open) << "the desktop device is online";
    stats->didTapDuplicateItem();
    EXPECT_TRUE(stats->isWaitingForVideo()) << "nothing loaded yet: the panel asks and waits";
    for (int i = 0; i < 20 && stats->getOffer() != GameOverStats::Offer::Ended; ++i)
        deliverJavaCallbacks(); // loaded, shown, opened, rewarded, closed
    EXPECT_EQ(stats->getOffer(), GameOverStats::Offer::Ended);
    EXPECT_EQ(profile->_money, 540);
    EXPECT_EQ(profile->_specialCoins, 10);
    EXPECT_TRUE(_scene->getGameState()->coinsDoubled);
    EXPECT_EQ(stats->getLabel(GameOverStats::kRunCoinsTag)->getString(), "80");
    EXPECT_EQ(_scene->getChildByTag(GameScene::kLoadingLayerTag), nullptr);
    // A late second video's end pays nothing more.
    AdHelper::loadVideoReward();
    deliverJavaCallbacks();
    AdHelper::showVideoReward();
    deliverJavaCallbacks();
    EXPECT_EQ(profile->_money, 540);

    GameOverStats* again = showPanel();
    EXPECT_EQ(again->getOffer(), GameOverStats::Offer::None);
    EXPECT_EQ(again->getLabel(GameOverStats::kRunCoinsTag)->getString(), "80");
    EXPECT_EQ(again->getLabel(GameOverStats::kRunSpecialCoinsTag)->getString(), "6");
}

} // namespace

/*
 * Drives the real scene switching for the shop tests and lets them look at whatever shop is
 * running. A test opens the shop through openShop, which waits in switchTo until the switch has
 * ended. The query helpers then start from the director's running scene and give null, an empty
 * list or -1 when that isn't a shop.
 */
#include "ShopFixture.h"

#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "core/ui/PagedScrollLayer.h"
#include "engine/Director.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/ShopItem.h"
#include "shop/ShopLayer.h"
#include "shop/ShopScene.h"

// Returns void because it uses ASSERT, which leaves only this function; openShop therefore checks
// the running scene afterwards.
void ShopTest::switchTo(engine::Scene* scene) {
    auto* next = dynamic_cast<ResourceScene*>(scene);
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(next));
    ASSERT_TRUE(stepUntil([] { return !SceneManager::getInstance()->isSwitching(); }));
}

ShopScene* ShopTest::openShop(const std::function<void(ShopScene*)>& setUp, bool takeRunState) {
    ShopScene* shop = ShopScene::create(takeRunState);
    EXPECT_NE(shop, nullptr);
    if (!shop) return nullptr;
    // Runs before the switch, so a test can arrange the shop before it is shown.
    if (setUp) setUp(shop);
    switchTo(shop);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), shop);
    return shop;
}

GameScene* ShopTest::runFinishedRun() {
    GameScene* play = GameScene::create(false, 1, false, nullptr);
    EXPECT_NE(play, nullptr);
    // Set before the scene runs, so its first frame already finds the run over.
    play->getGameState()->gameEnded = true;
    engine::Director::getInstance()->runWithScene(play);
    step();
    return play;
}

ShopScene* ShopTest::runningShop() {
    return dynamic_cast<ShopScene*>(engine::Director::getInstance()->getRunningScene());
}

ShopLayer* ShopTest::body() {
    ShopScene* shop = runningShop();
    return shop ? shop->getShopLayer() : nullptr;
}

std::vector<ShopItem*> ShopTest::shownCards() {
    std::vector<ShopItem*> cards;
    if (ShopLayer* layer = body())
        for (engine::Node* entry : layer->getScroll()->getChildrenInScroll())
            cards.push_back(dynamic_cast<ShopItem*>(entry));
    return cards;
}

int ShopTest::restingIndex() {
    ShopLayer* layer = body();
    return layer ? layer->getScroll()->getScrollIndex() : -1;
}

void ShopTest::setBalances(int coins, int specialCoins) {
    GameManager* profile = GameManager::getInstance();
    profile->_money = coins;
    profile->_specialCoins = specialCoins;
}

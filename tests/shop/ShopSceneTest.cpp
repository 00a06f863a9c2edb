// The run state's way from a finished run through the shop and back: taken over only by an
// accepted switch, owned by exactly one scene at every moment, whatever is pressed twice.
#include "shop/ShopScene.h"
#include "common/SceneTestSupport.h"
#include "core/scenes/SceneManager.h"
#include "engine/scene/Label.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "shop/ShopItem.h"
#include "shop/ShopLayer.h"

using scenetest::RecordingScene;
using scenetest::SceneTest;

namespace {

constexpr double kWholeSwitch = 1.5; // seconds: more than any switch without textures takes

class ShopSceneTest : public SceneTest {
protected:
    // A play scene showing a finished run, as the game-over screen leaves it.
    GameScene* runFinishedRun() {
        GameScene* play = GameScene::create(false, 1, false, nullptr);
        EXPECT_NE(play, nullptr);
        play->getGameState()->gameEnded = true;
        director()->runWithScene(play);
        return play;
    }
    void finishSwitch() {
        advance(kWholeSwitch);
        // The play scene preloads textures, which load on the loader thread in real time.
        ASSERT_TRUE(stepUntil([] { return !SceneManager::getInstance()->isSwitching(); }));
    }
    // Takes the shop opened from the finished run's game-over screen.
    ShopScene* openShopFromGameOver(GameState*& state) {
        GameScene* play = runFinishedRun();
        state = play->getGameState();
        ShopScene* shop = ShopScene::create(true);
        EXPECT_NE(shop, nullptr);
        EXPECT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(shop));
        finishSwitch();
        EXPECT_EQ(director()->getRunningScene(), shop);
        return shop;
    }
};

TEST_F(ShopSceneTest, TheShopTakesTheRunStateWhenItsSwitchIsAccepted) {
    GameScene* play = runFinishedRun();
    GameState* state = play->getGameState();

    ShopScene* shop = ShopScene::create(true);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->runState.get(), nullptr) << "nothing is taken before the switch is accepted";
    EXPECT_NE(play->getGameState(), nullptr);

    ASSERT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(shop));
    EXPECT_EQ(shop->runState.get(), state);
    EXPECT_EQ(play->getGameState(), nullptr) << "released to the shop";
    finishSwitch();
    EXPECT_EQ(director()->getRunningScene(), shop);
    EXPECT_EQ(shop->runState.get(), state);
    EXPECT_TRUE(state->gameEnded) << "the run state outlived its play scene";
}

TEST_F(ShopSceneTest, TwoShopButtonPressesInOneFrameHandTheRunStateToOneShop) {
    GameScene* play = runFinishedRun();
    GameState* state = play->getGameState();

    ShopScene* first = ShopScene::create(true);
    ShopScene* second = ShopScene::create(true);
    EXPECT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(first));
    EXPECT_FALSE(SceneManager::getInstance()->loadAndReplaceNextScene(second));
    EXPECT_EQ(first->runState.get(), state);
    EXPECT_EQ(second->runState.get(), nullptr); // thrown away at the end of the frame, owning nothing
    finishSwitch();
    ASSERT_EQ(director()->getRunningScene(), first);
    EXPECT_EQ(first->runState.get(), state);
    EXPECT_TRUE(state->gameEnded);
}

TEST_F(ShopSceneTest, TwoBackPressesInOneFrameLeaveOneLiveRunState) {
    GameState* state = nullptr;
    ShopScene* shop = openShopFromGameOver(state);
    ASSERT_EQ(shop->runState.get(), state);

    shop->didTapBackButton();
    shop->didTapBackButton(); // the same frame
    EXPECT_EQ(shop->runState.get(), nullptr);
    finishSwitch();

    auto* play = dynamic_cast<GameScene*>(director()->getRunningScene());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getGameState(), state) << "back to the same run";
    EXPECT_NE(play->getGameState(), nullptr);
    EXPECT_TRUE(play->getGameState()->gameEnded);
    // The shop is gone by now; the sanitizer build reports any second free or leak of the state.
}

TEST_F(ShopSceneTest, ABackPressThatIsRefusedKeepsTheRunStateWithTheShop) {
    GameState* state = nullptr;
    ShopScene* shop = openShopFromGameOver(state);

    // Another switch is on its way: the back press must neither hand the state over nor
    // lose it.
    ASSERT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(RecordingScene::create()));
    shop->didTapBackButton();
    EXPECT_EQ(shop->runState.get(), state);
    step();
    EXPECT_EQ(shop->runState.get(), state);
    EXPECT_TRUE(state->gameEnded);
    finishSwitch(); // the shop is destroyed with the state it still owns
    EXPECT_NE(dynamic_cast<RecordingScene*>(director()->getRunningScene()), nullptr);
}

TEST_F(ShopSceneTest, FromTheMainMenuTheShopHoldsNoRunStateAndGoesBackToANewOne) {
    GameScene* play = runFinishedRun();
    ShopScene* shop = ShopScene::create(false);
    ASSERT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(shop));
    EXPECT_EQ(shop->runState.get(), nullptr);
    EXPECT_NE(play->getGameState(), nullptr);
    finishSwitch();

    shop->didTapBackButton();
    finishSwitch();
    auto* next = dynamic_cast<GameScene*>(director()->getRunningScene());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next->getGameState(), nullptr);
    EXPECT_FALSE(next->getGameState()->gameEnded);
}

TEST_F(ShopSceneTest, TheCardsAreMadeBehindTheShutDoorsAndTheBodyIsWholeWithThem) {
    runFinishedRun();
    ShopScene* shop = ShopScene::create(false);
    ASSERT_TRUE(SceneManager::getInstance()->loadAndReplaceNextScene(shop));
    const size_t wanted = ShopLayer::getCardCount();
    size_t before = 0;
    advance(kWholeSwitch - 1.0); // the doors shut, the loading not begun
    ASSERT_TRUE(stepUntil([&] {
        const size_t made = shop->getBlankCardCount();
        if (made > 0) {
            EXPECT_EQ(SceneManager::getInstance()->getPendingSheetCount(), 0u)
                << "a card waits for the frames of the sheets its layout names";
        }
        EXPECT_LE(made, before + ShopScene::kBlankCardsPerFrame) << "a few a frame";
        if (shop->getShopLayer()) return true;
        before = made;
        return false;
    }));
    // The frame that makes the last cards builds the body with them.
    EXPECT_GE(before + ShopScene::kBlankCardsPerFrame, wanted) << "the cards were made ahead";
    EXPECT_EQ(shop->getBlankCardCount(), 0u) << "the body took them all";

    // The body is what one built from nothing holds: a card per item, in catalogue order,
    // each showing its item.
    ShopLayer* body = shop->getShopLayer();
    ShopLayer* fresh = ShopLayer::create();
    ASSERT_NE(fresh, nullptr);
    const std::pair<const engine::Vector<ShopItem*>*, const engine::Vector<ShopItem*>*> lists[] = {
        {&body->avatarCards, &fresh->avatarCards},
        {&body->vehicleCards, &fresh->vehicleCards},
        {&body->gadgetCards, &fresh->gadgetCards},
        {&body->weaponCards, &fresh->weaponCards},
    };
    size_t cards = 1; // and the one measured
    for (const auto& [made, built] : lists) {
        ASSERT_EQ(made->size(), built->size());
        cards += made->size();
        for (size_t i = 0; i < made->size(); ++i) {
            const ShopItem* a = made->at(i);
            const ShopItem* b = built->at(i);
            EXPECT_EQ(a->config, b->config);
            EXPECT_EQ(a->getScale(), b->getScale());
            EXPECT_EQ(a->getParent() != nullptr, b->getParent() != nullptr);
            ASSERT_NE(a->getButton(), nullptr);
            EXPECT_EQ(a->getTitleLabel()->getString(), b->getTitleLabel()->getString());
            EXPECT_EQ(a->getButtonPriceLabel()->getString(), b->getButtonPriceLabel()->getString());
        }
    }
    EXPECT_EQ(cards, wanted);
}

TEST_F(ShopSceneTest, TheShopNamesItsSheetsAndSounds) {
    ShopScene* shop = ShopScene::create(false);
    const auto sheets = shop->getNonPreloadTextureFilenames();
    ASSERT_EQ(sheets.size(), 113u);
    EXPECT_EQ(sheets.front(), "form");
    EXPECT_EQ(sheets[2], "avatarPreview1");
    EXPECT_EQ(sheets[18], "avatarPreview17");
    EXPECT_EQ(sheets[19], "vehiclePreview01");
    EXPECT_EQ(sheets[27], "stats");
    EXPECT_EQ(sheets[28], "mission1");
    EXPECT_EQ(sheets[93], "mission66");
    EXPECT_EQ(sheets[94], "achievement1");
    EXPECT_EQ(sheets.back(), "achievement19");
    EXPECT_TRUE(shop->getPreloadTextureFilenames().empty());
    const auto sounds = shop->getSoundFilenames();
    ASSERT_EQ(sounds.size(), 22u);
    EXPECT_EQ(sounds.front(), "selectAmber01.ogg");
    EXPECT_EQ(sounds[15], "selectRose02.ogg");
    EXPECT_EQ(sounds.back(), "selectVincent02.ogg");
}

} // namespace

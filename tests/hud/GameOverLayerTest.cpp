// The game-over screen brings the review prompt up when the run asked for it.
#include <gtest/gtest.h>

#include <memory>

#include "common/GameFixture.h"
#include "engine/Director.h"
#include "hud/GameOverLayer.h"
#include "menus/ReviewLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

class GameOverLayerTest : public GameTest {};

TEST_F(GameOverLayerTest, TheReviewPromptComesUpOnlyForARunThatAskedForIt) {
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        auto state = std::make_unique<GameState>(1);
        state->showRatePrompt = asked;
        GameScene* scene = GameScene::create(false, 1, false, std::move(state));
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        step();
        GameOverLayer* gameOver = GameOverLayer::create(scene->getGameState());
        ASSERT_NE(gameOver, nullptr);
        scene->addChild(gameOver, 5);
        size_t prompts = 0;
        for (engine::Node* child : scene->getChildren())
            prompts += dynamic_cast<ReviewLayer*>(child) != nullptr;
        EXPECT_EQ(prompts, asked ? 1u : 0u);
    }
}

} // namespace

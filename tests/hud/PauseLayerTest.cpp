// The pause screen: the form and its bar placed together in the middle, resume (also the back
// key), restart with the same players and mode, and back to the menu, neither counting a game.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameOverFixture.h"
#include "career/MissionForm.h"
#include "core/profile/GameManager.h"
#include "core/scenes/SceneManager.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "hud/PauseLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

// The tests pause a run through GameScene itself and fetch the resulting layer by its tag. From
// there they either measure the layout or leave it by tap or back key, and judge the outcome by
// the scene's state, the sounds played and the scene that follows.
class PauseLayerTest : public GameOverTest {
protected:
    // A frame is run before the lookup. A missing layer is reported here but still returned as
    // null, so a caller that reads the layout has to check it again.
    PauseLayer* pause(GameScene* scene) {
        scene->pauseGame(true, 1);
        step();
        auto* layer = dynamic_cast<PauseLayer*>(scene->getChildByTag(GameScene::kPauseLayerTag));
        EXPECT_NE(layer, nullptr);
        return layer;
    }
};

TEST_F(PauseLayerTest, TheFormAndItsBarStandTogetherInTheMiddleOfTheScreen) {
    PauseLayer* layer = pause(runRun());
    ASSERT_NE(layer, nullptr);
    MissionForm* form = layer->getMissionForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getLocalZOrder(), 1);
    // An untouched form serves as the yardstick: the pause form must be 0.9 of its scale with the
    // same content size, whatever those values are.
    MissionForm* plain = MissionForm::create(true, true, 0.0f);
    EXPECT_FLOAT_EQ(form->getScaleX(), plain->getScaleX() * 0.9f);
    EXPECT_EQ(form->getContentSize(), plain->getContentSize()) << "its layout's width";

    engine::Sprite* bar = layer->getBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), -10);
    // Bar and button positions are in the form's own space, so the form's scale and place carry
    // them along.
    const float fw = form->getContentSize().width, fh = form->getContentSize().height;
    const engine::Size b = bar->getContentSize();
    const float rh = layer->getRestartButton()->getContentSize().height, sx = bar->getScaleX();
    EXPECT_FLOAT_EQ(bar->getPositionX(), 0.5f * fw);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 0.5f * b.height - 1.1f * rh);
    // The bar's height cancels out: 0.5 b - 1.1 rh + 0.6 rh - 0.5 b leaves -0.5 rh. The button's
    // centre is thus half a button below the form's lower edge, with its top touching that edge.
    const engine::Vec2 home =
        bar->getPosition() + engine::Vec2(-0.36f * b.width * sx, 0.6f * rh - 0.5f * b.height);
    EXPECT_EQ(layer->getBackToMenuButton()->getPosition(), home);
    // Sideways offsets are fractions of the bar's stretched width, hence the factor sx.
    EXPECT_FLOAT_EQ(layer->getRestartButton()->getPositionX(), bar->getPositionX() - 0.063f * b.width * sx);
    EXPECT_FLOAT_EQ(layer->getResumeButton()->getPositionX(), bar->getPositionX() + 0.303f * b.width * sx);
    EXPECT_FLOAT_EQ(layer->getResumeButton()->getPositionY(), home.y);

    // From the lowest button edge to the form's top, centred.
    const float low = std::min(bar->getPositionY() - 0.5f * b.height * bar->getScaleY(), home.y - 0.5f * rh);
    const float bottom = form->convertToWorldSpace(engine::Vec2(0.0f, low)).y;
    const float top = form->convertToWorldSpace(engine::Vec2(0.0f, fh)).y;
    // Both edges are converted to world space first, so the 0.9 scale is included. Their midpoint
    // must be at 384, half the screen's height.
    EXPECT_NEAR((bottom + top) / 2, 768.0f / 2, 0.01);
    EXPECT_NEAR(form->getPositionX(), 1024.0f / 2, 0.01);

    auto* caption =
        dynamic_cast<engine::Label*>(layer->getResumeButton()->getChildByTag(PauseLayer::kCaptionTag));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Resume");
    EXPECT_LE(caption->getScale(), 0.7f);
    const engine::RecordedFrame& frame = capture("pause");
    EXPECT_NE(frame.find("Label", "Restart"), nullptr);
}

TEST_F(PauseLayerTest, TheBackKeyResumesWithTheCloseSound) {
    GameScene* scene = runRun();
    pause(scene);
    // Drops the sounds made while pausing, so the count below belongs to the back key.
    clearSounds();
    backKey();
    EXPECT_FALSE(scene->isGamePaused());
    EXPECT_EQ(playsOf("buttonClose.ogg"), 1u);
}

// Restart and back to the menu leave through a switch; a second tap during it changes nothing,
// and the abandoned run is never counted.
TEST_F(PauseLayerTest, RestartAndBackToTheMenuAbandonTheRunWithoutCountingIt) {
    // The run has two players in crazy mode, so a restart that lost either setting would show. The
    // menu is a GameScene too, told apart by startNow being false and by its one player and normal
    // mode.
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restart" : "back to the menu");
        engine::RefPtr<GameScene> scene(runRun(2, true)); // kept past the switch
        // Taken while the run is still going, to be compared once it has been abandoned.
        const int played = GameManager::getInstance()->_gamesPlayed;
        PauseLayer* layer = pause(scene.get());
        clearSounds();
        tap(centreOf(restart ? layer->getRestartButton() : layer->getBackToMenuButton()));
        auto* next = dynamic_cast<GameScene*>(nextScene());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(playsOf("buttonOpen.ogg"), 1u);
        EXPECT_EQ(next->startNow, restart);
        EXPECT_EQ(next->numPlayers, restart ? 2 : 1);
        EXPECT_EQ(next->crazyMode, restart);
        (restart ? layer->didTapBackToMenuItem() : layer->didTapRestartItem());
        EXPECT_EQ(nextScene(), next) << "the switch under way holds";
        advance(1.0); // the doors close over the old run
        EXPECT_EQ(scene->getBookkeepingCount(), 0);
        EXPECT_EQ(GameManager::getInstance()->_gamesPlayed, played);
    }
}

} // namespace

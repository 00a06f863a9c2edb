// The share image: out of the thumbnail to the whole screen and back into it, the back button,
// and one removal however many closes.
#include <gtest/gtest.h>

#include "GameOverFixture.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "hud/GameOverLayer.h"
#include "hud/GameOverStats.h"
#include "hud/ShareImageLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

constexpr float kW = 1024.0f, kH = 768.0f;

class ShareImageLayerTest : public GameOverTest {
protected:
    // The game-over screen with the run's screenshot, its panel at half size, and the share image
    // opened from the thumbnail.
    ShareImageLayer* open() {
        runFinishedRun();
        giveScreenshot();
        gameOver = showGameOver();
        advance(1.0);
        stats = gameOver->getStats();
        stats->setScale(0.5f); // the panel's scale is not the thumbnail's own
        stats->didTapShareImageItem();
        ShareImageLayer* share = gameOver->getShareImage();
        EXPECT_NE(share, nullptr);
        return share;
    }
    GameOverLayer* gameOver = nullptr;
    GameOverStats* stats = nullptr;
};

TEST_F(ShareImageLayerTest, ThePictureGrowsOutOfTheThumbnailToFillTheScreenStretched) {
    ShareImageLayer* share = open();
    ASSERT_NE(share, nullptr);
    engine::Sprite* thumbnail = stats->getThumbnail();
    engine::Sprite* picture = share->getPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), 0);
    EXPECT_EQ(share->thumbnailPosition, worldOf(thumbnail));
    EXPECT_FLOAT_EQ(picture->getScaleX(), thumbnail->getScaleX()) << "its own scale, not its size on screen";
    EXPECT_FLOAT_EQ(picture->getRotation(), thumbnail->getRotation());
    EXPECT_EQ(worldOf(picture), worldOf(thumbnail));
    engine::MenuItemSprite* back = share->getBackButton();
    ASSERT_NE(back, nullptr);
    const engine::Size button = back->getContentSize();
    EXPECT_FLOAT_EQ(back->getPositionX(), -0.6f * button.width);
    EXPECT_FLOAT_EQ(back->getPositionY(), kH - 0.75f * button.height);

    advance(0.6);
    const engine::Size size = picture->getContentSize();
    EXPECT_FLOAT_EQ(picture->getScaleX(), kW / size.width);
    EXPECT_FLOAT_EQ(picture->getScaleY(), kH / size.height);
    EXPECT_NE(picture->getScaleX(), picture->getScaleY()) << "the sheet's proportions are not the screen's";
    EXPECT_EQ(picture->getPosition(), engine::Vec2(kW / 2, kH / 2));
    EXPECT_FLOAT_EQ(picture->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(back->getPositionX(), 0.6f * button.width);
    const engine::RecordedFrame& frame = capture("share_image");
    EXPECT_NE(frame.find("Label", "Back"), nullptr);
}

TEST_F(ShareImageLayerTest, ClosingShrinksItBackAndASecondCloseKeepsTheFirstRemoval) {
    ShareImageLayer* share = open();
    ASSERT_NE(share, nullptr);
    advance(0.6);
    clearSounds();
    tap(centreOf(share->getBackButton()));
    EXPECT_TRUE(share->isClosing());
    EXPECT_EQ(playsOf("buttonClose.ogg"), 1u);
    advance(0.3);
    backKey(); // the screen hands the key on to its share image; the button is disabled
    EXPECT_EQ(playsOf("buttonClose.ogg"), 2u);
    EXPECT_NE(gameOver->getShareImage(), nullptr);
    advance(0.25); // half a second after the first close
    EXPECT_EQ(gameOver->getShareImage(), nullptr);
    EXPECT_EQ(nextScene(), nullptr) << "the back key only closed the picture";
}

TEST_F(ShareImageLayerTest, ClosingReturnsThePictureToTheThumbnailsPlaceScaleAndTurn) {
    ShareImageLayer* share = open();
    ASSERT_NE(share, nullptr);
    engine::RefPtr<ShareImageLayer> keep(share);
    engine::RefPtr<engine::Sprite> picture(share->getPicture());
    advance(0.6);
    const float fullScaleY = picture->getScaleY();
    share->didTapCloseItem();
    // Eased in: slow at first, nearly there at the end.
    advance(0.45);
    EXPECT_LT(worldOf(picture.get()).x, kW / 2);
    EXPECT_GT(worldOf(picture.get()).x, share->thumbnailPosition.x);
    EXPECT_LT(picture->getScaleY(), fullScaleY);
    EXPECT_GT(picture->getScaleY(), share->thumbnailScaleY);
    EXPECT_LT(picture->getRotation(), 0.0f) << "turning back to the thumbnail's " << share->thumbnailRotation;
}

} // namespace

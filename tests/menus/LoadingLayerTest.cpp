// The loading overlay over the running scene: spinner, veil and removal.
#include <gmock/gmock.h>

#include "MenusFixture.h"
#include "core/ui/Spinner.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/CreditsLayer.h"
#include "menus/CreditsNode.h"
#include "menus/LoadingLayer.h"

namespace {

using LoadingLayerTest = MenusTest;

TEST_F(LoadingLayerTest, FadeInTwiceKeepsOneVeilAndDoesNotRestartItsFade) {
    LoadingLayer* loading = LoadingLayer::create();
    ASSERT_NE(loading, nullptr);
    scene()->addChild(loading, 7, 11);
    auto* spinner = dynamic_cast<Spinner*>(loading->getChildByTag(LoadingLayer::kSpinnerTag));
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getLocalZOrder(), 1);
    // The spinner's position is three quarters of its own size in from the right and bottom edges:
    // one 80 wide stands 60 from the right edge.
    EXPECT_FLOAT_EQ(spinner->getPositionX(),
                    loading->getContentSize().width - 0.75f * spinner->getContentSize().width);
    EXPECT_FLOAT_EQ(spinner->getPositionY(), 0.75f * spinner->getContentSize().height);
    EXPECT_EQ(loading->getChildByTag(LoadingLayer::kVeilTag), nullptr) << "no veil before fadeIn";

    loading->fadeIn(0.5f);
    advance(0.25);
    auto* veil = dynamic_cast<engine::LayerColor*>(loading->getChildByTag(LoadingLayer::kVeilTag));
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getLocalZOrder(), 0);
    const uint8_t halfway = veil->getOpacity();
    // The second call comes in the middle of the first fade. It must neither add a second veil, so
    // the children stay at two, nor set the opacity back.
    loading->fadeIn(0.5f);
    EXPECT_EQ(loading->getChildrenCount(), 2u);
    EXPECT_EQ(veil->getOpacity(), halfway);
    // Now 0.55 s have passed since the first fadeIn, just past its 0.5 s. A fade restarted at 0.25
    // s would be only 0.3 s old and short of full opacity.
    advance(0.3);
    EXPECT_EQ(veil->getOpacity(), LoadingLayer::kVeilOpacity) << "the first fade ends on time";
    const float angle = spinner->getRotation();
    advance(0.5);
    EXPECT_NE(spinner->getRotation(), angle) << "the spinner keeps turning";
    ASSERT_TRUE(capture("loading"));
}

TEST_F(LoadingLayerTest, NoTouchReachesWhatTheOverlayCovers) {
    int taps = 0;
    engine::MenuItemSprite* under = addButtonUnder(engine::Vec2(300, 300), taps);
    LoadingLayer* loading = LoadingLayer::create();
    scene()->addChild(loading, 7);
    tapNode(under);
    EXPECT_EQ(taps, 0);
    // The second tap proves that the button works and that tapNode hits it, so the 0 above was the
    // overlay's doing.
    loading->removeFromParent();
    tapNode(under);
    EXPECT_EQ(taps, 1);
}

TEST_F(LoadingLayerTest, TheOverlayRemovesItselfAfterItsTimeWithTheVeilFadingOut) {
    struct Case {
        const char* name;
        bool veil;
        bool fadeOut;
    };
    // The bare case has no veil to fade, and fadeOutAndRemove must still take the overlay away on
    // time. The last case checks that remove leaves the veil as it is until the end.
    const Case cases[] = {
        {"fade out with a veil", true, true}, {"fade out bare", false, true}, {"remove", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingLayer* loading = LoadingLayer::create();
        scene()->addChild(loading, 7);
        if (c.veil) loading->fadeIn(0.1f);
        // Twice the 0.1 s fade, so the veil is at full opacity before the removal begins and a
        // lower value later can only come from the fade out.
        advance(0.2);
        if (c.fadeOut)
            loading->fadeOutAndRemove(0.5f);
        else
            loading->remove(0.5f);
        advance(0.3);
        // At 0.3 s of 0.5 s the overlay must still be there. The assertion stops the test before
        // the lines below use a layer that has already gone.
        ASSERT_EQ(loading->getParent(), scene());
        if (c.veil) {
            const uint8_t opacity = loading->getChildByTag(LoadingLayer::kVeilTag)->getOpacity();
            if (c.fadeOut) {
                EXPECT_LT(opacity, LoadingLayer::kVeilOpacity);
            } else {
                EXPECT_EQ(opacity, LoadingLayer::kVeilOpacity);
            }
        }
        advance(0.3);
        // At 0.6 s the time is up. An empty scene also means that the next case starts with no
        // overlay left from this one.
        EXPECT_EQ(scene()->getChildrenCount(), 0u);
    }
}

TEST_F(LoadingLayerTest, TheCreditsPopUpHoldsThePanelAndClosesOnATap) {
    engine::RefPtr<CreditsLayer> credits(CreditsLayer::create()); // to look at it once it is removed
    ASSERT_NE(credits.get(), nullptr);
    scene()->addChild(credits.get());
    ASSERT_EQ(credits->getChildrenCount(), 1u);
    auto* panel = dynamic_cast<CreditsNode*>(credits->getChildren().front());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getNormalizedPosition(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(panel->getChildByTag(CreditsNode::kHiddenTag)->isVisible());
    advance(0.6);
    // The middle of a 1024 by 768 view, where the panel stands, so a tap on the panel itself
    // closes the pop-up too.
    tapView(engine::Vec2(512, 384));
    EXPECT_EQ(credits->getParent(), nullptr);
    EXPECT_EQ(countPlays("buttonClose.ogg"), 1u);
}

} // namespace

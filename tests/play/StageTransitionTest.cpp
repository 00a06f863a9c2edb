// The change of scenery between stages on a host 1000 points wide and 768 tall, where the cave
// mouth's front node is 600 wide (its 400 x 512 frame scaled to the host's height).
#include <gtest/gtest.h>

#include "SceneryFixture.h"
#include "engine/scene/Layer.h"
#include "play/scenery/StageTransition.h"

namespace {

// Sets up a host with a jungle background and foreground, as a running stage would have. The tags
// are the way into the transition: 1 and 5 are the current background and foreground, 7 and 8 the
// back and front of the cave mouth, 9 and 10 the incoming layers, which take over 1 and 5 at the
// end.
class StageTransitionTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        host = engine::Layer::create();
        host->setContentSize(engine::Size(1000, 768));
        scene->addChild(host);
        // The second argument is the drawing order and the third the tag; for the foreground they
        // are 10 and 5, which are easily swapped.
        host->addChild(LevelParallaxLayer::createBackground(LevelType::Jungle), 1, 1);
        host->addChild(LevelParallaxLayer::createForeground(LevelType::Jungle), 10, 5);
        // Starts from the current theme's sea; step() then writes the blended values into it.
        sea = SeaThemeValues::of(*background());
    }
    // Gives null both when no child has the tag and when the child isn't a parallax layer.
    LevelParallaxLayer* layer(int tag) const {
        return dynamic_cast<LevelParallaxLayer*>(host->getChildByTag(tag));
    }
    LevelParallaxLayer* background() const { return layer(1); }
    // Steps until the transition finishes; the number of frames it took.
    int runToEnd(float d) {
        // The limit keeps a transition that never finishes from hanging the test; -1 then fails
        // the callers' check for more than 0 frames.
        for (int frames = 1; frames < 10000; ++frames)
            if (StageTransition::step(host, d, 1.0f / 60, sea)) return frames;
        return -1;
    }

    engine::Layer* host = nullptr;
    SeaThemeValues sea;
};

// Follows one entry through its start, one step, the middle of the blend and the handover.
TEST_F(StageTransitionTest, TheCaveEntryScrolls48UnitsAFrameAndBlendsTheSeaWithinTheLastWidth) {
    StageTransition::startCaveEntry(host);
    ASSERT_TRUE(StageTransition::isRunning(host));
    engine::Node* back = host->getChildByTag(7);
    engine::Node* front = host->getChildByTag(8);
    // The frame is scaled by 768 / 512 = 1.5, so its 400 points become 600.
    EXPECT_FLOAT_EQ(front->getContentSize().width, 600.0f);
    EXPECT_FLOAT_EQ(back->getPositionX(), 1000.0f);
    // 2000 - 336 = 1664: the front overlaps the incoming layers, which start at 2000, by 0.56 of
    // its width.
    EXPECT_FLOAT_EQ(front->getPositionX(), 1000.0f + 1000.0f - 0.56f * 600.0f);
    EXPECT_FLOAT_EQ(layer(9)->getPositionX(), 2000.0f);
    EXPECT_FLOAT_EQ(layer(10)->getPositionX(), 2000.0f);
    EXPECT_EQ(layer(9)->getLevelType(), LevelType::Cave);
    EXPECT_EQ(layer(10)->getClippingRect(), engine::Rect(0, 0, 1024, 768));

    const engine::Color3B jungle = background()->getWaterColor();
    const engine::Color3B cave = layer(9)->getWaterColor();
    // A scroll factor of 1 moves everything 48 points in one step.
    StageTransition::step(host, 1.0f, 1.0f / 60, sea);
    EXPECT_FLOAT_EQ(back->getPositionX(), 1000.0f - 48.0f);
    EXPECT_FLOAT_EQ(layer(9)->getPositionX(), 2000.0f - 48.0f);
    EXPECT_EQ(sea.waterColor, jungle); // more than a width away
    EXPECT_EQ(layer(5)->getClippingRect(), engine::Rect(0, 0, 1000, 768));

    // About halfway in.
    while (layer(9)->getPositionX() > 512.0f + 1e-3f)
        StageTransition::step(host, 1.0f, 1.0f / 60, sea);
    // The exact position matters, because the blend below is worked out from it.
    ASSERT_FLOAT_EQ(layer(9)->getPositionX(), 512.0f); // 2000 - 31 x 48
    // The incoming layer's position over the host's width, 512 / 1000, is the share the old theme
    // still has; it falls to 0 as the layer arrives.
    const float t = 0.512f;
    EXPECT_NEAR(sea.tideAmplitude,
                background()->getTideAmplitude() * t + layer(9)->getTideAmplitude() * (1 - t), 1e-4);
    // The blended colour is cut down to a whole byte, not rounded, so the expected value is cast
    // in the same way.
    EXPECT_EQ(sea.waterColor.r, static_cast<uint8_t>(jungle.r * t + cave.r * (1 - t)));
    // The old foreground is clipped where the incoming layer begins, so the two don't overlap.
    EXPECT_NEAR(layer(5)->getClippingRect().size.width, 512.0f, 1e-3);

    EXPECT_GT(runToEnd(1.0f), 0);
    EXPECT_FALSE(StageTransition::isRunning(host));
    // The tags now lead to the cave's layers, so code that looks up 1 and 5 needs no change after
    // a transition.
    EXPECT_EQ(background()->getLevelType(), LevelType::Cave);
    EXPECT_EQ(layer(5)->getLevelType(), LevelType::Cave);
    EXPECT_EQ(background()->getLocalZOrder(), 1);
    EXPECT_EQ(layer(5)->getLocalZOrder(), 10);
    EXPECT_EQ(background()->getPositionX(), 0.0f);
    EXPECT_EQ(host->getChildByTag(9), nullptr);
    EXPECT_EQ(sea.waterColor, cave);
    EXPECT_FLOAT_EQ(sea.tideAmplitude, background()->getTideAmplitude());
    // The jungle's sheets went with it.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("levelJungleSky01.png"), nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("levelTransitionSky01.png"),
              nullptr);
}

// On the way out the order is reversed: the front of the mouth comes first and the new theme
// follows behind it.
TEST_F(StageTransitionTest, LeavingTheCaveReleasesNothingAndTheNewThemeArrives) {
    StageTransition::startCaveEntry(host);
    ASSERT_GT(runToEnd(1.0f), 0);
    // The entry has released the jungle's sheets, so the scenery is registered again before new
    // layers are made.
    registerScenerySheets();
    LevelParallaxLayer* incoming = StageTransition::startCaveExit(host, LevelType::Volcano);
    ASSERT_NE(incoming, nullptr);
    EXPECT_EQ(incoming->getLevelName(), "Volcano");
    engine::Node* front = host->getChildByTag(8);
    EXPECT_FLOAT_EQ(front->getPositionX(), 1000.0f);
    // 1000 + 264 = 1264: the back and the new layers start 0.44 of the front's width behind its
    // left edge.
    EXPECT_FLOAT_EQ(host->getChildByTag(7)->getPositionX(), 1000.0f + 0.44f * 600.0f);
    EXPECT_FLOAT_EQ(incoming->getPositionX(), 1000.0f + 0.44f * 600.0f);
    EXPECT_GT(runToEnd(1.0f), 0);
    // The layer returned at the start is itself the new background, not a copy.
    EXPECT_EQ(background(), incoming);
    EXPECT_EQ(sea.waterColor, engine::Color3B(255, 97, 5));
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("levelTransitionSky01.png"),
              nullptr);
}

// Movement depends on the scroll factor and not on elapsed time: two seconds of steps at factor 0
// leave every position at its start and never report an end.
TEST_F(StageTransitionTest, AtScrollZeroARunningTransitionStandsStill) {
    StageTransition::startCaveEntry(host);
    for (int i = 0; i < 120; ++i)
        EXPECT_FALSE(StageTransition::step(host, 0.0f, 1.0f / 60, sea));
    EXPECT_FLOAT_EQ(host->getChildByTag(7)->getPositionX(), 1000.0f);
    EXPECT_FLOAT_EQ(layer(9)->getPositionX(), 2000.0f);
}

// A theme value without sheets must pass through both calls without effect, and so must the
// release of the cave; the unchanged frame count shows it.
TEST_F(StageTransitionTest, AThemeWithoutSheetsPreloadsAndReleasesNothing) {
    const size_t before = engine::SpriteFrameCache::getInstance()->getSpriteFrameCount();
    StageTransition::preloadTextures(static_cast<LevelType>(15));
    StageTransition::releaseTextures(static_cast<LevelType>(15));
    StageTransition::releaseTextures(LevelType::Cave);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), before);
}

} // namespace

// The scenery in a real run: the play scene's play layer goes from the entry stage through the
// cave into the jungle with each theme's strips, and a rain theme splashes on the play layer.
#include <gtest/gtest.h>

#include "PlayLayerFixture.h"
#include "SceneryFixture.h"
#include "engine/scene/ParticleSystem.h"
#include "play/scenery/LevelParallaxLayer.h"

namespace {

class SceneryRunTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        registerScenerySheets();
    }
    LevelParallaxLayer* scenery(int tag) const {
        return dynamic_cast<LevelParallaxLayer*>(layer->getChildByTag(tag));
    }
    int countParticles() const {
        int n = 0;
        for (engine::Node* child : layer->getChildren())
            if (dynamic_cast<engine::ParticleSystem*>(child)) ++n;
        return n;
    }
};

TEST_F(SceneryRunTest, ASeededRunPassesFromTheEntryThroughTheCaveIntoTheJungleWithTheirStrips) {
    startScene();
    driveByHand();
    ASSERT_NE(scenery(1), nullptr);
    EXPECT_EQ(scenery(1)->getLevelType(), LevelType::Entry);
    EXPECT_NE(strip(scenery(1), 7), nullptr); // the lamps
    state->runStarted = true;

    std::vector<LevelType> seen{LevelType::Entry};
    for (int frame = 0; frame < 60 * 40 && seen.size() < 3; ++frame) {
        layer->update(1.0f / 60.0f);
        if (scenery(1) && scenery(1)->getLevelType() != seen.back())
            seen.push_back(scenery(1)->getLevelType());
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], LevelType::Cave);
    EXPECT_EQ(seen[2], LevelType::Jungle);
    LevelParallaxLayer* jungle = scenery(1);
    EXPECT_TRUE(shows(sprite(strip(jungle, 1), 0), "levelJungleSky01.png"));
    EXPECT_EQ(scenery(5)->getLevelType(), LevelType::Jungle);
    EXPECT_NE(strip(scenery(5), 9), nullptr);
    // The entry's sheets went when the cave took its place; the cave's stay.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("levelEntryLamp.png"), nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("levelTransitionSky01.png"),
              nullptr);
}

TEST_F(SceneryRunTest, RainThemesSplashOnThePlayLayer) {
    startScene();
    driveByHand();
    LevelParallaxLayer* china = LevelParallaxLayer::createForeground(LevelType::China);
    scene->addChild(china, 3);
    const int before = countParticles();
    china->update(0.0f, 1.0f / 60.0f); // the first frame's interval is 0: a splash at once
    EXPECT_EQ(countParticles(), before + 1);
    // The China rain takes the China water colour.
    auto* rain = dynamic_cast<engine::ParticleSystem*>(china->getChildByTag(12));
    ASSERT_NE(rain, nullptr);
    EXPECT_NEAR(rain->getStartColor().r, 80 / 255.0f, 1e-3);
    EXPECT_NEAR(rain->getEndColor().b, 115 / 255.0f, 1e-3);
}

} // namespace

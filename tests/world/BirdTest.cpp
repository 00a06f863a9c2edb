// Birds: 4 m/s whatever the run's speed, caught by either soldier, gone past the left bound.
#include <gtest/gtest.h>

#include "PrizeTestSupport.h"
#include "play/sea/SeaLayer.h"
#include "world/markers/Bird.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

// Steps birds through frames on the prize layer and checks their start, their speed and the two
// ways they leave. A bird that passes its removal x goes uncaught, while one touched by a soldier
// raises birdsCaught and shows pick particles.
class BirdTest : public PrizeTest {};

TEST_F(BirdTest, FliesInFromTheRightAtFourMetresPerSecond) {
    // Created without being added, so its starting place can be read before a frame moves it.
    auto* bird = dynamic_cast<Bird*>(GameEntity::create(E::Bird));
    ASSERT_NE(bird, nullptr);
    held.emplace_back(bird);
    const float w = layer->getContentSize().width;
    EXPECT_FLOAT_EQ(bird->getPositionX(), 1.1f * w);
    EXPECT_FLOAT_EQ(bird->getPositionY(), SeaLayer::getDefaultHeight() + 7.0f * ptm());
    EXPECT_FLOAT_EQ(bird->getRemovalX(), -0.1f * w);
    layer->addEntity(bird);
    // A run speed far from the bird's own: if it had any effect, the 60 frames would not give 4
    // metres.
    run().speed = 45.0f;
    frames(60);
    EXPECT_NEAR(bird->getPositionX(), 1.1f * w - 4.0f * ptm(), 0.1f);
    // One point short of the removal x, so a single frame's flight crosses it.
    bird->setPositionX(-0.1f * w + 1.0f);
    frames(1);
    EXPECT_FALSE(onLayer(bird));
    EXPECT_EQ(run().birdsCaught, 0);
}

TEST_F(BirdTest, EitherSoldierCatchesIt) {
    for (int player : {1, 2}) {
        SCOPED_TRACE(player);
        auto* bird = make<Bird>(E::Bird, Vec2(400.0f + 300.0f * player, 500));
        layer->addCharacter(player, bird->getPosition());
        frames(1);
        EXPECT_FALSE(onLayer(bird));
    }
    EXPECT_EQ(run().birdsCaught, 2);
    EXPECT_EQ(layer->pickParticles, 2);
}

} // namespace

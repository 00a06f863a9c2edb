// The bull's-eye: five hits whatever the damage, the aquatic rocket never counts, the cross-hair's
// colour by player 1's range, and the delegate.
#include <gtest/gtest.h>

#include "PrizeTestSupport.h"
#include "engine/scene/Sprite.h"
#include "play/sea/SeaLayer.h"
#include "world/markers/BullsEye.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

struct DestroyCounter : BullsEyeDelegate {
    virtual ~DestroyCounter() = default;
    void didDestroyBullsEye() override { ++destroyed; }
    int destroyed = 0;
};

class BullsEyeTest : public PrizeTest {
protected:
    float range() const { return (layer->getContentSize().height - SeaLayer::getDefaultHeight()) * 0.75f; }
    bool isGreen(const BullsEye* b) const {
        return b->getCrossHair()->getColor() == engine::Color3B(0, 255, 0);
    }
    bool isRed(const BullsEye* b) const {
        return b->getCrossHair()->getColor() == engine::Color3B(255, 0, 0);
    }
};

TEST_F(BullsEyeTest, FiveHitsWhateverTheDamageAndTheAquaticRocketNeverCounts) {
    DestroyCounter counter;
    auto* bullsEye = make<BullsEye>(E::BullsEye, Vec2(600, 400));
    held.emplace_back(bullsEye);
    bullsEye->delegate = &counter;
    const float damages[] = {100.0f, 0.1f, 5.0f, 1.0f};
    for (float damage : damages) {
        EXPECT_FALSE(bullsEye->checkGunCollision(shotAt(Vec2(600, 400), 999.0f, GunType::AcuaticRocket)));
        EXPECT_TRUE(bullsEye->checkGunCollision(shotAt(Vec2(600, 400), damage)));
    }
    EXPECT_EQ(bullsEye->getHitsLeft(), 1);
    EXPECT_EQ(counter.destroyed, 0);
    EXPECT_TRUE(bullsEye->checkGunCollision(shotAt(Vec2(600, 400))));
    EXPECT_EQ(counter.destroyed, 1);
    EXPECT_FALSE(onLayer(bullsEye));
    EXPECT_EQ(layer->bigExplosions, 1);
    EXPECT_FALSE(bullsEye->checkGunCollision(shotAt(Vec2(600, 400))));
}

TEST_F(BullsEyeTest, WithoutADelegateItStillExplodesAndGoes) {
    auto* bullsEye = make<BullsEye>(E::BullsEye, Vec2(600, 400));
    for (int i = 0; i < 5; ++i)
        bullsEye->checkGunCollision(shotAt(Vec2(600, 400)));
    EXPECT_FALSE(onLayer(bullsEye));
    EXPECT_EQ(layer->bigExplosions, 1);
}

TEST_F(BullsEyeTest, CrossHairIsRedUntilTestedThenShowsWhetherPlayerOneIsInRange) {
    auto* character = layer->addCharacter(1, Vec2(600, 400));
    auto* bullsEye = make<BullsEye>(E::BullsEye, Vec2(600, 400));
    ASSERT_NE(bullsEye->getCrossHair(), nullptr);
    EXPECT_TRUE(isRed(bullsEye)); // in range, but nothing tested yet
    EXPECT_NEAR(bullsEye->getCrossHair()->getScaleX() * 64.0f, 1.9f * range(), 0.01f);
    struct Case {
        float distance;
        bool green;
    };
    for (const Case c :
         {Case{0.0f, true}, Case{range(), true}, Case{range() + 1.0f, false}, Case{10.0f, true}}) {
        character->setPosition(Vec2(600.0f, 400.0f - c.distance));
        // A shot that misses still sets the colour.
        bullsEye->checkGunCollision(shotAt(Vec2(50, 50)));
        EXPECT_EQ(isGreen(bullsEye), c.green) << c.distance;
        EXPECT_EQ(isRed(bullsEye), !c.green) << c.distance;
    }
    EXPECT_EQ(bullsEye->getHitsLeft(), 5);
}

} // namespace

// The bull's-eye: five hits whatever the damage, the aquatic rocket never counts, the cross-hair's
// colour by player 1's range, and the delegate.
#include <gtest/gtest.h>

#include "PrizeTestSupport.h"
#include "engine/scene/Sprite.h"
#include "play/PlayLayerFixture.h"
#include "player/Character.h"
#include "world/markers/BullsEye.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

// Shoots a bull's-eye and checks its count of hits, its end and its cross-hair. Any accepted hit
// takes one off the count, and the last one calls the delegate if there is one, shows a big
// explosion and removes the target. Hits are tested on the prize layer, while the colour needs the
// real play layer, because it compares the distance to player 1 with that soldier's shooting
// range.
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kGreen(0, 255, 0);

struct DestroyCounter : BullsEyeDelegate {
    virtual ~DestroyCounter() = default;
    void didDestroyBullsEye() override { ++destroyed; }
    int destroyed = 0;
};

class BullsEyeTest : public PrizeTest {};

TEST_F(BullsEyeTest, FiveHitsWhateverTheDamageAndTheAquaticRocketNeverCounts) {
    DestroyCounter counter;
    auto* bullsEye = make<BullsEye>(E::BullsEye, Vec2(600, 400));
    held.emplace_back(bullsEye);
    bullsEye->delegate = &counter;
    // Four hits from 0.1 to 100 damage leave 5 - 4 = 1, so the strength of a shot plays no part.
    const float damages[] = {100.0f, 0.1f, 5.0f, 1.0f};
    for (float damage : damages) {
        // Tried before each real hit and with huge damage: had it counted even once, the count
        // below would be wrong.
        EXPECT_FALSE(bullsEye->checkGunCollision(shotAt(Vec2(600, 400), 999.0f, GunType::AcuaticRocket)));
        EXPECT_TRUE(bullsEye->checkGunCollision(shotAt(Vec2(600, 400), damage)));
    }
    EXPECT_EQ(bullsEye->getHitsLeft(), 1);
    EXPECT_EQ(counter.destroyed, 0);
    EXPECT_TRUE(bullsEye->checkGunCollision(shotAt(Vec2(600, 400))));
    EXPECT_EQ(counter.destroyed, 1);
    EXPECT_FALSE(onLayer(bullsEye));
    EXPECT_EQ(layer->bigExplosions, 1);
    // The target is gone from the layer but still held by the test. Being hit again must neither
    // count nor call the delegate a second time.
    EXPECT_FALSE(bullsEye->checkGunCollision(shotAt(Vec2(600, 400))));
}

TEST_F(BullsEyeTest, WithoutADelegateItStillExplodesAndGoes) {
    auto* bullsEye = make<BullsEye>(E::BullsEye, Vec2(600, 400));
    for (int i = 0; i < 5; ++i)
        bullsEye->checkGunCollision(shotAt(Vec2(600, 400)));
    EXPECT_FALSE(onLayer(bullsEye));
    EXPECT_EQ(layer->bigExplosions, 1);
}

class BullsEyeOnPlayLayerTest : public PrizeOnPlayLayerTest {
protected:
    // A shot far away from the target. It is kept in held, so it stays valid while the collision
    // check uses it.
    Gun* missingShot() {
        Gun* gun = Gun::create(GunType::Pistol, Vec2(-500, -500), Vec2(-400, -500), false, E::None);
        held.emplace_back(gun);
        return gun;
    }
    std::vector<engine::RefPtr<engine::Ref>> held;
};

TEST_F(BullsEyeOnPlayLayerTest, CrossHairIsRedUntilTestedThenShowsWhetherPlayerOneIsInRange) {
    Character* soldier = layer->getFirstCharacter();
    ASSERT_NE(soldier, nullptr);
    const float range = soldier->getShootRange();
    ASSERT_GT(range, 0.0f);
    auto* bullsEye = dynamic_cast<BullsEye*>(GameEntity::create(E::BullsEye));
    bullsEye->setPosition(soldier->getPosition());
    layer->addEntity(bullsEye);
    engine::Sprite* crossHair = bullsEye->getCrossHair();
    ASSERT_NE(crossHair, nullptr);
    EXPECT_EQ(crossHair->getColor(), kRed); // in range, but nothing tested yet
    // Without its image the sprite has no width and the scale says nothing, so the size is checked
    // only when there is one.
    if (crossHair->getContentSize().width > 0.0f) {
        // The cross-hair spans 1.9 times the range: a range of 100 gives a width of 190.
        EXPECT_NEAR(crossHair->getScaleX() * crossHair->getContentSize().width, 1.9f * range, 0.01f);
    }
    struct Case {
        float distance;
        bool green;
    };
    // The range itself still counts as inside, and one point more does not. The last case comes
    // back inside, which shows that the colour is set anew with each shot.
    for (const Case c : {Case{0.0f, true}, Case{range, true}, Case{range + 1.0f, false}, Case{10.0f, true}}) {
        bullsEye->setPosition(soldier->getPosition() + Vec2(c.distance, 0.0f));
        // A shot that misses still sets the colour.
        EXPECT_FALSE(bullsEye->checkGunCollision(missingShot()));
        EXPECT_EQ(crossHair->getColor(), c.green ? kGreen : kRed) << c.distance;
    }
    // The four shots that missed changed only the colour.
    EXPECT_EQ(bullsEye->getHitsLeft(), 5);
}

} // namespace

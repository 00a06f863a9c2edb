// The prize box: its flight, its damage with truncation, one red flash at a time, the burst and
// its prize.
#include <gtest/gtest.h>

#include "PrizeTestSupport.h"
#include "play/PlayLayerFixture.h"
#include "world/markers/ItemBox.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

class ItemBoxTest : public PrizeTest {
protected:
    // The box also goes into held, because the tests go on asking it after a burst has taken it
    // off the layer.
    ItemBox* boxAt(Vec2 position, E prize = E::None) {
        auto* box = make<ItemBox>(E::ItemBox, position);
        box->setPosition(position);
        box->setPrize(prize);
        held.emplace_back(box);
        return box;
    }
};

TEST_F(ItemBoxTest, StartsBeyondTheRightEdgeHighUpAndHeadsLeftOfTheScreen) {
    const engine::Size size = layer->getContentSize();
    // Twenty boxes are tried because the start is checked as a range: on a layer 1000 wide, x lies
    // from 1200 up to, but not including, 1400.
    for (int i = 0; i < 20; ++i) {
        engine::RefPtr<ItemBox> box(dynamic_cast<ItemBox*>(GameEntity::create(E::ItemBox)));
        EXPECT_GE(box->getPositionX(), 1.2f * size.width);
        EXPECT_LT(box->getPositionX(), 1.4f * size.width);
        EXPECT_GE(box->getPositionY(), 0.8f * size.height);
        EXPECT_FLOAT_EQ(box->getTargetPoint().x, -0.2f * size.width);
        EXPECT_EQ(box->getHitPoints(), 30);
        EXPECT_EQ(box->getPrize(), E::None);
        EXPECT_EQ(box->getMaterial(), CollisionMaterial::Wood);
    }
}

TEST_F(ItemBoxTest, DriftsAtTheBoxSpeedAndLeavesOncePastItsTarget) {
    auto* box = make<ItemBox>(E::ItemBox, Vec2());
    held.emplace_back(box);
    const Vec2 start = box->getPosition();
    frames(60);
    // Sixty frames make one second, so the straight distance from the start equals the speed,
    // within one point.
    EXPECT_NEAR(start.distance(box->getPosition()), box->getSpeed(), 1.0f);
    // Put one point short of the target, the box passes it in the next frame and leaves the layer.
    box->setPosition(box->getTargetPoint() + Vec2(1.0f, 0.0f));
    frames(1);
    EXPECT_FALSE(onLayer(box));
}

TEST_F(ItemBoxTest, DamageIsCutTowardZeroAndThirtyPointsBurstIt) {
    struct Case {
        float damage;
        int hits;    // hits that burst it
        int leftOne; // hit points after the first hit
    };
    // The remainder is cut after each hit, so fractions cost a whole point. A hit of 0.5 takes 30
    // to 29.5 and then 29, which makes 30 hits; 2.5 takes 30 to 27.5 and then 27, so three points
    // go each time and the tenth hit bursts the box.
    for (const Case c : {Case{1.0f, 30, 29}, Case{0.5f, 30, 29}, Case{2.5f, 10, 27}, Case{40.0f, 1, 0}}) {
        SCOPED_TRACE(c.damage);
        auto* box = boxAt(Vec2(500, 400));
        int hits = 0;
        // The limit of 100 ends the loop with a failed count, instead of hanging, if a box never
        // bursts.
        while (onLayer(box) && hits < 100) {
            EXPECT_TRUE(box->checkGunCollision(shotAt(Vec2(500, 400), c.damage)));
            // The points are compared only while the box still stands; at 40 damage the first hit
            // bursts it, so that case's leftOne isn't read.
            if (++hits == 1 && onLayer(box)) {
                EXPECT_EQ(box->getHitPoints(), c.leftOne);
            }
        }
        EXPECT_EQ(hits, c.hits);
        EXPECT_FALSE(box->isAlive());
        // A burst box takes no more shots.
        EXPECT_FALSE(box->checkGunCollision(shotAt(Vec2(500, 400))));
    }
    // One burst for each of the four cases; the shots refused afterwards add nothing.
    EXPECT_EQ(run().itemBoxesDestroyed, 4);
}

TEST_F(ItemBoxTest, HitsWithinATenthOfASecondFlashOnce) {
    auto* box = boxAt(Vec2(500, 400));
    box->checkGunCollision(shotAt(Vec2(500, 400)));
    engine::Action* flash = box->getActionByTag(ItemBox::kFlashTag);
    ASSERT_NE(flash, nullptr);
    box->checkGunCollision(shotAt(Vec2(500, 400)));
    // The same action is still running, so the second hit neither restarted the flash nor added
    // another, yet its damage counted: 30 - 2 = 28.
    EXPECT_EQ(box->getActionByTag(ItemBox::kFlashTag), flash);
    EXPECT_EQ(box->getHitPoints(), 28);
    // Just past the tenth of a second, so the flash has ended and the next hit may start a new
    // one.
    advance(0.12);
    EXPECT_EQ(box->getActionByTag(ItemBox::kFlashTag), nullptr);
    box->checkGunCollision(shotAt(Vec2(500, 400)));
    EXPECT_NE(box->getActionByTag(ItemBox::kFlashTag), nullptr);
}

TEST_F(ItemBoxTest, TheAquaticRocketAndMissesPassThrough) {
    auto* box = boxAt(Vec2(500, 400));
    // This shot lies right on the box, so only its type can explain the refusal; the next has a
    // type that could hit but is far away. Either would burst the box with its 50 points if it
    // counted.
    EXPECT_FALSE(box->checkGunCollision(shotAt(Vec2(500, 400), 50.0f, GunType::AcuaticRocket)));
    EXPECT_FALSE(box->checkGunCollision(shotAt(Vec2(900, 100), 50.0f)));
    EXPECT_EQ(box->getHitPoints(), 30);
    EXPECT_FALSE(box->canBeShotWithGunType(GunType::AcuaticRocket));
    EXPECT_TRUE(box->canBeShotWithGunType(GunType::Pistol));
}

TEST_F(ItemBoxTest, BurstReleasesThePrizeWhereTheBoxWasOrNothingForPrizeZero) {
    auto* box = boxAt(Vec2(500, 400), E::PokerChip);
    box->checkGunCollision(shotAt(Vec2(500, 400), 30.0f));
    auto chips = layer->entitiesOfType(E::PokerChip);
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0]->getPosition(), Vec2(500, 400));
    EXPECT_EQ(layer->effectNodes, ItemBox::kPlanks);

    // Counted before the second box is added. That box joins the layer and leaves it again, so an
    // equal count afterwards means that it released nothing.
    const size_t entities = layer->getEntityLayer()->getChildrenCount();
    auto* empty = boxAt(Vec2(300, 400));
    empty->checkGunCollision(shotAt(Vec2(300, 400), 30.0f));
    EXPECT_FALSE(onLayer(empty));
    EXPECT_EQ(layer->getEntityLayer()->getChildrenCount(), entities);
    // The effect count runs on from the first burst, so an empty box throws as many planks as a
    // full one.
    EXPECT_EQ(layer->effectNodes, 2 * ItemBox::kPlanks);
    EXPECT_EQ(run().itemBoxesDestroyed, 2);
}

} // namespace

namespace {

using engine::Vec2;
using E = GameEntityType;

using ItemBoxOnPlayLayerTest = PrizeOnPlayLayerTest;

TEST_F(ItemBoxOnPlayLayerTest, ABurstBoxPutsItsPrizeOnThePlayLayersEntityLayer) {
    auto* box = dynamic_cast<ItemBox*>(GameEntity::create(E::ItemBox));
    // The burst takes the box off its layer, and the test still reads its parent afterwards, so it
    // keeps a reference of its own. The shot is never added to a layer and needs one as well.
    engine::RefPtr<ItemBox> hold(box);
    box->setPrize(E::Shamrock);
    layer->addEntity(box);
    // Placed after joining the layer, so this is where the box stands when it bursts. The shot
    // starts at the same point and is tested directly, without running a frame.
    box->setPosition(Vec2(600, 450));
    Gun* shot = Gun::create(GunType::Pistol, Vec2(600, 450), Vec2(700, 450), false, E::None);
    engine::RefPtr<Gun> holdShot(shot);
    shot->damage = 30.0f;
    ASSERT_TRUE(box->checkGunCollision(shot));
    EXPECT_EQ(box->getParent(), nullptr);
    bool found = false;
    for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
        // Children that aren't entities are passed over by the null check. The prize must lie
        // where the box burst, with its type's number as its drawing order.
        auto* entity = dynamic_cast<GameEntity*>(child);
        if (entity && entity->getType() == E::Shamrock) {
            found = true;
            EXPECT_EQ(entity->getPosition(), Vec2(600, 450));
            EXPECT_EQ(entity->getLocalZOrder(), static_cast<int>(E::Shamrock));
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(state->itemBoxesDestroyed, 1);
}

} // namespace

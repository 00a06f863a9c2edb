// The pickup pattern, the coin (collection, flight, arrival, magnet, landing, leaving), the coin
// prize nodes and the banknote.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WorldTestSupport.h"
#include "core/profile/GameManager.h"
#include "engine/scene/Label.h"
#include "play/Box2DHelpers.h"
#include "world/pickups/Bill.h"
#include "world/pickups/Coin.h"
#include "world/pickups/Pickup.h"

namespace {

using engine::Vec2;

// These tests put coins and banknotes on the fixture's test layer, step it in 1/60 s frames and
// read back what the pickups did: where they are, whether they float, whether they still have a
// parent, and what the run's counters and the money show. Collecting and paying are separate
// moments, so most tests step one frame for the pick, change something while the coin is in
// flight, then step past the one-second flight. SetUp leaves player 1 alive and player 2 dead, and
// notes the money so that only the difference is checked.
class PickupTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        run().playerDead = {false, true};
        // The money belongs to a singleton that outlives a single test, so money() subtracts this
        // starting amount instead of expecting an absolute sum.
        startMoney = GameManager::getInstance()->_money;
    }
    // Replaces the launch velocity that create gives the coin, so its path is the same in each
    // run; by default it starts at rest.
    Coin* coinAt(Vec2 position, Vec2 velocity = {0, 0}) {
        auto* coin = dynamic_cast<Coin*>(GameEntity::create(GameEntityType::Coin));
        coin->setVelocity(velocity);
        layer->place(coin, position);
        return coin;
    }
    Bill* billAt(Vec2 position, Vec2 velocity = {0, 0}) {
        auto* bill = dynamic_cast<Bill*>(GameEntity::create(GameEntityType::Bill));
        bill->setVelocity(velocity);
        // A fixed rotation keeps the start independent of whatever create chose.
        bill->setRotation(0.0f);
        layer->place(bill, position);
        return bill;
    }
    int money() const { return GameManager::getInstance()->_money - startMoney; }
    float ptm() const { return getPTMRatio(); }
    int startMoney = 0;
};

TEST_F(PickupTest, TableOfDifferences) {
    struct Case {
        GameEntityType type;
        CollectorTest test;
        Landing landing;
        Afloat afloat;
        BottomEdge bottom;
    };
    // A row is the whole rule set of one pickup: who may collect it, when it lands, what it does
    // afloat and where it leaves at the bottom. The coin, for example, must be falling to land,
    // while the poker chip lands as soon as it is at the surface.
    const Case cases[] = {
        {GameEntityType::Coin, CollectorTest::A, Landing::FallingAtSurface, Afloat::Drifts, BottomEdge::Zero},
        {GameEntityType::Bill, CollectorTest::A, Landing::Never, Afloat::Drifts, BottomEdge::None},
        {GameEntityType::SpecialCoin, CollectorTest::A, Landing::AtSurface, Afloat::Sinks,
         BottomEdge::TenthBelow},
        {GameEntityType::PokerChip, CollectorTest::A, Landing::AtSurface, Afloat::Sinks,
         BottomEdge::TenthBelow},
        {GameEntityType::PowerUpHeavyMachineGun, CollectorTest::B, Landing::AtSurface, Afloat::Drifts,
         BottomEdge::None},
        {GameEntityType::PowerUpSamba, CollectorTest::B, Landing::AtSurface, Afloat::Drifts,
         BottomEdge::None},
        {GameEntityType::BonusS, CollectorTest::B, Landing::AtSurface, Afloat::Drifts, BottomEdge::None},
        {GameEntityType::Shamrock, CollectorTest::A, Landing::BelowSurface, Afloat::Drifts, BottomEdge::Zero},
    };
    for (const Case& c : cases) {
        const PickupRow* row = findPickupRow(c.type);
        // A missing row must stop the test here, because the next lines dereference it.
        ASSERT_NE(row, nullptr) << static_cast<int>(c.type);
        EXPECT_EQ(row->test, c.test);
        EXPECT_EQ(row->landing, c.landing);
        EXPECT_EQ(row->afloat, c.afloat);
        EXPECT_EQ(row->bottom, c.bottom);
    }
    // A type that is no pickup has no row, and callers get null for it.
    EXPECT_EQ(findPickupRow(GameEntityType::EnemyBoat), nullptr);
    EXPECT_EQ(findPickupRow(GameEntityType::Buoy), nullptr);
}

TEST_F(PickupTest, CoinLeavesUpwardsWithin45DegreesOfStraightUp) {
    // The launch direction differs from coin to coin, so a single coin would prove little; forty
    // draws sample the cone.
    for (int i = 0; i < 40; ++i) {
        auto* coin = dynamic_cast<Coin*>(GameEntity::create(GameEntityType::Coin));
        const Vec2 v = coin->getVelocity();
        EXPECT_NEAR(v.length(), 10.0f * ptm(), 1e-2f);
        // Within 45 degrees of straight up means that y is at least |x|. At the very edge both
        // parts are about 7.07 ptm of the 10 ptm speed; the small slack absorbs rounding.
        EXPECT_GE(v.y, std::fabs(v.x) - 1e-3f);
        EXPECT_FALSE(coin->isFloating());
    }
}

TEST_F(PickupTest, CollectedCoinFliesToTheIconAndCountsOnArrival) {
    TestCharacter* soldier = layer->addCharacter(1, {500, 500});
    Coin* coin = coinAt({500, 500});
    frames(1);
    EXPECT_TRUE(coin->isFlying());
    EXPECT_EQ(layer->pickParticles, 1);
    EXPECT_EQ(run().coins, 0); // not yet: only on arrival
    // The flight goes to the icon, so moving the collector away must not change where the coin
    // ends up.
    soldier->setPosition(Vec2(100, 100));
    // With the pick frame this makes 60 frames, one second: the coin is at the icon but may not
    // have been counted yet. The two extra frames below carry it past the end.
    frames(59);
    EXPECT_LT(coin->getPosition().distance(layer->coinIcon), 2.0f);
    frames(2);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(run().coins, 1);
    EXPECT_EQ(money(), 1);
}

TEST_F(PickupTest, DoubleMoneyIsReadAtPickUp) {
    layer->addCharacter(1, {500, 500});
    run().gadgets[0] = GadgetType::DoubleMoney;
    Coin* doubled = coinAt({500, 500});
    frames(1);
    // The gadget is swapped while the first coin is in flight. That coin keeps its value of 2, and
    // the second, picked without the gadget, stays at 1 although the gadget is back before it
    // arrives: 2 + 1 = 3.
    run().gadgets[0] = GadgetType::Magnet;
    EXPECT_EQ(doubled->getValue(), 2);
    Coin* single = coinAt({500, 500});
    frames(1);
    run().gadgets[0] = GadgetType::DoubleMoney;
    frames(70);
    EXPECT_EQ(single->getValue(), 1);
    EXPECT_EQ(run().coins, 3);
    EXPECT_EQ(money(), 3);
}

TEST_F(PickupTest, CoinsCollectedWhileDeadCountWhenThePlayerIsDeadOnArrival) {
    struct Case {
        bool deadAtPick, deadAtArrival;
        int whileDead;
    };
    TestCharacter* soldier = layer->addCharacter(1, {500, 500});
    // In all four cases the expected count follows the state at arrival; the state at the pick
    // makes no difference.
    for (const Case c :
         {Case{false, false, 0}, Case{true, true, 1}, Case{false, true, 1}, Case{true, false, 0}}) {
        // Only this counter starts again for each case. The coins add up over the loop, which
        // gives the 4 checked at the end and shows that a dead player's character still collects
        // coins.
        run().coinsWhileDead = 0;
        run().setPlayerDead(c.deadAtPick, 1);
        soldier->setPosition(Vec2(500, 500));
        coinAt({500, 500});
        frames(1);
        soldier->setPosition(Vec2(100, 100));
        run().setPlayerDead(c.deadAtArrival, 1);
        frames(61);
        EXPECT_EQ(run().coinsWhileDead, c.whileDead) << c.deadAtPick << c.deadAtArrival;
    }
    EXPECT_EQ(run().coins, 4);
}

TEST_F(PickupTest, PlayerOneCollectsACoinBothTouch) {
    run().playerDead = {false, true};
    // Both characters overlap the coin, so the coin count alone can't tell who took it; the
    // counter for dead players can.
    layer->addCharacter(1, {500, 500});
    layer->addCharacter(2, {500, 500});
    coinAt({500, 500});
    frames(62);
    EXPECT_EQ(run().coins, 1);
    EXPECT_EQ(run().coinsWhileDead, 0); // player 2 is dead, but player 1 collected it
}

TEST_F(PickupTest, RisingCoinDoesNotLandAndLandsOnTheWayDown) {
    const float sea = layer->seaLevel();
    // Starts under the surface but moving up. A landing rule that looked at height alone would
    // stop it in the first frame.
    Coin* coin = coinAt({500, sea - 20}, {0, 5.0f * ptm()});
    frames(1);
    EXPECT_FALSE(coin->isFloating());
    EXPECT_GT(coin->getPositionY(), sea - 20);
    EXPECT_EQ(layer->smallWaterImpacts, 0);
    frames(60);
    EXPECT_TRUE(coin->isFloating());
    // One impact after 60 more frames: the coin splashes when it lands and not again while it
    // floats. Landing also sets it exactly on the surface.
    EXPECT_EQ(layer->smallWaterImpacts, 1);
    EXPECT_FLOAT_EQ(coin->getPositionY(), sea);
}

TEST_F(PickupTest, FloatingCoinDriftsLeftOnTheSurfaceAndTheMagnetPullsItOnlySideways) {
    const float sea = layer->seaLevel();
    // The slight downward speed meets the falling condition, so the coin lands in the first frame.
    Coin* coin = coinAt({600, sea}, {0, -1});
    frames(1);
    ASSERT_TRUE(coin->isFloating());
    const float x = coin->getPositionX();
    frames(6);
    // Six frames are a tenth of a second, so the drift is a tenth of the coin's speed, to the
    // left.
    EXPECT_NEAR(coin->getPositionX(), x - 6.0f / 60.0f * coin->getSpeed(), 1e-2f);
    EXPECT_FLOAT_EQ(coin->getPositionY(), sea);

    run().gadgets[0] = GadgetType::Magnet;
    // The character stands to the right and above. The pull has to beat the leftward drift, yet
    // its upward part must not lift the coin off the water.
    layer->addCharacter(1, {800, sea + 100});
    const float before = coin->getPositionX();
    frames(6);
    EXPECT_GT(coin->getPositionX(), before);
    EXPECT_FLOAT_EQ(coin->getPositionY(), sea);
}

TEST_F(PickupTest, FallingCoinIsPulledBothWaysByTheMagnet) {
    run().gadgets[0] = GadgetType::Magnet;
    layer->addCharacter(1, {700, 700});
    Coin* pulled = coinAt({600, 500}, {0, 0});
    Coin* free = coinAt({600, 501}, {0, 0});
    run().gadgets[0] = GadgetType::None;
    frames(1);
    run().gadgets[0] = GadgetType::Magnet;
    const Vec2 freeStep = free->getPosition() - Vec2(600, 501);
    free->removeFromParent();
    (void)freeStep;
    frames(5);
    EXPECT_GT(pulled->getPositionX(), 600.0f);
    // Six frames of falling from rest at 20 ptm per second squared would give -2 ptm. The
    // character is above the coin, so the upward pull must leave it falling more slowly than that.
    EXPECT_GT(pulled->getVelocity().y, -20.0f * ptm() * 6.0f / 60.0f);
}

TEST_F(PickupTest, CoinLeavesPastTheLeftEdgeOrBelowTheScreen) {
    const float width = layer->getContentSize().width;
    // The limit lies a tenth of the width outside the left edge: one point beyond it leaves, 30
    // points inside it stays.
    Coin* left = coinAt({-0.1f * width - 1.0f, 600});
    Coin* stays = coinAt({-0.1f * width + 30.0f, 600});
    Coin* below = coinAt({300, -1.0f}, {0, -1});
    // Comparisons such as less-than are false for NaN, so a plain check against the limits would
    // keep this coin for good. It has to be removed all the same.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Coin* lost = coinAt({nan, 500});
    frames(1);
    EXPECT_EQ(left->getParent(), nullptr);
    EXPECT_NE(stays->getParent(), nullptr);
    EXPECT_EQ(below->getParent(), nullptr);
    EXPECT_EQ(lost->getParent(), nullptr);
    EXPECT_EQ(run().coins, 0);
}

TEST_F(PickupTest, PrizeNodeIsGoneAfterOneSecondLabelIncluded) {
    // The references keep both nodes alive after they leave the layer, so that their parent can
    // still be read.
    engine::RefPtr<engine::Node> plain = Coin::createCoinPrizeNode();
    engine::RefPtr<engine::Node> withAmount = Coin::createCoinPrizeNode(1500);
    layer->addChild(plain.get());
    layer->addChild(withAmount.get());
    EXPECT_GE(plain->getChildrenCount(), 8u);
    bool hasLabel = false;
    for (engine::Node* child : withAmount->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            hasLabel = true;
            // The amount is written with a thousands separator.
            EXPECT_EQ(label->getString(), "1,500");
        }
    }
    EXPECT_TRUE(hasLabel);
    frames(59);
    EXPECT_NE(plain->getParent(), nullptr);
    frames(2);
    EXPECT_EQ(plain->getParent(), nullptr);
    EXPECT_EQ(withAmount->getParent(), nullptr);
}

TEST_F(PickupTest, BanknoteInTheWaterIsLostAndPaysNothing) {
    const float sea = layer->seaLevel();
    Bill* bill = billAt({500, sea - 1});
    frames(1);
    EXPECT_EQ(bill->getParent(), nullptr);
    EXPECT_EQ(layer->smallWaterImpacts, 1);
    // Two seconds are long enough for coins to fly to the icon, so a late payment would show up
    // here.
    frames(120);
    EXPECT_EQ(run().coins, 0);
    EXPECT_EQ(money(), 0);
}

TEST_F(PickupTest, BanknoteRisesThenSwaysDownOneSpriteHeightASecond) {
    // The sway moves by the sprite's size, so the frame needs known measures: 40 wide, 20 high.
    addFrame("billBill01.png", 40, 20);
    Bill* bill = billAt({500, 600}, {0, 0.5f * ptm()});
    frames(1);
    EXPECT_FALSE(bill->isSwaying());
    EXPECT_GT(bill->getPositionY(), 600.0f);
    int rising = 1;
    // The limit of 60 frames ends the loop if the sway never starts; the assertion after it then
    // fails.
    while (!bill->isSwaying() && rising < 60) {
        frames(1);
        ++rising;
    }
    ASSERT_TRUE(bill->isSwaying());
    EXPECT_GT(rising, 2);
    // From one end of a move to the next: right and down, then left and down, by the sprite's size.
    frames(59);
    // The samples have to sit at the ends of moves. Halfway points, also 60 frames apart, would
    // show no sideways change, since half a move right and half a move left cancel out.
    const Vec2 first = bill->getPosition();
    frames(60);
    const Vec2 second = bill->getPosition();
    frames(60);
    const Vec2 third = bill->getPosition();
    EXPECT_NEAR(second.x - first.x, -40.0f, 1.0f);
    EXPECT_NEAR(second.y - first.y, -20.0f, 1.0f);
    EXPECT_NEAR(third.x - second.x, 40.0f, 1.0f);
    EXPECT_NEAR(third.y - second.y, -20.0f, 1.0f);
}

TEST_F(PickupTest, MagnetPullsASwayingBanknoteWithoutStoppingTheSway) {
    addFrame("billBill01.png", 40, 20);
    Bill* bill = billAt({500, 600}, {0, 0});
    frames(2);
    ASSERT_TRUE(bill->isSwaying());
    run().gadgets[0] = GadgetType::Magnet;
    layer->addCharacter(1, {150, 600}); // the weakest pull, 0.2
    const Vec2 velocity = bill->getVelocity();
    frames(20);
    EXPECT_TRUE(bill->isSwaying());
    // The sway's first move goes right and lasts longer than these 20 frames, so being left of the
    // start can only come from the magnet.
    EXPECT_LT(bill->getPositionX(), 500.0f);
    // The pull shifts the position and leaves the stored velocity alone.
    EXPECT_EQ(bill->getVelocity(), velocity);
}

TEST_F(PickupTest, BanknoteBurstsIntoFiveCoinsEachCountedOnArrival) {
    struct Case {
        bool doubleMoney;
        int worth;
    };
    TestCharacter* soldier = layer->addCharacter(1, {500, 500});
    int total = 0;
    // The totals run on through the loop: 5 after the first note, 5 + 10 = 15 after the second.
    for (const Case c : {Case{false, 5}, Case{true, 10}}) {
        run().gadgets[0] = c.doubleMoney ? GadgetType::DoubleMoney : GadgetType::None;
        run().setPlayerDead(true, 1); // coins of a banknote never count as collected while dead
        soldier->setPosition(Vec2(500, 500));
        Bill* bill = billAt({500, 500});
        const int effects = layer->effectNodes;
        frames(1);
        EXPECT_EQ(bill->getParent(), nullptr);
        // The five coins appear as effect nodes in the same frame in which the note goes; the
        // baseline taken before leaves out earlier effects.
        EXPECT_EQ(layer->effectNodes - effects, 5);
        soldier->setPosition(Vec2(100, 100));
        frames(58);
        EXPECT_EQ(run().coins, total); // the first arrives after at least 1 s
        // Makes 123 frames since the note was placed, by which time the last of the five has
        // arrived too.
        frames(64);
        total += c.worth;
        EXPECT_EQ(run().coins, total);
        EXPECT_EQ(money(), total);
    }
    EXPECT_EQ(run().coinsWhileDead, 0);
}

} // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Sprite.h"
#include "player/vehicles/VehicleBike.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehicleBikeTest = VehicleAbilityTest;

// The two angles run in opposite senses, so the heading in the entity's terms is minus rotation: a
// rider at -30 faces +30. An entity at 21 is then 9 degrees off and inside, while one at 0 is 30
// off and outside.
struct ConeCase {
    float rotation; // the rider's, engine degrees (clockwise)
    float degrees;  // the entity's direction, counter-clockwise from +x
    bool inside;
};

TEST_F(VehicleBikeTest, TheConeIsStrictlyNarrowerThanTenDegreesAroundTheHeading) {
    const ConeCase cases[] = {
        {0, 0, true},       {0, 9.9f, true}, {0, -9.9f, true},  {0, 10.5f, false},
        {0, -10.5f, false}, {0, 180, false}, {-30, 30, true},   {-30, 21, true},
        {-30, 0, false},    {30, -30, true}, {0, 10.0f, false}, // the edge itself does not count
    };
    const engine::Vec2 from(400, 300);
    for (const ConeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << " / " << c.degrees);
        const float a = c.degrees * 0.017453292f;
        const engine::Vec2 to = from + engine::Vec2(300 * std::cos(a), 300 * std::sin(a));
        EXPECT_EQ(VehicleBike::isInCone(from, c.rotation, to), c.inside);
    }
}

TEST_F(VehicleBikeTest, TheOrbChargesInTwoSecondsAndFiresTheBikesLaserAtAnEnemyAhead) {
    VehicleBike* bike = ride<VehicleBike>(VT::Bike);
    ASSERT_NE(bike, nullptr);
    engine::Sprite* orb = bike->getOvercharge();
    ASSERT_NE(orb, nullptr);
    EXPECT_FALSE(orb->isVisible());
    tick(bike, 120);
    EXPECT_FALSE(orb->isVisible()); // 2 s is not more than 2 s
    tick(bike, 1);
    EXPECT_TRUE(orb->isVisible());
    EXPECT_EQ(plays("overcharge.ogg"), 1);

    // Not an enemy, or off the heading: it waits, charged.
    GameEntity* coin = place(GameEntityType::Coin, {700, 300});
    // From the rider at (400, 300) this boat is 300 across and 100 up, about 18 degrees off the
    // heading, so the cone rejects it although it is an enemy in range.
    GameEntity* aside = place(GameEntityType::EnemyBoat, {700, 400});
    ASSERT_TRUE(coin && aside);
    rider->inShootRange.pushBack(coin);
    rider->inShootRange.pushBack(aside);
    tick(bike, 30);
    EXPECT_TRUE(orb->isVisible());
    EXPECT_TRUE(shots(GunType::RedLaserBike).empty());

    // 20 up over 300 across is about 4 degrees, inside the cone.
    GameEntity* ahead = place(GameEntityType::EnemyBoat, {700, 320});
    ASSERT_NE(ahead, nullptr);
    rider->inShootRange.pushBack(ahead);
    tick(bike, 1);
    EXPECT_FALSE(orb->isVisible());
    const std::vector<Gun*> lasers = shots(GunType::RedLaserBike);
    ASSERT_EQ(lasers.size(), 1u);
    EXPECT_FLOAT_EQ(lasers[0]->damage, 50.0f);
    EXPECT_EQ(lasers[0]->getLocalZOrder(), 37 + 26); // drawn among the shots by its gun type
    EXPECT_NEAR(lasers[0]->targetPoint.y, lasers[0]->startPoint.y, 1e-3f); // along the heading
    EXPECT_EQ(plays("overcharge.ogg"), 1);                                 // the discharge is silent

    // Every discharge is followed by 2 s of charging.
    tick(bike, 120);
    EXPECT_FALSE(orb->isVisible());
    EXPECT_EQ(shots(GunType::RedLaserBike).size(), 1u);
    // The boat ahead is still in range, so the new charge is spent as soon as it is complete.
    tick(bike, 2);
    EXPECT_EQ(shots(GunType::RedLaserBike).size(), 2u);
}

TEST_F(VehicleBikeTest, DeathHidesTheOrbAndKeepsTheCharge) {
    VehicleBike* bike = ride<VehicleBike>(VT::Bike);
    ASSERT_NE(bike, nullptr);
    tick(bike, 121);
    ASSERT_TRUE(bike->getOvercharge()->isVisible());
    state()->setPlayerDead(true, 1);
    tick(bike, 1);
    EXPECT_FALSE(bike->getOvercharge()->isVisible());
    // Read after the first dead tick, so the 30 that follow show that the timer stands still.
    const float timer = bike->getOverchargeTimer();
    tick(bike, 30);
    EXPECT_FLOAT_EQ(bike->getOverchargeTimer(), timer);
    state()->setPlayerDead(false, 1);
    // One tick is enough because the charge was kept; from zero it would take 121. The orb's
    // return plays the sound a second time.
    tick(bike, 1);
    EXPECT_TRUE(bike->getOvercharge()->isVisible());
    EXPECT_EQ(plays("overcharge.ogg"), 2);
}
} // namespace

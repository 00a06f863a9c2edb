/*
 * Checks how the pirate ship answers a hit: a chain of bursts, a rising kraken and one strike on
 * the enemies placed on the layer. Each test calls runAnimationHit on the ship itself, so no shot
 * is fired and the lives are set by hand. Time is then advanced, and the outcome is read from the
 * sound log, the krakenReleased flag and the enemies.
 */
#include <gtest/gtest.h>

#include "player/vehicles/VehiclePirate.h"
#include "tests/player/VehicleAbilitySupport.h"

namespace {
using VT = VehicleType;
using VehiclePirateTest = VehicleAbilityTest;

struct CounterattackCase {
    // Lives at the moment of the hit, which has yet to cost one: 2 leaves a life and brings the
    // kraken, 1 leaves none and does not.
    int livesBefore;
    bool counterattack;
};

TEST_F(VehiclePirateTest, ACounterattackOnlyForAHitThatLeavesTheRiderALife) {
    const CounterattackCase cases[] = {{3, true}, {2, true}, {1, false}, {0, false}};
    for (const CounterattackCase& c : cases) {
        SCOPED_TRACE(c.livesBefore);
        VehiclePirate* ship = ride<VehiclePirate>(VT::Pirate);
        ASSERT_NE(ship, nullptr);
        state()->lives[0] = c.livesBefore;
        state()->krakenReleased = false;
        // The reference keeps the enemy readable after the strike has destroyed it; it may have
        // left its parent by then, hence the check before it is removed below.
        engine::RefPtr<GameEntity> enemy(place(GameEntityType::EnemyBoat, {600, 300}));
        ASSERT_NE(enemy.get(), nullptr);
        const int screams = plays("krakenScream.ogg");
        ship->runAnimationHit();
        advance(3.0);
        EXPECT_EQ(plays("krakenScream.ogg") - screams, c.counterattack ? 1 : 0);
        EXPECT_EQ(state()->krakenReleased, c.counterattack);
        EXPECT_EQ(enemy->isAlive(), !c.counterattack);
        if (enemy->getParent()) enemy->removeFromParent();
        ship->removeFromParent();
    }
}

TEST_F(VehiclePirateTest, TheKrakenStrikesAt2_35sAndTheBurstSoundsTakeTurnsAcrossShips) {
    VehiclePirate::resetBurstTurn();
    VehiclePirate* first = ride<VehiclePirate>(VT::Pirate);
    VehiclePirate* second = ride<VehiclePirate>(VT::Pirate, addSecondRider({600, 300}));
    ASSERT_TRUE(first && second);
    state()->lives = {3, 3};
    engine::RefPtr<GameEntity> mine(place(GameEntityType::EnemyMine, {700, 250}));
    engine::RefPtr<GameEntity> helicopter(place(GameEntityType::EnemyHelicopter, {700, 500}));
    ASSERT_TRUE(mine && helicopter);

    first->runAnimationHit();
    advance(0.1);
    EXPECT_EQ(plays("explosion01.ogg"), 1);
    advance(0.4); // 0.5 s
    EXPECT_EQ(plays("explosion02.ogg"), 1);
    advance(0.25); // 0.75 s
    EXPECT_EQ(plays("releaseTheKraken.ogg"), 1);
    advance(0.2); // 0.95 s
    EXPECT_EQ(plays("explosion03.ogg"), 1);
    advance(1.3); // 2.25 s: risen and screaming, no strike yet
    EXPECT_EQ(plays("krakenScream.ogg"), 1);
    EXPECT_TRUE(mine->isAlive());
    EXPECT_FALSE(state()->krakenReleased);
    advance(0.2); // 2.45 s
    EXPECT_FALSE(mine->isAlive());
    EXPECT_FALSE(helicopter->isAlive());
    EXPECT_TRUE(state()->krakenReleased);
    // Placed after the strike, so it survives: the kraken strikes at one moment and does not go on
    // killing.
    engine::RefPtr<GameEntity> late(place(GameEntityType::EnemyBoat, {700, 300}));
    advance(1.0);
    EXPECT_TRUE(late->isAlive());

    // The fourth burst, from the other ship, plays the first sound again.
    const int before = plays("explosion01.ogg"); // the destroyed enemies' blasts play them too
    second->runAnimationHit();
    advance(0.1);
    EXPECT_EQ(plays("explosion01.ogg"), before + 1);
    // The turn runs 0, 1, 2 and back to 0, so three bursts bring it round and the fourth leaves it
    // at 1.
    EXPECT_EQ(VehiclePirate::getBurstTurn(), 1u);
    advance(3.0);
}
} // namespace

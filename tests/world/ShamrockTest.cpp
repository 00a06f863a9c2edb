// The shamrock: its rain of twenty pickups (where, what, when), strict landing, no counter.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PrizeTestSupport.h"
#include "play/PlayLayerFixture.h"
#include "play/sea/SeaLayer.h"
#include "world/pickups/Shamrock.h"

namespace {

using engine::Vec2;
using E = GameEntityType;

// Covers the shamrock in two halves. drawRain picks twenty positions and kinds from rand() without
// needing a layer, so those tests call it directly with fixed seeds; startRain then spawns them
// one by one, about 0.2 s apart, which is checked on the test layer after a pick and on the real
// play layer with a hand-made list.
class ShamrockTest : public PrizeTest {};

TEST(ShamrockRain, OnlyThe11thSpawnMayBeOtherThanACoinWithItsOdds) {
    const engine::Size size(1136, 640);
    const float sea = 100.0f;
    int special = 0, chips = 0;
    const int runs = 4000;
    for (int seed = 1; seed <= runs; ++seed) {
        // One fixed seed per round makes the counts repeatable with the same C library.
        srand(static_cast<unsigned>(seed));
        const auto spawns = Shamrock::drawRain(size, sea);
        ASSERT_EQ(spawns.size(), 20u);
        for (size_t k = 0; k < spawns.size(); ++k) {
            const Vec2 p = spawns[k].position;
            // The rain keeps to the middle 70 percent of the width and the middle 80 percent of
            // the height above the sea; here y runs from 154 to 586.
            ASSERT_GE(p.x, 0.15f * size.width);
            ASSERT_LT(p.x, 0.85f * size.width);
            ASSERT_GE(p.y, sea + 0.1f * (size.height - sea));
            ASSERT_LT(p.y, sea + 0.9f * (size.height - sea));
            if (k != 10) {
                ASSERT_EQ(spawns[k].type, E::Coin) << k;
            }
        }
        special += spawns[10].type == E::SpecialCoin;
        chips += spawns[10].type == E::PokerChip;
    }
    // Over 4000 rounds the spread of this share is about 0.0034, so the tolerance leaves more than
    // four times that.
    EXPECT_NEAR(special / double(runs), 1.0 / 20, 0.015);
    EXPECT_NEAR(chips / double(runs), 4.0 / 20, 0.025);
}

TEST(ShamrockRain, DrawsPositionsThenThe11thKindInThatOrder) {
    const engine::Size size(1000, 600);
    srand(7);
    const auto spawns = Shamrock::drawRain(size, 100.0f);
    // The same seed replays the same numbers, so the calls below must match drawRain one for one.
    // A single extra or swapped draw would shift all the later ones.
    srand(7);
    const int w = static_cast<int>(0.85f * 1000 - 0.15f * 1000);
    const int h = static_cast<int>((100 + 0.9f * 500) - (100 + 0.1f * 500));
    for (int k = 0; k < 20; ++k) {
        const int x = rand() % w;
        const int y = rand() % h;
        EXPECT_FLOAT_EQ(spawns[k].position.x, 150.0f + x);
        EXPECT_FLOAT_EQ(spawns[k].position.y, 150.0f + y);
        if (k == 10) {
            // Only the 11th spawn draws a third number: 0 gives the special coin, 1 to 4 a chip, 5
            // to 19 a coin.
            const int r = rand() % 20;
            EXPECT_EQ(spawns[k].type, r == 0 ? E::SpecialCoin : r <= 4 ? E::PokerChip : E::Coin);
        }
    }
}

TEST_F(ShamrockTest, APickChangesNoCounterAndRainsTwentyPickupsOverFourSeconds) {
    run().coins = 0;
    layer->addCharacter(1, Vec2(50, 620));
    auto* shamrock = make<Shamrock>(E::Shamrock, Vec2(50, 620));
    frames(1);
    EXPECT_FALSE(onLayer(shamrock));
    EXPECT_EQ(run().coins, 0);
    EXPECT_EQ(run().specialCoins, 0);
    EXPECT_EQ(run().pokerChips, 0);
    auto pickups = [&] {
        return layer->entitiesOfType(E::Coin).size() + layer->entitiesOfType(E::SpecialCoin).size() +
               layer->entitiesOfType(E::PokerChip).size();
    };
    // Taken after the pick, so the shamrock's own particles are left out.
    const int particles = layer->pickParticles;
    advance(0.15);
    EXPECT_EQ(pickups(), 0u);
    advance(0.1);
    EXPECT_EQ(pickups(), 1u);
    // Brings the time to 4.05 s, just past the twentieth spawn at 20 x 0.2 = 4 s. The further
    // second shows that no more follow.
    advance(3.8);
    // Coins may have left already; every spawn put pick particles at its place.
    EXPECT_EQ(layer->pickParticles - particles, 20);
    advance(1.0);
    EXPECT_EQ(layer->pickParticles - particles, 20);
}

TEST_F(ShamrockTest, LandsOnlyOnceStrictlyBelowTheSurface) {
    auto* shamrock = make<Shamrock>(E::Shamrock, Vec2(500, sea()));
    held.emplace_back(shamrock);
    frames(1);
    EXPECT_FALSE(shamrock->isFloating()); // at the surface, rising
    // Also ends if the shamrock leaves the layer, so the loop can't hang on one that never lands.
    while (onLayer(shamrock) && !shamrock->isFloating())
        frames(1);
    EXPECT_TRUE(shamrock->isFloating());
    EXPECT_EQ(layer->smallWaterImpacts, 1);
}

} // namespace

namespace {

using engine::Vec2;
using E = GameEntityType;

class RainOnPlayLayerTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        startScene();
        driveByHand();
    }
    size_t onLayer(E type) const {
        size_t n = 0;
        for (engine::Node* child : layer->getEntityLayer()->getChildren()) {
            auto* entity = dynamic_cast<GameEntity*>(child);
            if (entity && entity->getType() == type) ++n;
        }
        return n;
    }
};

TEST_F(RainOnPlayLayerTest, TheRainRunsOnThePlayLayerAndAddsItsPickupsThere) {
    // A fixed list keeps chance out: all coins but the 11th.
    std::vector<Shamrock::RainSpawn> spawns(20, {E::Coin, Vec2(500, 500)});
    spawns[10].type = E::PokerChip;
    Shamrock::startRain(layer, spawns);
    const size_t coins = onLayer(E::Coin);
    advance(0.25);
    EXPECT_EQ(onLayer(E::Coin), coins + 1);
    // At 2.25 s the 11th spawn, due at 2.2 s, has just appeared.
    advance(2.0);
    EXPECT_EQ(onLayer(E::PokerChip), 1u);
}

} // namespace

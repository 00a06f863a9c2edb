// The poker chip: the three chip counters rise together, once per chip.
#include <gtest/gtest.h>

#include "PrizeTestSupport.h"
#include "world/pickups/PokerChip.h"

namespace {

using engine::Vec2;

// Checks that a chip touched by two characters counts once, and that a landed chip sinks straight
// down.
class PokerChipTest : public PrizeTest {};

TEST_F(PokerChipTest, TwoCharactersOnOneChipRaiseTheThreeCountersByOne) {
    run().playerDead = {false, false};
    run().pokerChips = 2;
    run().pokerChipsToPlay = 2;
    run().pokerChipsSinceLastPoker = 0;
    layer->addCharacter(1, Vec2(400, 300));
    layer->addCharacter(2, Vec2(400, 300));
    auto* chip = make<PokerChip>(GameEntityType::PokerChip, Vec2(400, 300));
    // The second frame would reveal a second count by the other character, who stands on the same
    // spot.
    frames(2);
    EXPECT_EQ(chip->getParent(), nullptr);
    EXPECT_EQ(run().pokerChips, 3);
    EXPECT_EQ(run().pokerChipsToPlay, 3);
    EXPECT_EQ(run().pokerChipsSinceLastPoker, 1);
}

TEST_F(PokerChipTest, SinksAfterLandingWithoutMovingSideways) {
    auto* chip = make<PokerChip>(GameEntityType::PokerChip, Vec2(600, sea() + 20));
    // Keeps the chip readable even if it leaves the layer while the loop runs.
    held.emplace_back(chip);
    while (onLayer(chip) && !chip->isFloating())
        frames(1);
    ASSERT_TRUE(chip->isFloating());
    const float y = chip->getPositionY();
    frames(60);
    EXPECT_LT(chip->getPositionY(), y);
    EXPECT_FLOAT_EQ(chip->getPositionX(), 600.0f);
}

} // namespace

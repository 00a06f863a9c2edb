// The enemy mine: its drift, player 1's jumps over it and dives under it (counted once each, on
// landing and on leaving the water), player 2 not watched.
#include <gtest/gtest.h>

#include "play/Box2DHelpers.h"
#include "player/Vehicle.h"
#include "world/EnemyTestSupport.h"
#include "world/enemies/EnemyMine.h"

namespace {

using engine::Vec2;

class EnemyMineTest : public EnemyPlayTest {
protected:
    float sea(float x) const { return layer->getSeaLayer()->getSeaHeightWithX(x); }
    // Places the character relative to the mine and the surface, then runs the mine's sub-step
    // (the character's own would move it first).
    void passAt(Character* character, EnemyMine* mine, float dx, float aboveSea) {
        const float x = mine->getPositionX() + dx;
        character->setPosition(Vec2(x, sea(x) + aboveSea));
        mine->update(kFrame);
    }
};

TEST_F(EnemyMineTest, DriftsAtFifteenMetresTimesTheDifficultyButNeverUnderHalf) {
    start();
    const struct { float d, metresPerSecond; } cases[] = {{0.0f, 7.5f}, {0.5f, 7.5f}, {1.0f, 15.0f}};
    for (const auto& c : cases) {
        setDifficulty(c.d);
        auto* mine = spawn<EnemyMine>(GameEntityType::EnemyMine);
        EXPECT_FLOAT_EQ(mine->getSpeed(), c.metresPerSecond * getPTMRatio());
        const float x0 = mine->getPositionX();
        frames(0.5f);
        EXPECT_NEAR(x0 - mine->getPositionX(), 0.5f * c.metresPerSecond * getPTMRatio(), 1.0f);
        EXPECT_NEAR(mine->getPositionY(), sea(mine->getPositionX()), 1e-3f) << "on the waves";
        mine->destroy();
    }
}

TEST_F(EnemyMineTest, PlayerOnesJumpCountsOnLandingAndHisDiveOnSurfacingOnceEach) {
    start();
    setDifficulty(0.5f);
    Character* first = layer->getFirstCharacter();
    // The character touches the water while the bottom of its float rect is under the surface.
    const float out = -first->getVehicle()->getFloatRect().origin.y + 10.0f; // just clear of it
    // Each step: the character's x and height over the surface relative to the mine.
    struct Step {
        float dx, above;
        int jumps, dives;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"jump: counted once back in the water",
         {{-100, out + 40, 0, 0},
          {40, out + 40, 0, 0},
          {60, out, 0, 0},
          {80, 0, 1, 0},
          {100, 0, 1, 0},
          {-30, out + 40, 1, 0},
          {40, 0, 1, 0}}},
        {"dive: counted once out of the water",
         {{-100, -40, 0, 0}, {40, -40, 0, 0}, {60, -20, 0, 0}, {80, out, 0, 1}, {90, out, 0, 1}}},
        {"level with the mine: a dive", {{-100, 0, 0, 0}, {40, 0, 0, 0}, {60, out, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->minesJumpedOver = state->minesPassedBeneath = 0;
        first->setPosition(Vec2(10, sea(10)));
        auto* mine = spawn<EnemyMine>(GameEntityType::EnemyMine);
        for (const Step& s : c.steps) {
            passAt(first, mine, s.dx, s.above);
            EXPECT_EQ(state->minesJumpedOver, s.jumps) << s.dx << " " << s.above;
            EXPECT_EQ(state->minesPassedBeneath, s.dives) << s.dx << " " << s.above;
        }
        mine->destroy();
    }
}

TEST_F(EnemyMineTest, PlayerTwoPassingAMineCountsNothing) {
    start(2);
    setDifficulty(0.5f);
    Character* first = layer->getFirstCharacter();
    Character* second = layer->getSecondCharacter();
    ASSERT_NE(second, nullptr);
    auto* mine = spawn<EnemyMine>(GameEntityType::EnemyMine);
    first->setPosition(Vec2(10, sea(10)));
    for (const auto& [dx, above] : {std::pair{-100.0f, 80.0f}, {40.0f, 80.0f}, {80.0f, 0.0f}}) {
        first->setPosition(Vec2(10, sea(10)));
        passAt(second, mine, dx, above);
    }
    EXPECT_EQ(state->minesJumpedOver, 0);
    EXPECT_EQ(state->minesPassedBeneath, 0);
    EXPECT_TRUE(mine->watching) << "player 1 never got right of it";
}

TEST_F(EnemyMineTest, DriftsPastTheLeftEdgeAsADodge) {
    start();
    setDifficulty(1.0f);
    auto* mine = spawn<EnemyMine>(GameEntityType::EnemyMine);
    Character* first = layer->getFirstCharacter();
    while (mine->getParent() && time < 20.0f) {
        first->setPosition(Vec2(mine->getPositionX() + 300.0f, sea(mine->getPositionX()) + 400.0f));
        frame();
    }
    EXPECT_EQ(mine->getParent(), nullptr);
    EXPECT_EQ(state->getNumDodges(GameEntityType::EnemyMine), 1);
    EXPECT_LT(mine->getPositionX(), -0.2f * width());
}

} // namespace

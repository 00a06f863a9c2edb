// The enemy boat: its approach and hold at 0.75 W, its firing cycles at difficulty 0 and 1, its
// aim point, backing off and the dodge.
#include <gtest/gtest.h>

#include <cmath>

#include "play/Box2DHelpers.h"
#include "world/EnemyTestSupport.h"
#include "world/enemies/EnemyBoat.h"

namespace {

using engine::Vec2;

class EnemyBoatTest : public EnemyPlayTest {
protected:
    void SetUp() override {
        EnemyPlayTest::SetUp();
        start();
    }
};

TEST_F(EnemyBoatTest, FiresOneBombASecondIntoEachCycleAtTheCadenceOfTheDifficulty) {
    struct Case {
        float d;
        std::vector<float> bombs; // s after creation, within 10 s
    };
    // d = 0: a cycle every 5 s. d = 1: every 1.5 s allowed, but a cycle lasts 2 s, so every 2 s.
    const Case cases[] = {
        {0.0f, {6.0f}},
        {1.0f, {2.5f, 4.5f, 6.5f, 8.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        setDifficulty(c.d);
        shotsSeen.clear();
        time = 0.0f;
        auto* boat = spawn<EnemyBoat>(GameEntityType::EnemyBoat);
        ASSERT_NE(boat, nullptr);
        EXPECT_FLOAT_EQ(boat->getFireRate(), 5.0f - 3.5f * c.d);
        frames(9.9f);
        const std::vector<float> bombs = timesOf(GunType::Bomb);
        ASSERT_EQ(bombs.size(), c.bombs.size());
        for (size_t i = 0; i < bombs.size(); ++i)
            EXPECT_NEAR(bombs[i], c.bombs[i], 0.05f) << "bomb " << i;
        boat->destroy();
        layer->removeAllGuns();
    }
}

TEST_F(EnemyBoatTest, ComesInHoldsAtThreeQuartersBacksOffAndIsDodged) {
    setDifficulty(0.0f);
    auto* boat = spawn<EnemyBoat>(GameEntityType::EnemyBoat);
    EXPECT_FLOAT_EQ(boat->getPositionX(), 1.25f * width());
    frames(1.0f);
    EXPECT_NEAR(boat->getPositionX(), 1.25f * width() - 2.0f * getPTMRatio(), 0.5f) << "2 m/s";
    frames(8.5f);
    EXPECT_FLOAT_EQ(boat->getPositionX(), 0.75f * width()) << "never left of 0.75 W";
    // Riding the waves: 0.35 h above the surface.
    const float h = boat->getSprite()->getContentSize().height;
    EXPECT_NEAR(boat->getPositionY(),
                layer->getSeaLayer()->getSeaHeightWithX(boat->getPositionX()) + 0.35f * h, 1e-3f);
    frames(1.0f); // past 10 s it backs off from where it held
    EXPECT_GT(boat->getPositionX(), 0.75f * width());
    while (boat->getParent() && time < 60.0f)
        frame();
    EXPECT_EQ(boat->getParent(), nullptr);
    EXPECT_EQ(state->getNumDodges(GameEntityType::EnemyBoat), 1);
    EXPECT_EQ(state->getNumKillsByEntity(GameEntityType::EnemyBoat), 0);
}

TEST_F(EnemyBoatTest, NoCycleStartsWhileEveryPlayerIsDeadAndOneStartsAsSoonAsOneLives) {
    setDifficulty(0.0f);
    state->setPlayerDead(true, 1);
    ASSERT_TRUE(state->areAllPlayersDead());
    auto* boat = spawn<EnemyBoat>(GameEntityType::EnemyBoat);
    frames(7.0f);
    EXPECT_TRUE(timesOf(GunType::Bomb).empty());
    EXPECT_GT(boat->fireTimer, 5.0f) << "the timer keeps growing";
    state->setPlayerDead(false, 1);
    frames(1.1f);
    EXPECT_EQ(timesOf(GunType::Bomb).size(), 1u);
}

TEST(EnemyBoatAimTest, ATargetAboveShiftsTheAimLeftByHalfTheHeightDifference) {
    struct Case {
        Vec2 boat, target;
        float x;
    };
    const Case cases[] = {
        {{800, 100}, {300, 100}, 550}, // level: halfway
        {{800, 100}, {300, 60}, 550},  // below: halfway
        {{800, 100}, {300, 300}, 450}, // 200 above: 100 further left
    };
    for (const Case& c : cases) {
        const Vec2 aim = EnemyBoat::aimPoint(c.boat, c.target, 640.0f);
        EXPECT_FLOAT_EQ(aim.x, c.x);
        EXPECT_FLOAT_EQ(aim.y, 480.0f);
    }
}

} // namespace

// The enemy bomber: its bombs by difficulty, their drop positions, its speed from the run's
// speed, holding its bombs while every player is dead, and the count of bombers shot down before
// their first bomb.
#include <gtest/gtest.h>

#include "play/Box2DHelpers.h"
#include "world/EnemyTestSupport.h"
#include "world/enemies/EnemyBomber.h"

namespace {

using engine::Vec2;

// Checks the bomber first through its pure drop formula and then by flying it across the scene
// frame by frame. The flights compare the shots recorded so far with the bomber's position, so a
// drop is known only to the nearest frame. Difficulty, run speed and the players' state are set
// before the bomber is spawned, and the tests then read its bombs, speed, dodges and kills from
// the bomber and the shared run state.
TEST(EnemyBomberDropTest, BombKOfNDropsAtWTimesKMinusATenthOverNPlusOne) {
    struct Case {
        int n;
        std::vector<float> at; // × W, to two decimals
    };
    // The position is W × (k − 0.1) / (n + 1): the first of three falls at 0.9 / 4 = 0.225, the
    // second of five at 1.9 / 6, about 0.32.
    const Case cases[] = {
        {1, {0.45f}},
        {3, {0.225f, 0.475f, 0.725f}},
        {5, {0.15f, 0.32f, 0.48f, 0.65f, 0.82f}},
    };
    for (const Case& c : cases)
        for (int k = 1; k <= c.n; ++k)
            EXPECT_NEAR(EnemyBomber::bombDropX(k, c.n, 1.0f), c.at[k - 1], 0.005f) << c.n << " " << k;
}

class EnemyBomberTest : public EnemyPlayTest {
protected:
    void SetUp() override {
        EnemyPlayTest::SetUp();
        start();
    }
};

TEST_F(EnemyBomberTest, CarriesTruncFourDPlusOneBombsAndDropsEachAtItsPoint) {
    const struct {
        float d;
        int bombs;
    } cases[] = {{0.0f, 1}, {0.5f, 3}, {1.0f, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        setDifficulty(c.d);
        shotsSeen.clear();
        auto* bomber = spawn<EnemyBomber>(GameEntityType::EnemyBomber);
        ASSERT_EQ(bomber->numBombs, c.bombs);
        EXPECT_FLOAT_EQ(bomber->getPositionX(), -0.2f * width());
        EXPECT_FLOAT_EQ(bomber->getPositionY(), 0.85f * height());
        std::vector<float> dropX;
        size_t seenBombs = 0;
        // The time limit ends the loop if the bomber never leaves; time runs on across the three
        // cases.
        while (bomber->getParent() && time < 200.0f) {
            frame();
            if (timesOf(GunType::SharkBomb).size() > seenBombs) {
                ++seenBombs;
                dropX.push_back(bomber->getPositionX());
            }
        }
        ASSERT_EQ(dropX.size(), static_cast<size_t>(c.bombs));
        // The position is read after the frame in which the bomb fell, so it may lie past the drop
        // point by less than one frame's travel.
        const float step = bomber->getSpeed() * kFrame;
        for (int k = 1; k <= c.bombs; ++k) {
            EXPECT_GE(dropX[k - 1], EnemyBomber::bombDropX(k, c.bombs, width()));
            EXPECT_LT(dropX[k - 1], EnemyBomber::bombDropX(k, c.bombs, width()) + step + 1e-3f);
        }
        EXPECT_FALSE(bomber->getBomb()->isVisible()) << "empty";
        EXPECT_EQ(state->getNumDodges(GameEntityType::EnemyBomber), 1) << "gone past 1.2 W";
        // Each case expects exactly one dodge, so the count starts again from nothing.
        state->dodges.clear();
    }
}

TEST_F(EnemyBomberTest, FliesAtAQuarterOfTheRunsSpeed) {
    for (float speed : {15.0f, 45.0f}) {
        state->speed = speed;
        auto* bomber = spawn<EnemyBomber>(GameEntityType::EnemyBomber);
        EXPECT_FLOAT_EQ(bomber->getSpeed(), 0.25f * speed * getPTMRatio());
        bomber->destroy();
    }
}

TEST_F(EnemyBomberTest, HoldsItsBombsWhileEveryPlayerIsDeadAndDropsThoseDueOnePerUpdate) {
    setDifficulty(1.0f);
    state->setPlayerDead(true, 1);
    auto* bomber = spawn<EnemyBomber>(GameEntityType::EnemyBomber);
    // With five bombs the drop points are about 0.15, 0.32, 0.48, 0.65 and 0.82 W. At half the
    // width three are overdue, and they come out one per frame once the player lives; the fourth
    // is not due yet.
    while (bomber->getPositionX() < 0.5f * width())
        frame();
    EXPECT_TRUE(timesOf(GunType::SharkBomb).empty());
    state->setPlayerDead(false, 1);
    frame();
    EXPECT_EQ(timesOf(GunType::SharkBomb).size(), 1u);
    frame();
    EXPECT_EQ(timesOf(GunType::SharkBomb).size(), 2u);
    frame();
    EXPECT_EQ(timesOf(GunType::SharkBomb).size(), 3u) << "the three due by 0.5 W";
    frame();
    EXPECT_EQ(timesOf(GunType::SharkBomb).size(), 3u);
}

TEST_F(EnemyBomberTest, OnlyABomberShotDownBeforeItsFirstBombCountsAsSuch) {
    setDifficulty(0.0f);
    for (bool early : {true, false}) {
        auto* bomber = spawn<EnemyBomber>(GameEntityType::EnemyBomber);
        // At difficulty 0 the single bomb falls at 0.45 W, so 0.3 W is before it and 0.5 W after.
        const float until = early ? 0.3f * width() : 0.5f * width();
        while (bomber->getPositionX() < until)
            frame();
        bomber->setPositionY(0.5f * height());
        addShot(GunType::Pistol, bomber->getPosition() - Vec2(24, 0), bomber->getPosition(), false, 1000.0f);
        frame();
        ASSERT_EQ(bomber->getParent(), nullptr);
    }
    EXPECT_EQ(state->bombersBeforeBombing, 1);
    EXPECT_EQ(state->getNumKillsByEntity(GameEntityType::EnemyBomber), 2);
}

} // namespace

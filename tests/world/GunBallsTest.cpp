// The cannon's ring of balls and the football.
#include "world/guns/GunBalls.h"
#include "GunWeaponsFixture.h"

namespace {

using engine::Vec2;

// Adds nothing to the weapon fixture; it gives these tests a suite name of their own.
class GunBallsTest : public GunWeaponsTest {};

TEST_F(GunBallsTest, CannonRingPerLevelStartsAheadAndGoesOnClockwise) {
    struct Row {
        int level;
        size_t balls;
        float stepDegrees;
    };
    // The step is a full turn divided by the number of balls: 360 / 3 = 120 and 360 / 6 = 60.
    for (const Row& row : {Row{4, 3, 120.0f}, Row{5, 6, 60.0f}}) {
        setLevel(WeaponType::Cannon, row.level);
        const Vec2 muzzle = at(0.2f, 0.6f);
        Gun* cannon = shot(GunType::Cannon, muzzle, at(0.9f, 0.6f));
        // The balls appear as soon as the cannon is added and carry its damage, so the value has
        // to be set before addEntity.
        cannon->damage = 4.0f;
        layer->addEntity(cannon);
        const auto balls = live<GunCannonBall>();
        ASSERT_EQ(balls.size(), row.balls);
        for (size_t i = 0; i < balls.size(); ++i) {
            GunCannonBall* ball = balls[i];
            // Ball 0 lies straight ahead. At level 4 ball 1 is at -120 degrees, so u is about
            // (-0.5, -0.87), behind and below the muzzle.
            const float angle = -row.stepDegrees * static_cast<float>(i) * kDegrees; // clockwise
            const Vec2 u(std::cos(angle), std::sin(angle));
            EXPECT_NEAR(ball->getPosition().x, muzzle.x + u.x * 0.25f * ptm(), 1e-3f) << i;
            EXPECT_NEAR(ball->getPosition().y, muzzle.y + u.y * 0.25f * ptm(), 1e-3f) << i;
            EXPECT_NEAR(ball->getRadius(), 0.25f * ptm(), 1e-3f);
            EXPECT_EQ(ball->getPivot(), muzzle);
            EXPECT_EQ(ball->shotId, cannon->shotId);
            EXPECT_FLOAT_EQ(ball->damage, 4.0f);
        }
        frames(1);
        EXPECT_EQ(cannon->getParent(), nullptr); // the launcher ends on its first update
        // The count is not reset between the rows, and each launcher adds one miss when it ends.
        EXPECT_EQ(run().playerShotMisses, row.level == 4 ? 1 : 2);
        // Clears the ring so that live finds only the next row's balls.
        for (Gun* ball : balls)
            ball->removeFromParent();
    }
}

TEST_F(GunBallsTest, AfterASecondEachBallIsSixAndAQuarterMetresOutAndHasTurnedOnce) {
    // From just beyond the left edge, so that the widening ring stays inside the limits for 1 s.
    const Vec2 muzzle = at(-0.05f, 0.6f);
    fire(GunType::Cannon, muzzle, muzzle + Vec2(100.0f, 0.0f));
    const auto balls = live<GunCannonBall>();
    ASSERT_EQ(balls.size(), 3u);
    // The starting directions are kept, because after one full turn each ball must point the same
    // way again.
    std::vector<Vec2> radials;
    for (auto* ball : balls)
        radials.push_back(ball->getRadial());
    // A quarter second on ball 0, which started ahead, points straight down.
    frames(15);
    EXPECT_NEAR(balls[0]->getRadial().x, 0.0f, 1e-3f);
    EXPECT_NEAR(balls[0]->getRadial().y, -1.0f, 1e-3f);
    // With the 15 frames above this makes 60, one second: the radius has grown by 6 m from 0.25 m
    // to 6.25 m, and the pivot has moved 30 m ahead.
    frames(45);
    for (size_t i = 0; i < balls.size(); ++i) {
        GunCannonBall* ball = balls[i];
        ASSERT_EQ(ball->getParent(), layer->getEntityLayer());
        EXPECT_NEAR(ball->getRadius(), 6.25f * ptm(), 1e-2f);
        EXPECT_NEAR(ball->getPivot().x, muzzle.x + 30.0f * ptm(), 0.1f);
        EXPECT_NEAR(ball->getRadial().x, radials[i].x, 1e-3f);
        EXPECT_NEAR(ball->getRadial().y, radials[i].y, 1e-3f);
    }
}

TEST_F(GunBallsTest, ACannonBallThatHitsEndsAndTheOthersFlyOn) {
    const Vec2 muzzle = at(0.2f, 0.6f);
    TestTarget* target = targetAt(muzzle + Vec2(3.0f * ptm(), 0.0f), 0.1f);
    fire(GunType::Cannon, muzzle, muzzle + Vec2(100.0f, 0.0f));
    // Holds references, so that a ball that has ended can still be asked for its parent after the
    // loop.
    std::vector<engine::RefPtr<GunCannonBall>> balls;
    for (auto* ball : live<GunCannonBall>())
        balls.emplace_back(ball);
    for (int i = 0; i < 30 && target->hits() == 0; ++i)
        frames(1);
    ASSERT_GE(target->hits(), 1);
    // At least one ball must be left, or there would be nothing to show that the others fly on.
    // Two may hit in the same frame, so the count is not fixed at 1.
    ASSERT_LT(target->hits(), 3);
    EXPECT_EQ(layer->gunHits, target->hits());
    int flying = 0;
    for (const auto& ball : balls)
        flying += ball->getParent() ? 1 : 0;
    EXPECT_EQ(flying, 3 - target->hits()); // each ball that hit ended, the others fly on
}

TEST_F(GunBallsTest, FootballFanPerLevel) {
    struct Row {
        int level;
        std::vector<float> degrees;
    };
    // Level 5 spreads three balls 15 degrees apart around the aim, listed from the lowest to the
    // highest; level 4 has just the one along the aim.
    for (const Row& row : {Row{4, {0.0f}}, Row{5, {-15.0f, 0.0f, 15.0f}}}) {
        setLevel(WeaponType::Football, row.level);
        const Vec2 start = at(0.2f, 0.6f);
        Gun* football = fire(GunType::Football, start, start + Vec2(200.0f, 0.0f));
        const auto balls = live<GunFootballBall>();
        ASSERT_EQ(balls.size(), row.degrees.size());
        for (size_t i = 0; i < balls.size(); ++i) {
            const Vec2 v = balls[i]->getVelocity();
            EXPECT_NEAR(v.length(), 35.0f * ptm(), 1e-2f);
            // atan2 gives radians; dividing by kDegrees turns them into degrees.
            EXPECT_NEAR(std::atan2(v.y, v.x) / kDegrees, row.degrees[i], 1e-3f); // counterclockwise positive
            EXPECT_EQ(balls[i]->shotId, football->shotId);
        }
        frames(1);
        EXPECT_EQ(football->getParent(), nullptr);
        for (Gun* ball : balls)
            ball->removeFromParent();
    }
}

TEST_F(GunBallsTest, FootballFliesStraightUntilItLeavesTheLimits) {
    const Vec2 start = at(0.2f, 0.6f);
    fire(GunType::Football, start, start + Vec2(200.0f, 0.0f));
    auto* ball = live<GunFootballBall>().at(0);
    const engine::RefPtr<GunFootballBall> held = ball;
    frames(30);
    // On a narrow layer the ball may already be outside the limits after half a second, so its
    // place is checked only while it still flies: 35 m/s * 0.5 s = 17.5 m.
    if (ball->getParent()) {
        EXPECT_NEAR(ball->getPosition().y, start.y, 1e-3f);
        EXPECT_NEAR(ball->getPosition().x, start.x + 35.0f * ptm() * 0.5f, 0.1f);
    }
    frames(120);
    EXPECT_EQ(ball->getParent(), nullptr);
    EXPECT_EQ(run().playerShotMisses, 2); // the launcher and its ball
}

TEST_F(GunBallsTest, HeadOnBounceStopsTheBallWhichThenDropsAndNeverHitsTheSameNodeAgain) {
    const Vec2 start = at(0.3f, 0.6f);
    TestTarget* target = targetAt(start + Vec2(2.0f * ptm(), 0.0f), 1.0f);
    // Aimed at the centre of the target, so the ball meets it head on and keeps no sideways speed.
    fire(GunType::Football, start, target->getPosition());
    auto* ball = live<GunFootballBall>().at(0);
    for (int i = 0; i < 60 && target->hits() == 0; ++i)
        frames(1);
    ASSERT_EQ(target->hits(), 1);
    EXPECT_EQ(layer->gunHits, 1);
    EXPECT_NEAR(ball->getVelocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(ball->getVelocity().y, 0.0f, 1e-3f);
    frames(1);
    // One frame of a fall at 30 m/s per second gives 30 / 60 = 0.5 m/s downwards.
    EXPECT_NEAR(ball->getVelocity().y, -30.0f * ptm() / 60.0f, 1e-3f);
    frames(30); // falls on through the target
    EXPECT_EQ(target->hits(), 1);
    // The ball remembers the nodes it has hit, so it falls through the same target without a
    // second hit.
    EXPECT_EQ(ball->getHitCount(), 1u);
}

} // namespace

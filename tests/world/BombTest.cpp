// The heavy shots: the bomb's arc onto its aim point, the big rocket's acceleration and its way
// through the surface, the torpedo's dive to the submarines' depth.
#include <gtest/gtest.h>

#include <cmath>

#include "play/Box2DHelpers.h"
#include "world/EnemyTestSupport.h"
#include "world/enemies/EnemySubmarine.h"
#include "world/guns/GunAcuaticRocket.h"
#include "world/guns/GunBigRocket.h"
#include "world/guns/GunBomb.h"

namespace {

using engine::Vec2;

// Checks how the heavy shots fly, first the bomb's arc as plain arithmetic and then live shots
// stepped frame by frame on the play layer. The arc tests call GunBomb's static functions and need
// no scene. The others share HeavyShotTest, which starts the play first and measures against the
// sea's height at an x, since crossing the surface decides when a bomb or rocket ends or begins to
// smoke. The last test fires nothing and only asks which gun types may hurt which enemy.
TEST(BombArcTest, FlightTimeAndLaunchVelocityMeetTheAimPoint) {
    const float g = 320.0f; // 10 m/s² at 32 points per metre
    struct Case {
        Vec2 start, target;
        bool peaks; // the target is the top of the arc
    };
    const Case cases[] = {
        {{800, 200}, {400, 520}, true},  // above: met at the top of the arc
        {{800, 500}, {300, 120}, false}, // below: let go flat
        {{100, 300}, {700, 301}, true},
    };
    for (const Case& c : cases) {
        // For the first case the target is 320 points up with g = 320, so t = sqrt(2 * 320 / 320)
        // = 1.414 s, v.y = g * t = 452.5 and v.x = -400 / 1.414 = -282.8. The second lies 380
        // below: v.y = 0, t = sqrt(760 / 320) = 1.541 s and v.x = -324.4.
        const Vec2 v = GunBomb::launchVelocity(c.start, c.target, g);
        const float t = GunBomb::flightTime(c.target.y - c.start.y, g);
        // The exact arc after t: start + v t + (0, −g t² / 2).
        const Vec2 at = c.start + v * t + Vec2(0.0f, -0.5f * g * t * t);
        EXPECT_NEAR(at.x, c.target.x, 1e-2f);
        EXPECT_NEAR(at.y, c.target.y, 1e-2f);
        if (c.peaks) {
            EXPECT_NEAR(v.y - g * t, 0.0f, 1e-3f) << "vertical speed 0 at the target";
        } else {
            EXPECT_EQ(v.y, 0.0f);
        }
    }
}

TEST(BombArcTest, ATargetLevelWithTheStartTakesOneSubStepNotADivisionByZero) {
    // With no height difference the arc would take no time, and the sideways distance would be
    // divided by 0. The time is therefore held at one step of 1/60 s.
    EXPECT_FLOAT_EQ(GunBomb::flightTime(0.0f, 320.0f), 1.0f / 60.0f);
    // Zero gravity would give 0 / 0 in the same formula and gets the same shortest time.
    EXPECT_FLOAT_EQ(GunBomb::flightTime(0.0f, 0.0f), 1.0f / 60.0f);
    const Vec2 v = GunBomb::launchVelocity({500, 400}, {200, 400}, 320.0f);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    // 300 points to the left within 1/60 s make -18000 points per second, large but finite.
    EXPECT_FLOAT_EQ(v.x, -300.0f * 60.0f);
    EXPECT_EQ(v.y, 0.0f);
    // The same start and target: no speed at all, still finite.
    const Vec2 still = GunBomb::launchVelocity({500, 400}, {500, 400}, 320.0f);
    EXPECT_EQ(still.x, 0.0f);
    EXPECT_EQ(still.y, 0.0f);
}

class HeavyShotTest : public EnemyPlayTest {
protected:
    // The base fixture has to be set up before start() can begin the play the shots fly in.
    void SetUp() override {
        EnemyPlayTest::SetUp();
        start();
    }
    float sea(float x) const { return layer->getSeaLayer()->getSeaHeightWithX(x); }
};

TEST_F(HeavyShotTest, ALevelBombNeverHandsTheSeaAPositionThatIsNotFinite) {
    // Left of the start, right of it and exactly on it. The three are level with the start, which
    // is the case the shortest flight time exists for.
    for (const Vec2 target : {Vec2(200, 600), Vec2(900, 600), Vec2(500, 600)}) {
        Gun* bomb = addShot(GunType::Bomb, Vec2(500, 600), target, true);
        // Ends when the bomb leaves its parent. If it is still flying after 600 frames, the check
        // after the loop fails instead of the test hanging.
        for (int i = 0; i < 600 && bomb->getParent(); ++i) {
            frame();
            EXPECT_TRUE(std::isfinite(bomb->getPositionX()) && std::isfinite(bomb->getPositionY()));
        }
        EXPECT_EQ(bomb->getParent(), nullptr) << "ended at the sea or past the limits";
    }
}

TEST_F(HeavyShotTest, AMissingBombFallsOnIntoABigWaterExplosion) {
    const float x = 0.5f * width();
    auto* bomb = static_cast<GunBomb*>(
        addShot(GunType::Bomb, Vec2(x + 200, sea(x) + 300), Vec2(x, sea(x) + 100), true));
    EXPECT_EQ(bomb->velocity.y, 0.0f) << "aimed lower: let go horizontally";
    // Read before the fall, as the test expects exactly one more miss and not a fixed total.
    const int before = state->enemyShotMisses;
    // The argument is a time in seconds here, not a number of frames, and leaves room for the
    // whole fall.
    frames(5.0f);
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_LT(bomb->getPositionY(), sea(x) + 100) << "it fell past its aim point to the sea";
    EXPECT_EQ(state->enemyShotMisses, before + 1);
}

TEST_F(HeavyShotTest, TheBigRocketNeverSlowsDown) {
    const float ptm = getPTMRatio();
    auto* rocket = static_cast<GunBigRocket*>(addShot(
        GunType::BigRocket, Vec2(0.5f * width(), 0.6f * height()), Vec2(0.5f * width(), height()), true));
    EXPECT_FLOAT_EQ(rocket->velocity.length(), 1.0f) << "1 point/s at the start";
    const int steps = 30;
    float last = 1.0f;
    for (int i = 0; i < steps; ++i) {
        frame();
        EXPECT_GT(rocket->velocity.length(), last);
        last = rocket->velocity.length();
    }
    // Each frame adds 25 * ptm * kFrame to the speed, so after 30 frames it is the initial 1 plus
    // thirty such steps.
    EXPECT_NEAR(last, 1.0f + 25.0f * ptm * steps * kFrame, 1e-2f);
}

TEST_F(HeavyShotTest, ABigRocketLaunchedUnderWaterSmokesOnlyOnceItHasSurfaced) {
    const float x = 0.4f * width();
    auto* rocket = static_cast<GunBigRocket*>(
        addShot(GunType::BigRocket, Vec2(x, sea(x) - 60), Vec2(x, height()), true));
    // The launch point lies 60 points below the surface. The rocket records this at the start, and
    // the flag tells this case from a rocket fired in the air.
    ASSERT_TRUE(rocket->startedUnderwater);
    ASSERT_NE(rocket->getSmokeTrail(), nullptr);
    EXPECT_FALSE(rocket->getSmokeTrail()->isActive());
    // Also ends if the rocket is removed first, in which case the assertion after the loop reports
    // it.
    while (rocket->getParent() && !rocket->hasSurfaced) {
        frame();
        // The smoke starts in the same frame that sets hasSurfaced, so that frame must not be held
        // to the rule of no smoke.
        if (!rocket->hasSurfaced) {
            EXPECT_FALSE(rocket->getSmokeTrail()->isActive());
        }
    }
    ASSERT_TRUE(rocket->hasSurfaced);
    EXPECT_GT(rocket->getPositionY(), sea(rocket->getPositionX()));
    EXPECT_TRUE(rocket->getSmokeTrail()->isActive());
}

TEST_F(HeavyShotTest, ABigRocketLaunchedInTheAirEndsWhenItDivesUnder) {
    const float x = 0.5f * width();
    auto* rocket =
        static_cast<GunBigRocket*>(addShot(GunType::BigRocket, Vec2(x, sea(x) + 40), Vec2(x + 10, 0), true));
    // Fired 40 points above the surface and aimed at y = 0, the rocket smokes from the start, and
    // going under the water ends it.
    ASSERT_FALSE(rocket->startedUnderwater);
    EXPECT_TRUE(rocket->getSmokeTrail()->isActive());
    frames(2.0f);
    EXPECT_EQ(rocket->getParent(), nullptr);
    // The surface height is read after the flight, so the last position may lie up to one point
    // above it.
    EXPECT_LE(rocket->getPositionY(), sea(rocket->getPositionX()) + 1.0f);
}

TEST_F(HeavyShotTest, TheTorpedoSinksToTheSubmarinesDepthAndRunsOnFaster) {
    const float depth = EnemySubmarine::getSubmarinePosY();
    // The depth depends on the size of the submarine's hull frame. Without that frame the checks
    // below would have no meaning, so the test stops here.
    ASSERT_GT(depth, 0.0f) << "the hull frame is on the entity sheet";
    const float ptm = getPTMRatio();
    auto* torpedo = static_cast<GunAcuaticRocket*>(
        addShot(GunType::AcuaticRocket, Vec2(0.2f * width(), sea(0.2f * width())), Vec2(width(), 0), false));
    EXPECT_EQ(torpedo->damage, 10.0f);
    EXPECT_FLOAT_EQ(torpedo->verticalSpeed, -2.0f * ptm);
    // Keeps the vertical speed of the last frame before levelling, which is needed to check the
    // speed the torpedo then runs on with.
    float sink = torpedo->verticalSpeed;
    while (!torpedo->atDepth) {
        frame();
        if (!torpedo->atDepth) {
            EXPECT_LT(torpedo->verticalSpeed, sink) << "sinking ever faster";
            sink = torpedo->verticalSpeed;
            // While it dives it only sinks; the run forward begins at the depth.
            EXPECT_EQ(torpedo->getPositionX(), 0.2f * width());
        }
    }
    // Compared exactly: the torpedo is set onto the depth and does not stop a little past it.
    EXPECT_EQ(torpedo->getPositionY(), depth);
    EXPECT_EQ(torpedo->verticalSpeed, 0.0f);
    const float levelled = torpedo->forwardSpeed;
    // The levelling frame still adds one step of downward acceleration, then the speed changes
    // direction. If sink is -200 and a step is 10, the forward speed becomes 210.
    EXPECT_NEAR(levelled, -(sink - 20.0f * ptm * kFrame), 1e-2f) << "the dive speed turned forward";
    frame();
    // The same acceleration of 20 m/s² now acts forward, while the height stays put.
    EXPECT_NEAR(torpedo->forwardSpeed, levelled + 20.0f * ptm * kFrame, 1e-2f);
    EXPECT_EQ(torpedo->getPositionY(), depth);
}

TEST_F(HeavyShotTest, OnlyTheTorpedoHurtsTheSubmarineAndTheTorpedoHurtsNoOtherEnemy) {
    auto* submarine = spawn<Enemy>(GameEntityType::EnemySubmarine);
    auto* mine = spawn<Enemy>(GameEntityType::EnemyMine);
    ASSERT_NE(submarine, nullptr);
    ASSERT_NE(mine, nullptr);
    EXPECT_FALSE(submarine->canBeShotWithGunType(GunType::Pistol));
    EXPECT_FALSE(submarine->canBeShotWithGunType(GunType::Bomb));
    EXPECT_TRUE(submarine->canBeShotWithGunType(GunType::AcuaticRocket));
    // The rule works both ways: the torpedo reaches the submarine but can't hurt a mine on the
    // surface.
    EXPECT_FALSE(mine->canBeShotWithGunType(GunType::AcuaticRocket));
}

} // namespace

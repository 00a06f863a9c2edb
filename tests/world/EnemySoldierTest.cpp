// The parachutist and the jetpack soldier: the aiming table, the fire cap of ceil(5 d) enemy
// pistol shots, the glide, the homing and climbing away, holding fire in bullet time.
#include <gtest/gtest.h>

#include <cmath>

#include "play/Box2DHelpers.h"
#include "world/EnemyTestSupport.h"
#include "world/enemies/EnemyJetpack.h"
#include "world/enemies/EnemyParachutist.h"
#include "world/enemies/EnemySoldier.h"

namespace {

using engine::Vec2;

// Checks the aiming shared by the parachutist and the jetpack soldier, then both soldiers on the
// play scene. The angle to the target picks the body frame, and the frame with the body variant
// gives the muzzle offset and burst angle. The scene tests set the difficulty before spawning,
// because it decides the arming of parachutists, the speeds and the cap on enemy pistol shots. To
// test that cap and bullet time they push fireTimer far past due, so that only the rule under test
// can hold a shot back.
TEST(SoldierAimTest, TheSizeOfTheAngleChoosesTheFrameAndATargetOnTheRightMirrorsIt) {
    struct Case {
        float angle;
        int variant;
        int frame;
        float burst;
        bool mirrored;
        Vec2 muzzle;
    };
    // Up to 15 degrees off gives frame 4 and beyond 75 gives frame 1, with 3 and 2 in between.
    // Mirroring negates the muzzle's x and turns the burst angle to 180 minus itself: frame 3 has
    // 120 on the left and 60 on the right.
    const Case cases[] = {
        {0.0f, 0, 4, 90.0f, false, {-0.13f, -0.47f}},  // straight below
        {-10.0f, 3, 4, 90.0f, false, {0.05f, -0.47f}}, // frame 4 is never mirrored
        {15.0f, 1, 4, 90.0f, false, {-0.1f, -0.39f}},
        {15.5f, 2, 3, 120.0f, false, {-0.18f, -0.44f}},
        {-30.0f, 4, 3, 60.0f, true, {0.02f, -0.33f}}, // on the right: mirrored, fx negated
        {45.0f, 0, 3, 120.0f, false, {-0.335f, -0.406f}},
        {75.0f, 0, 2, 150.0f, false, {-0.38f, -0.365f}}, // exactly 75 degrees off: frame 2
        {-75.1f, 1, 1, 0.0f, true, {0.48f, -0.15f}},
        {170.0f, 2, 1, 180.0f, false, {-0.4f, -0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const SoldierAim aim = soldier::aimFor(c.angle, c.variant);
        EXPECT_EQ(aim.frame, c.frame);
        EXPECT_FLOAT_EQ(aim.burstAngle, c.burst);
        EXPECT_EQ(aim.mirrored, c.mirrored);
        EXPECT_FLOAT_EQ(aim.muzzle.x, c.muzzle.x);
        EXPECT_FLOAT_EQ(aim.muzzle.y, c.muzzle.y);
    }
}

TEST(SoldierAimTest, AnglesAreMeasuredFromStraightDownPositiveToTheLeft) {
    EXPECT_NEAR(soldier::aimAngle({100, 100}, {100, 0}), 0.0f, 1e-4f);
    EXPECT_NEAR(soldier::aimAngle({100, 100}, {0, 0}), 45.0f, 1e-4f);
    EXPECT_NEAR(soldier::aimAngle({100, 100}, {200, 0}), -45.0f, 1e-4f);
    EXPECT_NEAR(soldier::aimAngle({100, 100}, {0, 100}), 90.0f, 1e-4f);
    // Straight up is half a turn either way, so the sign may come out as plus or minus and only
    // the size is compared.
    EXPECT_NEAR(std::fabs(soldier::aimAngle({100, 100}, {100, 200})), 180.0f, 1e-4f);
}

TEST(SoldierAimTest, BodiesScreamsAndTheFireCap) {
    EXPECT_EQ(soldier::bodyNameStart(0), "enemyParachutist01Body");
    // Variants count from 0 but their names from 01, so variant 4 reads 05; the body frame keeps
    // its own number.
    EXPECT_EQ(soldier::bodyFrameName(4, 3), "enemyParachutist05Body03.png");
    EXPECT_STREQ(soldier::screamFile(2), "scream03.ogg");
    // The cap rounds up: 5 × 0.61 = 3.05 allows four shots, and only difficulty 0 allows none.
    const struct {
        float d;
        int cap;
    } caps[] = {{0.0f, 0}, {0.1f, 1}, {0.5f, 3}, {0.61f, 4}, {1.0f, 5}};
    for (const auto& c : caps)
        EXPECT_EQ(soldier::maxPistolShots(c.d), c.cap) << c.d;
}

class EnemySoldierTest : public EnemyPlayTest {
protected:
    void SetUp() override {
        EnemyPlayTest::SetUp();
        start();
    }
    float rest() const { return SeaLayer::getDefaultHeight(); }
};

TEST_F(EnemySoldierTest, NoMoreThanCeilFiveDEnemyPistolShotsFlyAtOnce) {
    for (float d : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(d);
        setDifficulty(d);
        // Shots left from the previous difficulty would count towards this one's peak.
        layer->removeAllGuns();
        std::vector<EnemyJetpack*> soldiers;
        // Seven soldiers, all due to fire, outnumber the highest cap of five, so the cap and not
        // the number of soldiers sets the peak.
        for (int i = 0; i < 7; ++i) {
            auto* jetpack = spawn<EnemyJetpack>(GameEntityType::EnemyJetpack);
            jetpack->fireTimer = 100.0f;
            soldiers.push_back(jetpack);
        }
        int most = 0;
        for (int i = 0; i < 240; ++i) {
            frame();
            most = std::max(most, shotsOnLayer(GunType::Pistol));
            for (GameEntity* shot : layer->getGuns())
                EXPECT_EQ(shot->getLocalZOrder(), 37 + 1); // drawn among the shots by its gun type
        }
        // Equality tests both sides: the cap is never passed in the 240 frames, and it is reached
        // at least once.
        EXPECT_EQ(most, soldier::maxPistolShots(d));
        for (auto* s : soldiers)
            s->destroy();
    }
}

TEST_F(EnemySoldierTest, DuringBulletTimeNeitherSoldierFires) {
    setDifficulty(1.0f);
    auto* jetpack = spawn<EnemyJetpack>(GameEntityType::EnemyJetpack);
    auto* parachutist = spawn<EnemyParachutist>(GameEntityType::EnemyParachutist);
    // An unarmed parachutist would hold fire anyway and the test would prove nothing about bullet
    // time.
    ASSERT_TRUE(parachutist->isArmed) << "d = 1 arms every parachutist";
    jetpack->fireTimer = parachutist->fireTimer = 100.0f;
    layer->enableBulletTime(true);
    ASSERT_TRUE(layer->isBulletTimeEnabled());
    frames(2.0f);
    EXPECT_EQ(shotsOnLayer(GunType::Pistol), 0);
}

TEST_F(EnemySoldierTest, AtDifficultyZeroNoParachutistIsArmed) {
    setDifficulty(0.0f);
    // Variant and starting timer differ from spawn to spawn, so the ranges are tried on twenty of
    // them: variants 0 to 4, and a timer of at most 2.5 s.
    for (int i = 0; i < 20; ++i) {
        auto* p = spawn<EnemyParachutist>(GameEntityType::EnemyParachutist);
        EXPECT_FALSE(p->isArmed);
        EXPECT_GE(p->bodyVariant, 0);
        EXPECT_LT(p->bodyVariant, 5);
        EXPECT_GE(p->fireTimer, 0.0f);
        EXPECT_LE(p->fireTimer, 0.5f * 5.0f + 1e-4f);
        p->destroy();
    }
}

TEST_F(EnemySoldierTest, TheParachutistGlidesOnOneLineToItsLandingPointAndIsDodgedThere) {
    setDifficulty(0.5f);
    auto* p = spawn<EnemyParachutist>(GameEntityType::EnemyParachutist);
    const Vec2 start = p->getPosition();
    EXPECT_GE(start.x, 1.2f * width());
    EXPECT_LT(start.x, 1.4f * width());
    EXPECT_FLOAT_EQ(p->landingPoint.x, -0.2f * width());
    frames(1.0f);
    const Vec2 moved = p->getPosition() - start;
    // At difficulty 0.5 the glide runs at 5 + 10 × 0.5 = 10 m/s, so one second covers ten metres
    // in points.
    EXPECT_NEAR(moved.length(), (5.0f + 10.0f * 0.5f) * getPTMRatio(), 1.0f);
    // The travelled step divided by its own length must give the stored unit direction, which
    // shows the path did not bend.
    EXPECT_NEAR(moved.x / moved.length(), p->direction.x, 1e-3f);
    while (p->getParent() && time < 60.0f)
        frame();
    EXPECT_EQ(state->getNumDodges(GameEntityType::EnemyParachutist), 1);
}

TEST_F(EnemySoldierTest, TheJetpackSoldierStaysOverTheSeaThenClimbsAwayAfterItsStayingTime) {
    setDifficulty(0.0f);
    auto* jetpack = spawn<EnemyJetpack>(GameEntityType::EnemyJetpack);
    EXPECT_FLOAT_EQ(jetpack->getPositionY(), 1.2f * height());
    // The top speed at difficulty 0 is 3 m/s, and the soldier starts at 0.5 to 0.9 of it, between
    // 1.5 and 2.7 m/s.
    const float top = 3.0f * getPTMRatio();
    const float first = jetpack->velocity.length();
    EXPECT_GE(first, 0.5f * top - 1e-3f);
    EXPECT_LE(first, 0.9f * top + 1e-3f);
    float lowest = jetpack->getPositionY();
    // Stops just before the climb, so that lowest and the speed limit are judged on the homing
    // part alone.
    while (time < 9.9f) {
        frame();
        lowest = std::min(lowest, jetpack->getPositionY());
        EXPECT_LE(jetpack->velocity.length(), top + 1e-3f);
    }
    EXPECT_GE(lowest, rest());
    while (jetpack->getParent() && time < 60.0f)
        frame();
    EXPECT_EQ(state->getNumDodges(GameEntityType::EnemyJetpack), 1);
    // The dodge must come from leaving over the top, above the height it came in at, and not from
    // the side.
    EXPECT_GT(jetpack->getPositionY(), 1.2f * height());
}

TEST_F(EnemySoldierTest, ShotDownTheyBleedAndDropTheirCoins) {
    setDifficulty(0.5f);
    for (GameEntityType type : {GameEntityType::EnemyParachutist, GameEntityType::EnemyJetpack}) {
        auto* soldier = spawn<Enemy>(type);
        soldier->setPosition(Vec2(0.5f * width(), 0.6f * height()));
        const int coins = onLayer(GameEntityType::Coin);
        // The combo adds at most twice the soldier's own coins: with 2 coins and a combo of 5 the
        // drop is 2 + 4 = 6. It is worked out before the shot, from the combo as it stands before
        // this kill.
        const int drop = soldier->coins + std::min(2 * soldier->coins, state->getCombo());
        EXPECT_EQ(soldier->life, 32);
        EXPECT_TRUE(soldier->canBeBitten());
        // One sub-step carries the bullet 45 m/s × 1/60 s onto the soldier's narrow body.
        addShot(GunType::Pistol, soldier->getPosition() - Vec2(24, 0), soldier->getPosition(), false, 100.0f);
        frame();
        EXPECT_EQ(soldier->getParent(), nullptr);
        EXPECT_EQ(onLayer(GameEntityType::Coin) - coins, drop) << "its coins and the combo's";
        EXPECT_EQ(state->getNumKillsByEntity(type), 1);
    }
}

} // namespace

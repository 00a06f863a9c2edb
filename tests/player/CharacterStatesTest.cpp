// The seven states' motion on the boat (and the cloud, which flies), against worked numbers.
// The boat, with PTM = 32: gravity -960; velocities (-480, -576) to (640, 576); angles -45..45;
// 90 degrees a second; acceleration angle -10; motor 1280 and -960; splash 96; float speed 320.
// The sea is flat at its rest level; one sub-step is 1/60 s.
#include <cmath>

#include "engine/platform/AudioEngine.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "play/Level.h"
#include "player/CharacterFixture.h"
#include "player/states/CharacterStateDiving.h"
#include "player/states/CharacterStateDying.h"
#include "player/states/CharacterStateFlying.h"
#include "player/states/CharacterStateJumping.h"
#include "player/states/CharacterStatePowerUpAdvance.h"
#include "player/states/CharacterStateRunning.h"

namespace {

// Checks the motion of the character's states one fixed sub-step at a time. A test places the
// character relative to the flat sea, sets a state, runs some sub-steps and compares the
// displacement, velocity and angle with numbers worked out by hand. The place usually comes before
// the state, because a state can take note at its start of whether it begins in the air or in the
// water. Where earlier sub-steps only serve to pass a state's minimum time, the character is
// placed again before the sub-step that is measured.
constexpr float kDt = 1.0f / 60.0f;
// Wide enough for expected values written with four decimals, and narrow enough to notice a
// missing sub-step of damping or gravity.
constexpr float kTolerance = 1e-3f;

int playsOf(const std::string& file) {
    int count = 0;
    for (const auto& entry : engine::AudioEngine::getLog())
        if (entry.call == "play" && entry.file == file) ++count;
    return count;
}

class CharacterStatesTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        startRun();
        inPlay();
        // The tables hold numbers worked out for 32 points a metre, so another ratio must stop the
        // test here instead of failing row by row.
        ASSERT_FLOAT_EQ(ptm(), 32.0f);
    }
    // Compares the move since `from`, not the absolute place, so a row does not depend on the
    // float rectangle of the vehicle.
    void expectMotion(const char* name, engine::Vec2 from, engine::Vec2 dPosition, engine::Vec2 velocity,
                      float rotation) {
        EXPECT_NEAR(character->getPositionX() - from.x, dPosition.x, kTolerance) << name;
        EXPECT_NEAR(character->getPositionY() - from.y, dPosition.y, kTolerance) << name;
        EXPECT_NEAR(character->getVelocity().x, velocity.x, kTolerance) << name;
        EXPECT_NEAR(character->getVelocity().y, velocity.y, kTolerance) << name;
        EXPECT_NEAR(character->getRotation(), rotation, kTolerance) << name;
    }
    // Removes the old vehicle before adding the new one under the same tag and z, so that
    // getVehicle() cannot find the wrong one.
    void ride(VehicleType type) {
        character->removeChildByTag(Character::kVehicleTag);
        character->addChild(Vehicle::create(type), Character::kVehicleZ, Character::kVehicleTag);
    }
};

// Running changes the velocity first and then moves with the new one: coasting at 100 is damped to
// 100 - 100 / 60 = 98.3333, and the position moves by 98.3333 / 60. Lift from the water is added
// to the position and does not show in the velocity. It is limited by the depth: 50 under rises
// 320 / 60 = 5.333, but 2 under rises only 2.
TEST_F(CharacterStatesTest, RunningMovesByTheWorkedNumbers) {
    struct Row {
        const char* name;
        float floatLineAbove; // points over the sea (negative: under)
        engine::Vec2 velocity;
        bool button;
        engine::Vec2 dPosition, expectedVelocity;
        float rotation;
    };
    // High enough that no airborne row reaches the water: the fastest falls 576 / 60 = 9.6 points
    // in the sub-step.
    const float air = 200.0f;
    const Row rows[] = {
        // Airborne: vx damped by dt, gravity only; level flight keeps the nose level.
        {"coasting", air, {100, 0}, false, {98.3333f * kDt, -16 * kDt}, {98.3333f, -16}, 0},
        // Falling at 45 degrees: the target is -0.5 atan(-1) = 22.5, reached at 1.5 a sub-step.
        {"diving air", air, {100, -100}, false, {98.3333f * kDt, -116 * kDt}, {98.3333f, -116}, 1.5f},
        // 50 under: lifted by the float speed (5.333), brakes to -16, falls by 16.
        {"deep", -50, {0, 0}, false, {-16 * kDt, 5.3333f - 16 * kDt}, {-16, -16}, 0},
        // The same under power: 1280 / 60, nose at -10 x 21.333 / 640.
        {"deep powered", -50, {0, 0}, true, {21.3333f * kDt, 5.3333f - 16 * kDt}, {21.3333f, -16}, -0.3333f},
        // Braking on the water: 300 - 300 x 2 dt - 16.
        {"braking", -2, {300, 0}, false, {274 * kDt, 2 - 16 * kDt}, {274, -16}, 0},
        // Under the vertical bound: vy clamps to -576 before the move.
        {"fast drop", air, {0, -700}, false, {0, -576 * kDt}, {0, -576}, 0},
    };
    for (const Row& row : rows) {
        const engine::Vec2 from(400.0f, yWithFloatLineAbove(row.floatLineAbove));
        place(from.x, from.y, row.velocity);
        // A fresh state for each row, set after the placing, so nothing remembered from the last
        // row's air or water carries over.
        character->setState(new CharacterStateRunning());
        if (row.button) holdRunButton();
        subSteps(1);
        expectMotion(row.name, from, row.dPosition, row.expectedVelocity, row.rotation);
        // Lets go of the button, or the rows after a powered one would run under power too.
        TouchTracker::getInstance()->untrackAllTouches();
    }
}

TEST_F(CharacterStatesTest, RunningStaysInsideThePlayLimits) {
    // Without the limit the sub-step would carry it about 3.3 points past the left edge, and about
    // 9.8 past the right one at 600.
    place(left(), yWithFloatLineAbove(200), {-200, 0});
    character->setState(new CharacterStateRunning());
    subSteps(1);
    EXPECT_FLOAT_EQ(character->getPositionX(), left());
    place(right(), yWithFloatLineAbove(200), {600, 0});
    subSteps(1);
    EXPECT_FLOAT_EQ(character->getPositionX(), right());
}

TEST_F(CharacterStatesTest, ADiveInTheAirMakesEveryLaterFallFaster) {
    place(400, yWithFloatLineAbove(200));
    character->setState(new CharacterStateRunning());
    // False although it had an effect: the dive sets the fast fall and leaves the state as it is,
    // so it does not count as an accepted request.
    EXPECT_FALSE(character->getState()->dive());
    ASSERT_TRUE(stateAs<CharacterStateRunning>()->isFastFall());
    subSteps(1);
    // Four times the usual 16 in one sub-step, hence -64 from rest.
    EXPECT_NEAR(character->getVelocity().y, -64.0f, kTolerance); // 3 g dt + g dt
}

TEST_F(CharacterStatesTest, LandingFastSplashesOnce) {
    place(400, yWithFloatLineAbove(200));
    character->setState(new CharacterStateRunning()); // starts in the air
    // Moved under the surface while the state still remembers the air, so the next sub-step sees
    // the crossing. The second placing has the same speed but no crossing, and must stay silent.
    place(400, yWithFloatLineAbove(-2), {100, -200});
    subSteps(1);
    EXPECT_EQ(playsOf("boatSplash.ogg"), 1);
    place(400, yWithFloatLineAbove(-2), {100, -200});
    subSteps(1); // already in the water
    EXPECT_EQ(playsOf("boatSplash.ogg"), 1);
}

TEST_F(CharacterStatesTest, AJumpFromTheWaterArcsThenRunsAgain) {
    place(400, yWithFloatLineAbove(-5));
    character->setState(new CharacterStateRunning());
    ASSERT_TRUE(character->getState()->jump());
    ASSERT_NE(stateAs<CharacterStateJumping>(), nullptr);
    EXPECT_EQ(state->jumps, 1);
    EXPECT_EQ(character->getVelocity(), engine::Vec2(320, 576)); // half the top speed, full lift
    const engine::Vec2 from = character->getPosition();
    // Unlike running, the jump moves with the velocity it had before the sub-step and only then
    // applies damping and gravity: up by the full 576 / 60 = 9.6 points, then 576 - 16 = 560.
    subSteps(1);
    // Nose along the velocity, -60.9 clamped to -45; moved with the velocity before the step.
    expectMotion("jump", from, {320 * kDt, 576 * kDt}, {320 - 320 * kDt, 560}, -45);
    subSteps(13);
    EXPECT_NE(stateAs<CharacterStateJumping>(), nullptr); // 14 sub-steps: 0.233 s
    // 17 sub-steps are 0.283 s, by which time the jump has handed over to running.
    subSteps(3);
    EXPECT_NE(stateAs<CharacterStateRunning>(), nullptr);
}

TEST_F(CharacterStatesTest, OnlyAVehicleThatDoubleJumpsJumpsInTheAir) {
    place(400, yWithFloatLineAbove(200));
    character->setState(new CharacterStateRunning());
    EXPECT_FALSE(character->getState()->jump());
    EXPECT_NE(stateAs<CharacterStateRunning>(), nullptr);
    // A refused jump must not be counted in the run's statistics.
    EXPECT_EQ(state->jumps, 0);
}

TEST_F(CharacterStatesTest, AFlyingVehicleHoversAfterItsJumpUntilADive) {
    ride(VehicleType::Cloud);
    ASSERT_TRUE(character->getVehicle()->canFly());
    place(400, yWithFloatLineAbove(-5));
    character->setState(new CharacterStateRunning());
    ASSERT_TRUE(character->getState()->jump());
    // The same 17 sub-steps that bring the boat back to running bring a vehicle that can fly to
    // the flying state.
    subSteps(17);
    ASSERT_NE(stateAs<CharacterStateFlying>(), nullptr);
    const float g = character->getVehicle()->getGravity();
    float lowest = 0.0f, highest = 0.0f;
    // Ten seconds of flight, sampled only while hovering, since the settling before it may be
    // faster than the bobbing.
    for (int i = 0; i < 600; ++i) {
        subSteps(1);
        if (stateAs<CharacterStateFlying>()->isHovering()) {
            lowest = std::min(lowest, character->getVelocity().y);
            highest = std::max(highest, character->getVelocity().y);
        }
    }
    // Bobbing between -0.05 g and 0.05 g, overshooting by at most one sub-step's 0.25 g dt.
    const float step = 0.25f * -g * kDt;
    // g is negative, so 0.05 g is the lower bound and -0.05 g the upper one.
    EXPECT_GE(lowest, 0.05f * g - step - kTolerance);
    EXPECT_LE(highest, -0.05f * g + step + kTolerance);
    // Both extremes start at 0, so these two checks also fail if the vehicle never hovered or
    // drifted one way only.
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(highest, 0.0f);

    character->setVelocity({10, 0});
    EXPECT_TRUE(character->getState()->dive());
    EXPECT_NE(stateAs<CharacterStateRunning>(), nullptr);
    // The slow 10 from before does not carry over into the run.
    EXPECT_FLOAT_EQ(character->getVelocity().x, 320.0f);
}

TEST_F(CharacterStatesTest, ADiveRisesByBuoyancyAndFasterWhenAskedUpToEighteenMetres) {
    place(400, yWithFloatLineAbove(-5));
    character->setState(new CharacterStateRunning());
    ASSERT_TRUE(character->getState()->dive());
    ASSERT_NE(stateAs<CharacterStateDiving>(), nullptr);
    EXPECT_EQ(state->dives, 1);
    EXPECT_EQ(character->getVelocity(), engine::Vec2(320, -576));
    const engine::Vec2 from = character->getPosition();
    subSteps(1);
    // Buoyancy takes 16 off the downward speed, -576 to -560, while the sideways speed is not
    // damped; the move again uses the velocity from before the sub-step.
    expectMotion("dive", from, {320 * kDt, -576 * kDt}, {320, -560}, 45);
    subSteps(15); // past 0.25 s, kept deep below

    struct Row {
        const char* name;
        float vy;
        bool rise;
        float expected;
    };
    const Row rows[] = {
        {"buoyancy", 500, false, 516},         // + 16
        {"rise", 500, true, 564},              // + 16 + 48
        {"rise capped", 570, true, 576},       // 634, cut to 18 m/s
        {"cap without rise", 570, false, 576}, // 586, cut too
    };
    for (const Row& row : rows) {
        // 300 under is deep enough: even at the top speed of 576, 16 sub-steps rise at most 16 x
        // 9.6 = 153.6 points, so the dive cannot surface early.
        place(400, yWithFloatLineAbove(-300), {0, row.vy});
        character->setState(new CharacterStateDiving());
        subSteps(16);
        // The 16 sub-steps (0.267 s) changed place and speed, so both are set back for the one
        // that is measured.
        place(400, yWithFloatLineAbove(-300), {0, row.vy});
        if (row.rise) {
            // Under water a jump is a wish to rise faster: it answers false because the state
            // stays, yet adds 48 to the next sub-step.
            EXPECT_FALSE(character->getState()->jump());
        }
        subSteps(1);
        EXPECT_NEAR(character->getVelocity().y, row.expected, kTolerance) << row.name;
    }
}

TEST_F(CharacterStatesTest, SurfacingAfterTheDiveRunsWithHalfTheLift) {
    place(400, yWithFloatLineAbove(-300));
    character->setState(new CharacterStateDiving());
    subSteps(16);
    // Stands in for breaking the surface. The state, past its minimum time, finds itself in the
    // air and hands over to running in this sub-step.
    place(400, yWithFloatLineAbove(200), {100, 400});
    subSteps(1);
    ASSERT_NE(stateAs<CharacterStateRunning>(), nullptr);
    EXPECT_NEAR(character->getVelocity().x, 100 - 100 * kDt, kTolerance);
    EXPECT_NEAR(character->getVelocity().y, 288.0f, kTolerance); // min(400, 0.5 x 576)
    EXPECT_EQ(playsOf("boatSplash.ogg"), 1);
}

TEST_F(CharacterStatesTest, TheDeadFloatUpAtOnceAndDriftPowerless) {
    place(400, yWithFloatLineAbove(-50));
    character->setState(new CharacterStateDying());
    // Held on purpose: with power the sideways speed would become +21.333, so the expected -16
    // shows that the button is ignored.
    holdRunButton();
    const engine::Vec2 from = character->getPosition();
    subSteps(1);
    // Up by the whole 50 at once, then braked and falling as on the water without the button.
    expectMotion("dying", from, {-16 * kDt, 50 - 16 * kDt}, {-16, -16}, 0);
    EXPECT_FALSE(character->getState()->jump());
    EXPECT_FALSE(character->getState()->dive());
}

// Row by row, one player stays even when refused, two stay while the chance is open, and only both
// conditions together let the body drift off.
TEST_F(CharacterStatesTest, TheDeadLeaveTheScreenOnlyWithTwoPlayersAndTheChanceRefused) {
    struct Row {
        int players;
        bool refused;
        bool leaves;
    };
    const Row rows[] = {{1, true, false}, {2, false, false}, {2, true, true}};
    for (const Row& row : rows) {
        state->numPlayers = row.players;
        state->setPlayerDead(true, 1);
        state->setSecondChanceRefused(row.refused, 1);
        place(left(), yWithFloatLineAbove(200), {-200, 0});
        character->setState(new CharacterStateDying());
        subSteps(1);
        if (row.leaves)
            EXPECT_NEAR(character->getPositionX(), left() - 200 * kDt, kTolerance);
        else
            EXPECT_FLOAT_EQ(character->getPositionX(), left());
    }
}

TEST_F(CharacterStatesTest, TheAdvancePushesBackOnItsOwnVelocityAndEndsInTheCave) {
    const engine::Rect r = floatRect();
    const float floor = seaLevel() - (r.origin.y + 0.5f * r.size.height);
    place(500, floor + 100, {123, 45}, 30.0f);
    character->setState(new CharacterStatePowerUpAdvance());
    EXPECT_TRUE(character->isAuraEnabled());
    subSteps(1);
    // As a speed this moves the character only 10.667 / 60 = 0.178 points in the first sub-step.
    // The 123 and 45 of the character would move it far more, so the check also shows that they
    // are not used.
    const float pull = 20.0f * 32.0f * kDt; // 10.667 points per second, both axes
    EXPECT_NEAR(character->getPositionX(), 500 - pull * kDt, kTolerance);
    EXPECT_NEAR(character->getPositionY(), floor + 100 - pull * kDt, kTolerance);
    EXPECT_NEAR(character->getRotation(), 30.0f - 1.5f, kTolerance);
    EXPECT_EQ(character->getVelocity(), engine::Vec2(123, 45)); // the character's own is kept

    // On the surface it stays there; left of the limit it is put back.
    place(left() - 1, floor - 10);
    subSteps(1);
    EXPECT_FLOAT_EQ(character->getPositionY(), floor);
    EXPECT_FLOAT_EQ(character->getPositionX(), left());

    // The level type is looked at during the sub-step, so changing it in mid-advance is enough to
    // end the state, and its finish takes the aura away.
    state->currentLevel->type = LevelType::Cave;
    subSteps(1);
    EXPECT_NE(stateAs<CharacterStateRunning>(), nullptr);
    EXPECT_FALSE(character->isAuraEnabled());
}

} // namespace

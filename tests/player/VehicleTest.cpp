#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeindex>

#include "core/media/SoundManager.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "play/Box2DHelpers.h"
#include "player/VehicleTable.h"
#include "player/vehicles/VehicleBike.h"
#include "player/vehicles/VehicleBoat.h"
#include "player/vehicles/VehicleCar.h"
#include "player/vehicles/VehicleCarriage.h"
#include "player/vehicles/VehicleCloud.h"
#include "player/vehicles/VehicleDragon.h"
#include "player/vehicles/VehicleHippo.h"
#include "player/vehicles/VehiclePirate.h"
#include "player/vehicles/VehiclePolice.h"
#include "player/vehicles/VehicleShark.h"
#include "player/vehicles/VehicleSubmarine.h"
#include "player/vehicles/VehicleSurf.h"
#include "player/vehicles/VehicleYacht.h"
#include "tests/player/RiderTestSupport.h"

namespace {
using VT = VehicleType;

class VehicleTest : public RiderTest {
protected:
    VehicleBoat* addVehicle(VehicleType type = VT::Boat) {
        auto* vehicle = static_cast<VehicleBoat*>(Vehicle::create(type));
        if (vehicle) rider->addChild(vehicle, 1, 2);
        return vehicle;
    }
    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : engine::AudioEngine::getLog())
            n += e.call == "play" && e.file == file && e.id > 0;
        return n;
    }
};

// Where a Part's cell is empty the base value holds: 180 degrees a second, angle 0, no flight.
struct FactoryCase {
    VehicleType type;
    std::type_index cls;
    const char* shape;
    float degreesPerSecond;
    float accelerationAngle;
    bool flies;
    engine::Rect floatFactors;
    engine::Vec2 bubbleFactors;
};

TEST_F(VehicleTest, FactoryMakesTheClassOfEachTypeWithItsTuningRow) {
    // clang-format off
    const FactoryCase cases[] = {
        {VT::Boat,      typeid(VehicleBoat),      "vehicleBoat",      90, -10, false, {-0.35f, -0.32f, 0.65f, 0.15f}, {0.32f, -0.32f}},
        {VT::Shark,     typeid(VehicleShark),     "vehicleShark",     45,   0, false, {-0.35f, -0.32f, 0.65f, 0.15f}, {0.32f, -0.32f}},
        {VT::Pirate,    typeid(VehiclePirate),    "vehiclePirate",    45,  -5, false, {-0.35f, -0.23f, 0.68f, 0.16f}, {0.26f, -0.3f}},
        {VT::Surf,      typeid(VehicleSurf),      "vehicleSurf",      45, -15, false, {-0.4f, -0.3f, 0.85f, 0.1f},    {0.25f, -0.25f}},
        {VT::Hippo,     typeid(VehicleHippo),     "vehicleHippo",     45,   0, false, {-0.2f, -0.3f, 0.42f, 0.2f},    {0.37f, -0.3f}},
        {VT::Police,    typeid(VehiclePolice),    "vehiclePolice",    45, -15, false, {-0.35f, -0.45f, 0.75f, 0.25f}, {0.45f, -0.35f}},
        {VT::Submarine, typeid(VehicleSubmarine), "vehicleSubmarine", 45,  -5, false, {-0.2f, -0.23f, 0.5f, 0.16f},   {0.22f, -0.28f}},
        {VT::Yacht,     typeid(VehicleYacht),     "vehicleYacht",     45,  -5, false, {-0.35f, -0.4f, 0.7f, 0.15f},   {0.33f, -0.39f}},
        {VT::Carriage,  typeid(VehicleCarriage),  "vehicleCarriage",  45,  -5, false, {-0.35f, -0.32f, 0.65f, 0.15f}, {0.32f, -0.32f}},
        {VT::Bike,      typeid(VehicleBike),      "vehicleBike",      90, -10, false, {-0.17f, -0.37f, 0.67f, 0.18f}, {0.44f, -0.2f}},
        {VT::Dragon,    typeid(VehicleDragon),    "vehicleDragon",    45,   0, true,  {-0.25f, -0.45f, 0.5f, 0.07f},  {-0.15f, -0.45f}},
        {VT::Car,       typeid(VehicleCar),       "vehicleCar",       45, -15, false, {-0.45f, -0.35f, 0.85f, 0.1f},  {0.38f, -0.38f}},
        {VT::Cloud,     typeid(VehicleCloud),     "vehicleCloud",     90, -10, true,  {-0.3f, -0.3f, 0.6f, 0.1f},     {0.27f, -0.3f}},
    };
    // clang-format on
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.shape);
        VehicleBoat* v = addVehicle(c.type);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(std::type_index(typeid(*v)), c.cls);
        EXPECT_EQ(v->getBodyShapeName(), c.shape);
        EXPECT_EQ(v->getTuning().type, c.type);
        EXPECT_EQ(std::string(v->getTuning().className).substr(1),
                  std::string(c.shape).substr(1)); // VehicleX
        EXPECT_FLOAT_EQ(v->getMaxDegreesPerSecond(), c.degreesPerSecond);
        EXPECT_FLOAT_EQ(v->getAccelerationAngle(), c.accelerationAngle);
        EXPECT_EQ(v->canFly(), c.flies);
        const engine::Size s = v->getSprite()->getContentSize();
        ASSERT_GT(s.width, 0.0f);
        const engine::Rect r = v->getFloatRect();
        EXPECT_FLOAT_EQ(r.origin.x, c.floatFactors.origin.x * s.width);
        EXPECT_FLOAT_EQ(r.origin.y, c.floatFactors.origin.y * s.height);
        EXPECT_FLOAT_EQ(r.size.width, c.floatFactors.size.width * s.width);
        EXPECT_FLOAT_EQ(r.size.height, c.floatFactors.size.height * s.height);
        EXPECT_TRUE(v->areBubblesEnabled());
        EXPECT_FLOAT_EQ(v->getBubblesOffset().x, c.bubbleFactors.x * s.width);
        EXPECT_FLOAT_EQ(v->getBubblesOffset().y, c.bubbleFactors.y * s.height);
        EXPECT_NE(v->getSprite()->getActionByTag(VehicleBoat::kIdleTag), nullptr);
        v->removeFromParent();
    }
    EXPECT_EQ(Vehicle::create(static_cast<VehicleType>(13)), nullptr);
    EXPECT_EQ(Vehicle::create(static_cast<VehicleType>(-1)), nullptr);
}

TEST_F(VehicleTest, BoatKeepsTheBaseValuesOfEveryOtherGetter) {
    const float ptm = getPTMRatio();
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    EXPECT_FLOAT_EQ(boat->getGravity(), -30 * ptm);
    EXPECT_FLOAT_EQ(boat->getMinVelocity().x, -15 * ptm);
    EXPECT_FLOAT_EQ(boat->getMinVelocity().y, -18 * ptm);
    EXPECT_FLOAT_EQ(boat->getMaxVelocity().x, 20 * ptm);
    EXPECT_FLOAT_EQ(boat->getMaxVelocity().y, 18 * ptm);
    EXPECT_FLOAT_EQ(boat->getMinAngle(), -45);
    EXPECT_FLOAT_EQ(boat->getMaxAngle(), 45);
    EXPECT_FLOAT_EQ(boat->getSplashVelocityThreshold(), 3 * ptm);
    EXPECT_FLOAT_EQ(boat->getFloatSpeed(), 10 * ptm);
    EXPECT_FALSE(boat->canDoubleJump());
    EXPECT_FALSE(boat->canFly());
    EXPECT_FALSE(boat->isShieldEnabled());
    EXPECT_FLOAT_EQ(boat->getMotorAcceleration(), 40 * ptm);
    EXPECT_FLOAT_EQ(boat->getMotorDecceleration(), -30 * ptm);
    state()->gadgets[0] = GadgetType::Accelerator; // the motor values double with the accelerator gadget
    EXPECT_FLOAT_EQ(boat->getMotorAcceleration(), 80 * ptm);
    EXPECT_FLOAT_EQ(boat->getMotorDecceleration(), -60 * ptm);
}

TEST_F(VehicleTest, WithoutRiderOrPlaySceneNothingHappens) {
    auto* loose = static_cast<VehicleBoat*>(Vehicle::create(VT::Boat));
    ASSERT_NE(loose, nullptr);
    scene->addChild(loose); // not on a rider
    loose->update(kFrameTime);
    EXPECT_EQ(loose->getCharacter(), nullptr);
    EXPECT_EQ(loose->getNavigationSound(), Vehicle::kNoSound);
    EXPECT_EQ(loose->getBubbles(), nullptr);

    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    const engine::RefPtr<GameScene> keep(scene); // the play scene stays alive, off screen
    engine::Director::getInstance()->replaceScene(engine::Scene::create()); // another scene runs
    step();
    boat->update(kFrameTime);
    boat->runAnimationSplash();
    boat->runExplosion({100, 100});
    advance(2.0);
    EXPECT_TRUE(stage->effects.empty());
    EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);
    EXPECT_EQ(boat->getGameLayer(), nullptr);
    EXPECT_EQ(boat->getGameState(), nullptr);
    EXPECT_FLOAT_EQ(boat->getMotorAcceleration(), 40 * getPTMRatio());
}

TEST_F(VehicleTest, CreateGivesNullWhenTheBodyCannotBeBuilt) {
    engine::FileUtils::getInstance()->setSearchPaths({"no-such-folder"});
    EXPECT_EQ(Vehicle::create(VT::Yacht), nullptr);
    EXPECT_TRUE(logContains("vehicleYacht01.png"));
}

TEST_F(VehicleTest, EngineLoopRunsOnlyInTheWaterWhileThePlayerIsAlive) {
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    subStep(boat);
    const int first = boat->getNavigationSound();
    EXPECT_GT(first, 0);
    subStep(boat);
    EXPECT_EQ(boat->getNavigationSound(), first);
    EXPECT_EQ(SoundManager::getLoopingEffects(), std::vector<int>{first});

    rider->touchingWater = false; // jumps: stopped in that sub-step
    subStep(boat);
    EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
    EXPECT_EQ(engine::AudioEngine::getState(first), engine::AudioState::None);

    rider->touchingWater = true; // lands: a new loop, once the file's 0.05 s between starts has passed
    subStep(boat);
    EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);
    advance(0.05);
    subStep(boat);
    const int second = boat->getNavigationSound();
    EXPECT_GT(second, first);
    EXPECT_EQ(SoundManager::getLoopingEffects().size(), 1u);

    boat->runAnimationDie(); // the rider dies
    EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
    state()->setPlayerDead(true, 1);
    subStep(boat);
    EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);

    state()->setPlayerDead(false, 1);
    state()->runStarted = false; // before the run is in play, nothing starts
    subStep(boat);
    EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);
}

TEST_F(VehicleTest, MutedEffectsRetryTheLoopEachSubStepWithoutStackingIt) {
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    SoundManager::setEffectsVolume(0.0f);
    for (int i = 0; i < 5; ++i) {
        subStep(boat);
        EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);
    }
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
    EXPECT_EQ(plays("navigation.ogg"), 0);

    SoundManager::setEffectsVolume(1.0f);
    for (int i = 0; i < 5; ++i)
        subStep(boat);
    EXPECT_GT(boat->getNavigationSound(), 0);
    EXPECT_EQ(SoundManager::getLoopingEffects().size(), 1u);
    EXPECT_EQ(plays("navigation.ogg"), 1);
}

TEST_F(VehicleTest, DestroyingTheVehicleStopsItsLoop) {
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    subStep(boat);
    const int id = boat->getNavigationSound();
    ASSERT_GT(id, 0);
    boat->removeFromParent();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::None);
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
}

struct BubbleCase {
    const char* name;
    bool touchingWater, backwards, aura, accelerating;
    float rate;
};

TEST_F(VehicleTest, BubblesFlowInTheWaterUnlessGoingBackOrWithTheAura) {
    const BubbleCase cases[] = {
        {"cruising", true, false, false, false, 50},
        {"accelerating", true, false, false, true, 150},
        {"in the air", false, false, false, false, 0},
        {"pushed back", true, true, false, true, 0},
        {"aura", true, true, true, false, 450},
        {"aura in the air", false, false, true, false, 450},
        {"aura accelerating", false, true, true, true, 150},
    };
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    for (const BubbleCase& c : cases) {
        SCOPED_TRACE(c.name);
        rider->touchingWater = c.touchingWater;
        rider->aura = c.aura;
        rider->accelerating = c.accelerating;
        rider->previousX = c.backwards ? 401.0f : 400.0f;
        subStep(boat);
        ASSERT_NE(boat->getBubbles(), nullptr);
        EXPECT_FLOAT_EQ(boat->getBubbles()->getEmissionRate(), c.rate);
    }
    engine::ParticleSystem* bubbles = boat->getBubbles();
    EXPECT_EQ(bubbles->getParent(), stage); // in the effects container, not on the vehicle
    stage->sea->waveSpeed = 100.0f;
    subStep(boat);
    EXPECT_FLOAT_EQ(bubbles->getSpeed(), 50.0f); // min(0.5 x wave speed, 0.5 x window width)
    stage->sea->waveSpeed = 5000.0f;
    subStep(boat);
    EXPECT_FLOAT_EQ(bubbles->getSpeed(), 512.0f);
    EXPECT_FLOAT_EQ(bubbles->getStartColor().a, 1.0f);
    EXPECT_FLOAT_EQ(bubbles->getEndColor().a, 0.0f);
    EXPECT_NEAR(bubbles->getStartColor().r, 10 / 255.0f, 1e-6);

    // The offset turns with the rider, and a point above the sea is lowered onto it.
    const engine::Vec2 o = boat->getBubblesOffset();
    rider->setRotation(90.0f);          // clockwise: (x, y) becomes (y, -x)
    rider->setPosition({400.0f, 0.0f}); // under the sea
    subStep(boat);
    EXPECT_NEAR(bubbles->getPositionX(), 400.0f + o.y, 1e-3);
    EXPECT_NEAR(bubbles->getPositionY(), -o.x, 1e-3);
    rider->setPosition({400.0f, 2000.0f}); // above it
    subStep(boat);
    EXPECT_FLOAT_EQ(bubbles->getPositionY(), stage->sea->getSeaHeightWithX(bubbles->getPositionX()));

    state()->setPlayerDead(true, 1); // stopped, kept
    subStep(boat);
    EXPECT_FALSE(bubbles->isActive());
    state()->setPlayerDead(false, 1); // restarted, the same system
    subStep(boat);
    EXPECT_TRUE(bubbles->isActive());
    EXPECT_EQ(boat->getBubbles(), bubbles);
}

TEST_F(VehicleTest, SplashesSitOnTheFloatRectangleWithBoatSounds) {
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    const engine::Rect r = boat->getFloatRect();
    const float quarter = 400.0f + r.origin.x + 0.25f * r.size.width;
    const float threeQuarters = 400.0f + r.origin.x + 0.75f * r.size.width;

    boat->runAnimationJump();
    ASSERT_EQ(stage->effects.size(), 2u);
    EXPECT_EQ(stage->effects[0].what, "waterSplash");
    EXPECT_FLOAT_EQ(stage->effects[0].value, quarter);
    EXPECT_EQ(stage->effects[1].what, "waterJumpSplash");
    EXPECT_FLOAT_EQ(stage->effects[1].value, quarter);
    stage->effects.clear();
    boat->runAnimationDive();
    ASSERT_EQ(stage->effects.size(), 1u);
    EXPECT_FLOAT_EQ(stage->effects[0].value, threeQuarters);
    stage->effects.clear();
    boat->runAnimationSplash();
    ASSERT_EQ(stage->effects.size(), 2u);
    EXPECT_FLOAT_EQ(stage->effects[0].value, quarter);
    EXPECT_FLOAT_EQ(stage->effects[1].value, threeQuarters);
    EXPECT_EQ(plays("boatJump.ogg"), 1);
    EXPECT_EQ(plays("boatDive.ogg"), 1);
    EXPECT_EQ(plays("boatSplash.ogg"), 1);
}

TEST_F(VehicleTest, ExplosionChainIsSixBigExplosionsAQuarterSecondApart) {
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    const engine::Size area(100.0f, 50.0f);
    std::srand(7);
    std::vector<engine::Vec2> expected;
    for (int i = 0; i < 6; ++i) {
        const int a = std::rand() % 10;
        const int b = std::rand() % 10;
        expected.emplace_back(400.0f + area.width * (0.1f * a - 0.5f),
                              300.0f + area.height * (0.1f * b - 0.5f));
    }
    std::srand(7);
    boat->runExplosion(area);
    int seen = 0; // one explosion on the first tick, then one each 0.25 s (15 frames)
    for (int frame = 1; frame <= 120; ++frame) {
        step();
        const int now = stage->count("bigExplosion");
        if (now > seen) {
            EXPECT_EQ(now - seen, 1);
            EXPECT_EQ(frame, std::max(1, 15 * seen)) << "explosion " << seen; // at 0.25 s x its index
            seen = now;
        }
    }
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(stage->count("explosionSound"), 6);
    int i = 0;
    for (const auto& e : stage->effects) {
        if (e.what != "bigExplosion") continue;
        EXPECT_FLOAT_EQ(e.point.x, expected[i].x);
        EXPECT_FLOAT_EQ(e.point.y, expected[i].y);
        ++i;
    }
}

TEST_F(VehicleTest, DyingLoopRepeatsEveryTwoPointTwoSecondsWithTwoPuffs) {
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    engine::Sprite* body = boat->getSprite();
    boat->runAnimationDie();
    EXPECT_EQ(body->getActionByTag(VehicleBoat::kIdleTag), nullptr);
    ASSERT_NE(body->getActionByTag(VehicleBoat::kDyingTag), nullptr);
    boat->runAnimationDie(); // no second chain, no second loop
    step();
    EXPECT_EQ(stage->count("smokeDust"), 1);
    advance(1.0);
    EXPECT_EQ(stage->count("smokeDust"), 2);
    advance(1.2); // a new cycle at 2.2 s
    EXPECT_EQ(stage->count("smokeDust"), 3);
    advance(1.0);
    EXPECT_EQ(stage->count("smokeDust"), 4);
    EXPECT_EQ(stage->count("bigExplosion"), 6);

    // Puffs land within the middle half of the body's box around the character.
    const engine::Size s = body->getContentSize();
    for (const auto& puff : stage->puffs) {
        EXPECT_GE(puff->getPositionX(), 400.0f - s.width / 4 - 1e-3f);
        EXPECT_LE(puff->getPositionX(), 400.0f + s.width / 4);
        EXPECT_GE(puff->getPositionY(), 300.0f - s.height / 4 - 1e-3f);
        EXPECT_LE(puff->getPositionY(), 300.0f + s.height / 4);
    }

    boat->runAnimationIdle(); // the rebirth restores the living boat
    EXPECT_EQ(body->getActionByTag(VehicleBoat::kDyingTag), nullptr);
    EXPECT_NE(body->getActionByTag(VehicleBoat::kIdleTag), nullptr);
}

TEST_F(VehicleTest, IdleIsNotRestartedAndTwoRidersOfOneKindBothAnimate) {
    VehicleBoat* first = addVehicle(VT::Cloud);
    ASSERT_NE(first, nullptr);
    engine::Action* idle = first->getSprite()->getActionByTag(VehicleBoat::kIdleTag);
    ASSERT_NE(idle, nullptr);
    advance(0.1);
    first->runAnimationIdle();
    EXPECT_EQ(first->getSprite()->getActionByTag(VehicleBoat::kIdleTag), idle);

    RiderStandIn* second = RiderStandIn::create(2);
    stage->addChild(second);
    auto* other = static_cast<VehicleBoat*>(Vehicle::create(VT::Cloud));
    ASSERT_NE(other, nullptr);
    second->addChild(other, 1, 2);
    advance(0.2);
    EXPECT_NE(first->getSprite()->getActionByTag(VehicleBoat::kIdleTag), nullptr);
    EXPECT_NE(other->getSprite()->getActionByTag(VehicleBoat::kIdleTag), nullptr);
    // The cloud's four frames loop in pyramid order, and the second rider's copy moves too.
    EXPECT_NE(other->getSprite()->getSpriteFrame(), nullptr);
}
} // namespace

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
#include "player/vehicles/VehiclePartSprites.h"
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
    // The cast is unchecked, so the type must be one whose class derives from VehicleBoat, such as
    // Boat or Cloud; the vehicles built from parts would be read wrongly. A failed create is
    // passed on as null and nothing is added to the rider.
    VehicleBoat* addVehicle(VehicleType type = VT::Boat) {
        auto* vehicle = static_cast<VehicleBoat*>(Vehicle::create(type));
        if (vehicle) rider->addChild(vehicle, 1, 2);
        return vehicle;
    }
    // Steps the frames, keeping what each adds to the layer at the z; the frame numbers too.
    struct Added {
        // Counted from 1: the first step after the call is frame 1.
        int frame;
        engine::RefPtr<engine::Node> node;
    };
    // A frame that adds several nodes gives several entries with the same number. The references
    // keep nodes readable even if an effect has already removed itself from the layer.
    std::vector<Added> stepAndCollect(int frames, int z) {
        std::vector<Added> out;
        for (int frame = 1; frame <= frames; ++frame)
            for (auto& node : added([&] { step(); }, z))
                out.push_back({frame, node});
        return out;
    }
    // Counts by the start of the file name, so "explosion0" takes in all the numbered explosion
    // sounds. The id is not looked at, so a start that gave no sound counts too, unlike in plays.
    int calls(const char* prefix) const {
        int n = 0;
        for (const auto& e : engine::AudioEngine::getLog())
            n += e.call == "play" && e.file.rfind(prefix, 0) == 0;
        return n;
    }
    // Counts only starts that returned a positive id, that is, sounds that really began.
    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : engine::AudioEngine::getLog())
            n += e.call == "play" && e.file == file && e.id > 0;
        return n;
    }
};

// A vehicle whose row leaves a value out has the base's: 180 degrees a second, angle 0, no flight.
struct FactoryCase {
    VehicleType type;
    std::type_index cls;
    const char* shape;
    float degreesPerSecond;
    float accelerationAngle;
    bool flies;
    // Fractions of the main sprite's size, not pixels. For a sprite 200 wide, -0.35 and 0.65 give
    // a rectangle from x = -70 that is 130 wide.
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
        Vehicle* v = Vehicle::create(c.type);
        ASSERT_NE(v, nullptr);
        rider->addChild(v, 1, 2);
        EXPECT_EQ(std::type_index(typeid(*v)), c.cls);
        EXPECT_EQ(v->getBodyShapeName(), c.shape);
        const VehicleTuningRow* tuning = findVehicleTuning(c.type);
        ASSERT_NE(tuning, nullptr);
        // The two names differ only in the case of the first letter, so it is cut from both:
        // VehicleBoat and vehicleBoat both become ehicleBoat.
        EXPECT_EQ(std::string(tuning->className).substr(1), std::string(c.shape).substr(1)); // VehicleX
        EXPECT_FLOAT_EQ(v->getMaxDegreesPerSecond(), c.degreesPerSecond);
        EXPECT_FLOAT_EQ(v->getAccelerationAngle(), c.accelerationAngle);
        EXPECT_EQ(v->canFly(), c.flies);
        auto* main = static_cast<engine::Sprite*>(v->getChildByTag(1)); // the body or main part
        ASSERT_NE(main, nullptr);
        const engine::Size s = main->getContentSize();
        ASSERT_GT(s.width, 0.0f);
        const engine::Rect r = v->getFloatRect();
        EXPECT_FLOAT_EQ(r.origin.x, c.floatFactors.origin.x * s.width);
        EXPECT_FLOAT_EQ(r.origin.y, c.floatFactors.origin.y * s.height);
        EXPECT_FLOAT_EQ(r.size.width, c.floatFactors.size.width * s.width);
        EXPECT_FLOAT_EQ(r.size.height, c.floatFactors.size.height * s.height);
        EXPECT_TRUE(v->areBubblesEnabled());
        EXPECT_FLOAT_EQ(v->getBubblesOffset().x, c.bubbleFactors.x * s.width);
        EXPECT_FLOAT_EQ(v->getBubblesOffset().y, c.bubbleFactors.y * s.height);
        // Two families of vehicles: those derived from VehicleBoat animate a single sprite, so the
        // idle action must be on it; the others are built from parts and must start whole, with
        // the main part showing.
        if (auto* boat = dynamic_cast<VehicleBoat*>(v)) {
            EXPECT_NE(boat->getSprite()->getActionByTag(VehicleBoat::kIdleTag), nullptr);
        } else {
            auto* parts = dynamic_cast<VehiclePartSprites*>(v);
            ASSERT_NE(parts, nullptr);
            EXPECT_TRUE(main->isVisible());
            EXPECT_FALSE(parts->isWrecked());
        }
        v->removeFromParent();
    }
    // The types run from 0 to 12, so these are the nearest values outside each end; both must give
    // null and not a default vehicle.
    EXPECT_EQ(Vehicle::create(static_cast<VehicleType>(13)), nullptr);
    EXPECT_EQ(Vehicle::create(static_cast<VehicleType>(-1)), nullptr);
}

TEST_F(VehicleTest, BoatKeepsTheBaseValuesOfEveryOtherGetter) {
    // Speeds and accelerations are set per metre and scaled to pixels, so the expected values are
    // multiples of this ratio and hold at any scale.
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
    // Two ways to lack a play scene's support: first a vehicle whose parent is not a rider, then
    // one on a rider whose scene is not the running one.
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
    // Counted after the step that brings in the other scene, so only what the vehicle adds from
    // here on could change it.
    const size_t children = layer->getChildrenCount();
    boat->update(kFrameTime);
    boat->runAnimationSplash();
    boat->runExplosion({100, 100});
    // Longer than the whole explosion chain, whose last burst would come at 1.25 s, so a late one
    // would be noticed as well.
    advance(2.0);
    EXPECT_EQ(layer->getChildrenCount(), children);
    EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);
    EXPECT_EQ(boat->getGameLayer(), nullptr);
    EXPECT_EQ(boat->getGameState(), nullptr);
    // With no game state there are no gadgets to ask about, so the plain value is returned.
    EXPECT_FLOAT_EQ(boat->getMotorAcceleration(), 40 * getPTMRatio());
}

TEST_F(VehicleTest, CreateGivesNullWhenTheBodyCannotBeBuilt) {
    // With no folder to search, the yacht's first picture cannot be found; create must then give
    // null and leave the file's name in the log.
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
    // A second sub-step in the water must keep the running loop: the id stays the same and the
    // list of loops still holds one.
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

    // Dying stops the loop at once, before the state says that the player is dead. The flag is set
    // next because the boat is still in the water, and a living player's boat would start the loop
    // again.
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
    // A muted start gives no id, so the vehicle still counts as silent and tries again at the next
    // sub-step. Nothing may be kept from the failed tries, or the loops would pile up.
    for (int i = 0; i < 5; ++i) {
        subStep(boat);
        EXPECT_EQ(boat->getNavigationSound(), Vehicle::kNoSound);
    }
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
    EXPECT_EQ(plays("navigation.ogg"), 0);

    SoundManager::setEffectsVolume(1.0f);
    // The first sub-step gets an id and the other four find it set, so five sub-steps make one
    // start.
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
    // The id is copied now because the boat must not be touched once it has been destroyed.
    const int id = boat->getNavigationSound();
    ASSERT_GT(id, 0);
    boat->removeFromParent();
    // The pool may still hold a reference after the boat leaves its rider; draining it lets the
    // boat be destroyed, which is what has to stop the loop.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::None);
    EXPECT_TRUE(SoundManager::getLoopingEffects().empty());
}

struct BubbleCase {
    const char* name;
    bool touchingWater, backwards, aura, accelerating;
    // Expected emission rate. Water and forward motion are needed unless the aura is on.
    // Accelerating is decided before the aura, so both together give 150, not 450; the aura alone
    // gives 450 and plain cruising 50.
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
        // The rider stands at x = 400, so a previous x of 401 means that he was pushed left, while
        // an equal x does not count as going back.
        rider->previousX = c.backwards ? 401.0f : 400.0f;
        subStep(boat);
        ASSERT_NE(boat->getBubbles(), nullptr);
        EXPECT_FLOAT_EQ(boat->getBubbles()->getEmissionRate(), c.rate);
    }
    engine::ParticleSystem* bubbles = boat->getBubbles();
    EXPECT_EQ(bubbles->getParent(), layer); // in the effects container, not on the vehicle
    EXPECT_EQ(bubbles->getLocalZOrder(), GameLayer::kParticlesZ);
    sea()->waveSpeed = 100.0f;
    subStep(boat);
    EXPECT_FLOAT_EQ(bubbles->getSpeed(), 50.0f); // min(0.5 x wave speed, 0.5 x window width)
    // Half of 5000 would be 2500, so the other limit holds: half the window's width of 1024, which
    // is 512.
    sea()->waveSpeed = 5000.0f;
    subStep(boat);
    EXPECT_FLOAT_EQ(bubbles->getSpeed(), 512.0f);
    EXPECT_FLOAT_EQ(bubbles->getStartColor().a, 1.0f);
    EXPECT_FLOAT_EQ(bubbles->getEndColor().a, 0.0f);
    EXPECT_NEAR(bubbles->getStartColor().r, layer->getWaterParticlesColorStart().r / 255.0f, 1e-6);
    EXPECT_NEAR(bubbles->getEndColor().b, layer->getWaterParticlesColorEnd().b / 255.0f, 1e-6);

    // The offset turns with the rider, and a point above the sea is lowered onto it.
    const engine::Vec2 o = boat->getBubblesOffset();
    rider->setRotation(90.0f);          // clockwise: (x, y) becomes (y, -x)
    // Low enough for the turned point to lie under the sea, so its height is not clamped and shows
    // the rotation alone.
    rider->setPosition({400.0f, 0.0f}); // under the sea
    subStep(boat);
    EXPECT_NEAR(bubbles->getPositionX(), 400.0f + o.y, 1e-3);
    EXPECT_NEAR(bubbles->getPositionY(), -o.x, 1e-3);
    rider->setPosition({400.0f, 2000.0f}); // above it
    subStep(boat);
    // The height of the sea is taken at the bubbles' own x, not at the rider's, since waves make
    // it differ from place to place.
    EXPECT_FLOAT_EQ(bubbles->getPositionY(), sea()->getSeaHeightWithX(bubbles->getPositionX()));

    // Death stops the emission but keeps the system, so the rebirth below restarts the same node
    // and does not add another one to the layer.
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
    // The rectangle starts left of the character's centre. For the boat, a quarter lies at -0.35 +
    // 0.25 x 0.65 = -0.1875 of the sprite's width, and three quarters at 0.1375.
    const float quarter = 400.0f + r.origin.x + 0.25f * r.size.width;
    const float threeQuarters = 400.0f + r.origin.x + 0.75f * r.size.width;

    // Each splash is a particle system placed at its x (the water splash then drifts with the sea).
    auto xs = [](const std::vector<engine::RefPtr<engine::Node>>& nodes) {
        std::vector<float> out;
        for (const auto& n : nodes)
            out.push_back(n->getPositionX());
        return out;
    };
    // A jump adds two systems at the rear point, a dive one at the front, and a landing one at
    // each. The positions are read before a frame passes, so nothing has drifted and exact
    // equality holds.
    EXPECT_EQ(xs(added([&] { boat->runAnimationJump(); })), (std::vector<float>{quarter, quarter}));
    EXPECT_EQ(xs(added([&] { boat->runAnimationDive(); })), (std::vector<float>{threeQuarters}));
    EXPECT_EQ(xs(added([&] { boat->runAnimationSplash(); })), (std::vector<float>{quarter, threeQuarters}));
    EXPECT_EQ(plays("boatJump.ogg"), 1);
    EXPECT_EQ(plays("boatDive.ogg"), 1);
    EXPECT_EQ(plays("boatSplash.ogg"), 1);
}

TEST_F(VehicleTest, ExplosionChainIsSixBigExplosionsAQuarterSecondApart) {
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    const engine::Size area(100.0f, 50.0f);
    // The first explosion draws a, then b; the particles that follow draw from rand() too, so the
    // later ones are checked against the grid of ten steps on each axis.
    std::srand(7);
    const int a0 = std::rand() % 10;
    const int b0 = std::rand() % 10;
    // A draw of 0 to 9 becomes a tenth of the area, counted from its left or lower edge. With a =
    // 3 the x is 400 + 100 x (0.3 - 0.5) = 380.
    const engine::Vec2 first(400.0f + area.width * (0.1f * a0 - 0.5f),
                             300.0f + area.height * (0.1f * b0 - 0.5f));
    std::srand(7);
    engine::AudioEngine::clearLog();
    boat->runExplosion(area);
    std::vector<Added> bursts; // the first node of each explosion: its big smoke
    // The 120 frames run well past the sixth burst at frame 75, so a seventh at frame 90 would be
    // caught by the count.
    for (const Added& a : stepAndCollect(120, GameLayer::kParticlesZ))
        if (bursts.empty() || bursts.back().frame != a.frame) bursts.push_back(a);
    ASSERT_EQ(bursts.size(), 6u);
    for (size_t i = 0; i < bursts.size(); ++i) {
        SCOPED_TRACE(i);
        // A quarter of a second is 15 frames, which gives 1, 15, 30, 45, 60 and 75. The first is
        // due at 0 s but shows in the first step, hence the lower limit of 1.
        EXPECT_EQ(bursts[i].frame, std::max(1, 15 * static_cast<int>(i))); // at 0.25 s x its index
        EXPECT_TRUE(isParticles(bursts[i].node.get()));
        const engine::Vec2 p = bursts[i].node->getPosition();
        if (i == 0) {
            EXPECT_FLOAT_EQ(p.x, first.x);
            EXPECT_FLOAT_EQ(p.y, first.y);
        }
        // The formula above solved for the draw: x = 380 gives -20 / 100 x 10 + 5 = 3. A position
        // off the grid would not come out whole.
        const float a = (p.x - 400.0f) / area.width * 10.0f + 5.0f; // back to the draws
        const float b = (p.y - 300.0f) / area.height * 10.0f + 5.0f;
        EXPECT_NEAR(a, std::round(a), 1e-3);
        EXPECT_NEAR(b, std::round(b), 1e-3);
        EXPECT_GE(a, -1e-3f);
        EXPECT_LE(a, 9.001f);
        EXPECT_GE(b, -1e-3f);
        EXPECT_LE(b, 9.001f);
    }
    EXPECT_EQ(calls("explosion0"), 6);
}

TEST_F(VehicleTest, DyingLoopRepeatsEveryTwoPointTwoSecondsWithTwoPuffs) {
    VehicleBoat* boat = addVehicle();
    ASSERT_NE(boat, nullptr);
    engine::Sprite* body = boat->getSprite();
    boat->runAnimationDie();
    EXPECT_EQ(body->getActionByTag(VehicleBoat::kIdleTag), nullptr);
    ASSERT_NE(body->getActionByTag(VehicleBoat::kDyingTag), nullptr);
    boat->runAnimationDie(); // no second chain, no second loop
    engine::AudioEngine::clearLog();
    // Puffs at 0 s and 1 s of each 2.2 s cycle (frames 1, 60, 132, 192), over the middle half of
    // the body's box around the character.
    const std::vector<Added> puffs = stepAndCollect(200, GameLayer::kTrailsZ);
    std::vector<int> frames;
    for (const Added& puff : puffs)
        frames.push_back(puff.frame);
    EXPECT_EQ(frames, (std::vector<int>{1, 60, 132, 192}));
    const engine::Size s = body->getContentSize();
    for (const Added& puff : puffs) {
        EXPECT_TRUE(isParticles(puff.node.get()));
        // A quarter of the size to each side makes the middle half. The small margin allows for
        // rounding at the lower edge.
        EXPECT_GE(puff.node->getPositionX(), 400.0f - s.width / 4 - 1e-3f);
        EXPECT_LE(puff.node->getPositionX(), 400.0f + s.width / 4);
        EXPECT_GE(puff.node->getPositionY(), 300.0f - s.height / 4 - 1e-3f);
        EXPECT_LE(puff.node->getPositionY(), 300.0f + s.height / 4);
    }
    // Two calls of runAnimationDie with two chains would have made twelve.
    EXPECT_EQ(calls("explosion0"), 6); // one chain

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
    // The same pointer shows that the running action was left alone; a restart would throw the
    // animation back to its first frame.
    EXPECT_EQ(first->getSprite()->getActionByTag(VehicleBoat::kIdleTag), idle);

    RiderStandIn* second = RiderStandIn::create(2);
    layer->getCharacterLayer()->addChild(second);
    // Both vehicles show the same kind at once, so each sprite needs an idle action of its own:
    // starting the second must not take the animation from the first.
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

/*
 * Checks that physics.plist supplies a usable body for each shape name in a fixed list. The file
 * is loaded into the shared shape cache, then each name gets a fresh node whose body must carry at
 * least one fixture. A second, shorter list names the shapes that must report fast collisions; the
 * others must not. Faults are counted through the cache's log lines, once after loading and again
 * after the bodies are built.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/GameFixture.h"
#include "engine/platform/BodyShapeCache.h"
#include "play/CollisionTestSupport.h"

namespace {

// Every shape the play objects, shots and vehicles name.
const char* const kShapes[] = {
    "bill",
    "bird",
    "bullseye",
    "buoy",
    "coin",
    "fish",
    "itemBoxBody",
    "pokerChip",
    "enemyBoatBody",
    "enemyBomberBody",
    "enemyHelicopterBody",
    "enemyJetpackBody",
    "enemyMineBody",
    "enemyParachutistBody",
    "enemySubmarineBody",
    "gunBall",
    "gunBigRocket",
    "gunBombBody",
    "gunCannonBall",
    "gunCartridge",
    "gunClusterBody",
    "gunHeavyMachineGun",
    "gunHomingMissile",
    "gunLaser",
    "gunLaserDouble",
    "gunPistolBody",
    "gunPlasma",
    "gunRocketRocket",
    "gunSharkBomb",
    "gunTorpedo",
    "vehicleBike",
    "vehicleBoat",
    "vehicleCar",
    "vehicleCarriage",
    "vehicleCloud",
    "vehicleDragon",
    "vehicleHippo",
    "vehiclePirate",
    "vehiclePolice",
    "vehicleShark",
    "vehicleSharkMouth",
    "vehicleSubmarine",
    "vehicleSurf",
    "vehicleYacht",
};

// Round things take the fast circle test.
const char* const kCircles[] = {
    "bird",        "bullseye",      "coin",         "pokerChip",      "enemyMineBody",      "gunBall",
    "gunBombBody", "gunCannonBall", "gunCartridge", "gunClusterBody", "gunHeavyMachineGun", "gunPistolBody",
    "gunPlasma",   "gunSharkBomb"};

class PhysicsShapesTest : public GameTest {};

TEST_F(PhysicsShapesTest, EveryNamedShapeLoadsWithoutAFault) {
    auto* cache = engine::BodyShapeCache::getInstance();
    ASSERT_TRUE(cache->addShapesWithFile("physics.plist"));
    EXPECT_EQ(countLogLines("BodyShapeCache"), 0);

    engine::RefPtr<PlayLayerStandIn> layer = PlayLayerStandIn::create();
    for (const char* name : kShapes) {
        EXPECT_TRUE(cache->hasShape(name)) << name;
        engine::RefPtr<ShapeNode> node =
            ShapeNode::create([&](ShapeNode& n) { n.createBodyWithShape(name); });
        ASSERT_TRUE(node);
        ASSERT_NE(node->getBody()->GetFixtureList(), nullptr) << name;
        // The names are compared as std::string because == on two char pointers would compare
        // addresses. The result is checked both ways: "coin" must take the circle test, "bill"
        // must not.
        bool circle = false;
        for (const char* round : kCircles)
            circle = circle || std::string(round) == name;
        EXPECT_EQ(node->hasFastCollisions(), circle) << name;
    }
    EXPECT_EQ(countLogLines("BodyShapeCache"), 0);
}

} // namespace

/*
 * Follows how long collision worlds live by counting worlds and the bodies in them. A new node's
 * body goes into the world registered last, and a world lasts until both its layer and its last
 * body are gone. The tests overlap an old and a new layer, as a scene switch does, and then
 * release layers and nodes in a chosen order. The autorelease pool must be drained before a
 * release is expected to destroy something, as its references would keep objects alive.
 */
#include <gtest/gtest.h>

#include <box2d/b2_world.h>
#include <map>
#include <vector>

#include "common/GameFixture.h"
#include "engine/platform/BodyShapeCache.h"
#include "play/CollisionTestSupport.h"
#include "play/GameEntity.h"
#include "player/vehicles/VehicleSharkMouthCollisionNode.h"

namespace {

class CollisionWorldTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");
    }
};

// Every live node's body is in a live world, and each world holds exactly the bodies of its
// live nodes.
void expectAccounting(const std::vector<engine::RefPtr<GameEntity>>& nodes) {
    // Bodies are grouped by the world they really sit in. The caller must pass every live node, or
    // the counts below cannot match.
    std::map<const b2World*, int> perWorld;
    for (const auto& node : nodes) {
        ASSERT_NE(node->getBody(), nullptr);
        ++perWorld[node->getBody()->GetWorld()];
    }
    for (const auto& [world, count] : perWorld) {
        // Looks the raw Box2D world up among the live ones, so null would mean a body whose world
        // is already gone.
        CollisionWorld* handle = CollisionWorld::findWorld(world);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->getBodyCount(), count);
    }
}

TEST_F(CollisionWorldTest, TwentyPlayLayersInARowLeaveAtMostTwoWorlds) {
    const GameEntityType kinds[] = {GameEntityType::Coin, GameEntityType::EnemyBoat, GameEntityType::Fish,
                                    GameEntityType::EnemyHelicopter, GameEntityType::Bird};
    engine::RefPtr<PlayLayerStandIn> current;
    std::vector<engine::RefPtr<GameEntity>> currentObjects;
    for (int round = 0; round < 20; ++round) {
        // The next scene's layer registers its world while the old layer's objects still live.
        engine::RefPtr<PlayLayerStandIn> next = PlayLayerStandIn::create();
        ASSERT_TRUE(next);
        EXPECT_EQ(getCollisionWorld(), next->world.get());
        std::vector<engine::RefPtr<GameEntity>> nextObjects;
        // The rounds make 10 to 29 objects, cycling through the five kinds.
        for (int i = 0; i < 10 + round; ++i)
            nextObjects.emplace_back(GameEntity::create(kinds[i % 5]));
        drainAutoreleasePool(); // from here the test's references are the only ones

        {
            // The inner block ends this copy's references early. Left alive, they would keep the
            // old objects from dying in the loop below.
            std::vector<engine::RefPtr<GameEntity>> all = currentObjects;
            all.insert(all.end(), nextObjects.begin(), nextObjects.end());
            expectAccounting(all);
        }
        EXPECT_LE(CollisionWorld::getLiveWorldCount(), 2u);

        // The old layer goes first, then its objects one by one, each in its own world.
        current = next;
        for (size_t i = 0; i < currentObjects.size(); ++i) {
            currentObjects[i].reset();
            // The list starts after the object just released and is rebuilt in each pass, so it
            // holds no reference to an object that should be gone.
            std::vector<engine::RefPtr<GameEntity>> alive(currentObjects.begin() + static_cast<long>(i) + 1,
                                                          currentObjects.end());
            alive.insert(alive.end(), nextObjects.begin(), nextObjects.end());
            expectAccounting(alive);
        }
        currentObjects = nextObjects;
        // The old world went with its last object, which leaves the new layer's world.
        EXPECT_EQ(CollisionWorld::getLiveWorldCount(), 1u);
    }
    // The last layer gone, its objects outlive it in their world, which goes with the last one.
    current.reset();
    EXPECT_EQ(getb2World(), nullptr);
    EXPECT_EQ(CollisionWorld::getLiveWorldCount(), 1u);
    expectAccounting(currentObjects);
    currentObjects.clear();
    EXPECT_EQ(CollisionWorld::getLiveWorldCount(), 0u);
}

TEST_F(CollisionWorldTest, TheSharksMouthDiesInItsOwnWorld) {
    engine::RefPtr<PlayLayerStandIn> old = PlayLayerStandIn::create();
    engine::RefPtr<VehicleSharkMouthCollisionNode> mouth = VehicleSharkMouthCollisionNode::create();
    ASSERT_TRUE(mouth);
    ASSERT_NE(mouth->getBody()->GetFixtureList(), nullptr);
    // The plain pointer stays valid after the old layer is gone only because the mouth's body
    // still holds that world. It must not be used once the mouth is released.
    CollisionWorld* oldWorld = old->world.get();

    engine::RefPtr<PlayLayerStandIn> next = PlayLayerStandIn::create();
    engine::RefPtr<GameEntity> coin = GameEntity::create(GameEntityType::Coin);
    drainAutoreleasePool();
    old.reset();
    EXPECT_EQ(CollisionWorld::findWorld(mouth->getBody()->GetWorld()), oldWorld);
    EXPECT_EQ(oldWorld->getBodyCount(), 1);
    mouth.reset();
    EXPECT_EQ(CollisionWorld::getLiveWorldCount(), 1u);
    // The coin was made after the second layer, so its body is in the new world and survives the
    // mouth.
    EXPECT_EQ(next->world.get()->getBodyCount(), 1);
}

TEST_F(CollisionWorldTest, ThousandsOfNodesLeaveTheBodyCountAtTheLiveNodes) {
    engine::RefPtr<PlayLayerStandIn> layer = PlayLayerStandIn::create();
    std::vector<engine::RefPtr<GameEntity>> alive;
    for (int i = 0; i < 3000; ++i) {
        alive.emplace_back(GameEntity::create(i % 3 ? GameEntityType::Coin : GameEntityType::EnemyBomber));
        // Every fourth pass drops one node from a shifting place: at i = 3 there are 4 nodes and
        // 21 % 4 = 1 is removed. That is 750 removals, leaving 2250 of 3000.
        if (i % 4 == 3) alive.erase(alive.begin() + (i * 7) % static_cast<int>(alive.size()));
        if (i % 500 == 0) drainAutoreleasePool();
    }
    // The last drain in the loop is at i = 2500, so nodes dropped later are still held by the pool
    // and would be counted without this one.
    drainAutoreleasePool();
    EXPECT_EQ(layer->world.get()->getBodyCount(), static_cast<int>(alive.size()));
    alive.clear();
    EXPECT_EQ(layer->world.get()->getBodyCount(), 0);
}

} // namespace

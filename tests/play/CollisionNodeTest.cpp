#include <gtest/gtest.h>

#include <box2d/b2_world.h>
#include <cmath>
#include <random>
#include <vector>

#include "common/GameFixture.h"
#include "engine/Director.h"
#include "engine/scene/Scene.h"
#include "play/CollisionTestSupport.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

// Holds the layer whose world receives the bodies of the nodes a test makes. Draining the pool
// leaves `layer` as the only reference, so a test that resets it really ends the layer.
class CollisionNodeTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        layer = PlayLayerStandIn::create();
        drainAutoreleasePool();
    }
    void TearDown() override {
        // The layer goes before the base class tears down the engine around it.
        layer.reset();
        GameTest::TearDown();
    }
    engine::RefPtr<PlayLayerStandIn> layer;
};

// Apart from `enabled`, these values are Box2D's own defaults. A disabled body takes no part in
// the world's stepping or contacts, so collisions are found by asking the nodes.
TEST(CollisionUnits, DefaultBodyAndFixtureDefinitions) {
    const b2BodyDef body = makeDefaultBodyDef();
    EXPECT_EQ(body.type, b2_staticBody);
    EXPECT_EQ(body.position, b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(body.angle, 0.0f);
    EXPECT_TRUE(body.allowSleep);
    EXPECT_TRUE(body.awake);
    EXPECT_FALSE(body.fixedRotation);
    EXPECT_FALSE(body.bullet);
    EXPECT_FALSE(body.enabled);
    EXPECT_EQ(body.gravityScale, 1.0f);

    const b2FixtureDef fixture = makeFixtureDef(nullptr);
    EXPECT_FLOAT_EQ(fixture.friction, 0.2f);
    EXPECT_EQ(fixture.restitution, 0.0f);
    EXPECT_EQ(fixture.density, 0.0f);
    EXPECT_FALSE(fixture.isSensor);
    EXPECT_EQ(fixture.filter.categoryBits, 0x0001);
    EXPECT_EQ(fixture.filter.maskBits, 0xFFFF);
    EXPECT_EQ(fixture.filter.groupIndex, 0);
}

TEST(CollisionUnits, RatioFortyConvertsToMetres) {
    setPTMRatio(40.0f);
    EXPECT_FLOAT_EQ(getPTMRatioInv(), 0.025f);
    const b2Vec2 m = convertToBox2D({80.0f, -40.0f});
    EXPECT_FLOAT_EQ(m.x, 2.0f);
    EXPECT_FLOAT_EQ(m.y, -1.0f);
    // This is a plain TEST without GameTest's reset, so it must put the ratio back itself, or
    // later tests that count on 32 points a metre could fail.
    setPTMRatio(32.0f);
}

TEST_F(CollisionNodeTest, CirclesTouchingAtTheSumOfTheRadiiCollide) {
    // 0.5 m + 0.25 m = 0.75 m = 24 points at 32 points a metre: exact in floats.
    engine::RefPtr<ShapeNode> a = ShapeNode::circle(0.5f);
    engine::RefPtr<ShapeNode> b = ShapeNode::circle(0.25f);
    ASSERT_TRUE(a->hasFastCollisions());
    ASSERT_TRUE(b->hasFastCollisions());
    struct Case {
        engine::Vec2 position;
        bool collides;
    };
    // With `a` at the origin, touching at exactly 24 points counts as a hit and 24.01 does not.
    // (17, 17) is under 24 on each axis but about 24.04 away, so a test per axis would wrongly
    // accept it.
    for (const Case& c : {Case{{24.0f, 0.0f}, true}, Case{{0.0f, -24.0f}, true}, Case{{24.01f, 0.0f}, false},
                          Case{{17.0f, 17.0f}, false}, Case{{10.0f, 5.0f}, true}}) {
        b->setPosition(c.position);
        EXPECT_EQ(a->checkCollision(b.get()), c.collides) << c.position.x << ", " << c.position.y;
        EXPECT_EQ(b->checkCollision(a.get()), c.collides);
    }
}

TEST_F(CollisionNodeTest, RotationTurnsAnOffsetCircleClockwise) {
    // Centre (1, 0) m; 90 degrees clockwise puts it at (0, -1) m from the node.
    engine::RefPtr<ShapeNode> offset = ShapeNode::circle(0.25f, {1.0f, 0.0f});
    offset->setPosition(100.0f, 200.0f);
    offset->setRotation(90.0f);
    // The centre comes back in points: the node's position plus the turned offset, here (100, 200
    // - 32). The comparison has a tolerance because the sine and cosine of 90 degrees are not
    // exact in floats.
    const engine::Vec2 centre = offset->getCollisionCenterPosition();
    EXPECT_NEAR(centre.x, 100.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 200.0f - 32.0f, 1e-4f);

    // The radii add up to 0.35 m, or 11.2 points. The two wrong places lie about 45 and 64 points
    // from the true centre, so neither can pass by accident.
    engine::RefPtr<ShapeNode> probe = ShapeNode::circle(0.1f);
    probe->setPosition(100.0f, 200.0f - 32.0f);
    EXPECT_TRUE(offset->checkCollision(probe.get()));
    probe->setPosition(100.0f + 32.0f, 200.0f); // where the unturned centre would be
    EXPECT_FALSE(offset->checkCollision(probe.get()));
    probe->setPosition(100.0f, 200.0f + 32.0f); // the opposite turn
    EXPECT_FALSE(offset->checkCollision(probe.get()));
}

TEST_F(CollisionNodeTest, TwoFixtureBodyTakesTheFixturePathWithTheSameRotation) {
    // A circle at the origin and a box 3 m to the right: a circle test on the first fixture alone
    // would miss the box.
    engine::RefPtr<ShapeNode> twin = ShapeNode::create([](ShapeNode& n) {
        n.makeBody().addCircle(0.5f, {0.0f, 0.0f}).addBox(0.4f, 0.4f, {3.0f, 0.0f});
    });
    // A second fixture rules out the circle test, and the collision centre is then simply the
    // node's position.
    ASSERT_FALSE(twin->hasFastCollisions());
    EXPECT_EQ(twin->getCollisionCenterPosition(), twin->getPosition());

    engine::RefPtr<ShapeNode> probe = ShapeNode::circle(0.2f);
    // 96 points are 3 m, the middle of the box and well outside the circle at the origin. Both
    // directions are asked, as either node may be the one that tests.
    probe->setPosition(96.0f, 0.0f);
    EXPECT_TRUE(twin->checkCollision(probe.get()));
    EXPECT_TRUE(probe->checkCollision(twin.get()));

    twin->setRotation(90.0f); // the box now lies 3 m below
    EXPECT_FALSE(twin->checkCollision(probe.get()));
    probe->setPosition(0.0f, -96.0f);
    EXPECT_TRUE(twin->checkCollision(probe.get()));
    EXPECT_TRUE(probe->checkCollision(twin.get()));

    // The probe's own rotation counts too: a turned offset circle reaches the box.
    engine::RefPtr<ShapeNode> reach = ShapeNode::create([](ShapeNode& n) {
        n.makeBody().addCircle(0.2f, {2.0f, 0.0f}).addBox(0.1f, 0.1f, {0.0f, 0.0f});
    });
    // The node is at (0, -1) m and its circle 2 m out, so a clockwise quarter turn brings the
    // circle to (0, -3) m. Turned the other way it lands at (0, 1) m, 1 m from the twin's 0.5 m
    // circle with a radius of only 0.2 m, and misses.
    reach->setPosition(0.0f, -32.0f);
    reach->setRotation(90.0f); // its circle at (0, -3) m, on the turned box
    EXPECT_TRUE(twin->checkCollision(reach.get()));
    reach->setRotation(-90.0f);
    EXPECT_FALSE(twin->checkCollision(reach.get()));
}

TEST_F(CollisionNodeTest, ABodyWithoutFixturesOrWithoutBodyNeverCollides) {
    // `empty` has a body with no fixtures and `none` has no body at all. Both are valid nodes, so
    // creation must succeed for each.
    engine::RefPtr<ShapeNode> empty = ShapeNode::create([](ShapeNode& n) { n.makeBody(); });
    engine::RefPtr<ShapeNode> none = ShapeNode::create([](ShapeNode&) {});
    engine::RefPtr<ShapeNode> circle = ShapeNode::circle(1.0f);
    engine::RefPtr<ShapeNode> box = ShapeNode::create([](ShapeNode& n) {
        n.makeBody().addBox(1.0f, 1.0f, {0.0f, 0.0f});
    });
    ASSERT_NE(empty->getBody(), nullptr);
    EXPECT_EQ(none->getBody(), nullptr);
    // The list includes the two nodes themselves, so a node is also tested against itself and
    // against the other shapeless one.
    for (ShapeNode* other : {circle.get(), box.get(), empty.get(), none.get()}) {
        EXPECT_FALSE(empty->checkCollision(other));
        EXPECT_FALSE(other->checkCollision(empty.get()));
        EXPECT_FALSE(none->checkCollision(other));
        EXPECT_FALSE(other->checkCollision(none.get()));
    }
    // The control case: these two overlap at the origin, so the misses above come from the missing
    // shapes and not from the positions.
    EXPECT_TRUE(circle->checkCollision(box.get()));
}

TEST_F(CollisionNodeTest, BoxAndCircleBuildersSizeFromTheNode) {
    engine::RefPtr<engine::Node> sprite = engine::Node::create();
    sprite->setContentSize({64.0f, 32.0f}); // 2 m by 1 m
    engine::RefPtr<ShapeNode> box =
        ShapeNode::create([&](ShapeNode& n) { n.createPolygonBody(sprite.get()); });
    engine::RefPtr<ShapeNode> circle =
        ShapeNode::create([&](ShapeNode& n) { n.createCircleBody(sprite.get()); });

    ASSERT_NE(box->getBody(), nullptr);
    EXPECT_FALSE(box->getBody()->IsEnabled());
    EXPECT_FALSE(box->hasFastCollisions());
    const b2Fixture* boxFixture = box->getBody()->GetFixtureList();
    ASSERT_NE(boxFixture, nullptr);
    EXPECT_FLOAT_EQ(boxFixture->GetFriction(), 0.2f);
    b2AABB bounds;
    // With the identity transform the bounds are the shape's own. Box2D widens a polygon's bounds
    // by its skin, b2_polygonRadius, so the half sides 1 m and 0.5 m are expected with that added.
    boxFixture->GetShape()->ComputeAABB(&bounds, b2Transform(b2Vec2_zero, b2Rot(0.0f)), 0);
    EXPECT_NEAR(bounds.upperBound.x, 1.0f + b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(bounds.upperBound.y, 0.5f + b2_polygonRadius, 1e-5f);

    ASSERT_NE(circle->getBody(), nullptr);
    EXPECT_FALSE(circle->getBody()->IsEnabled());
    EXPECT_TRUE(circle->hasFastCollisions());
    // The larger side is 64 points, half of it is 32 points, and that makes 1 m.
    EXPECT_FLOAT_EQ(circle->getCircleRadius(), 1.0f); // half the larger side
}

TEST_F(CollisionNodeTest, BoxPreTestAndMayTouchGiveThePlainLoopsAnswerOnRandomPairs) {
    // The fixed seed repeats the same sequence on each run, so a failing round and probe can be
    // found again.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto randomNode = [&] {
        // Gives one to three fixtures: a draw of 0.5 makes 1 + 1 = 2.
        const int fixtures = 1 + static_cast<int>(unit(random) * 3.0f);
        std::vector<float> draws;
        for (int i = 0; i < fixtures * 5; ++i)
            draws.push_back(unit(random));
        // The draws are captured by copy, five for each fixture: two for the place, one for the
        // kind and angle, two for the sizes.
        return engine::RefPtr<ShapeNode>(ShapeNode::create([=](ShapeNode& n) {
            n.makeBody();
            for (int i = 0; i < fixtures; ++i) {
                const float* d = &draws[static_cast<size_t>(i) * 5];
                const b2Vec2 at(d[0] * 2.0f - 1.0f, d[1] * 2.0f - 1.0f);
                // One draw serves twice: below 0.4 it picks a circle, otherwise it also sets the
                // box's angle, from 2.4 up to 6 radians.
                if (d[2] < 0.4f) {
                    n.addCircle(0.1f + d[3], at);
                } else {
                    n.addBox(0.1f + d[3], 0.1f + d[4], at, d[2] * 6.0f);
                }
            }
        }));
    };
    int hits = 0;
    int tested = 0;
    for (int round = 0; round < 400; ++round) {
        engine::RefPtr<ShapeNode> a = randomNode();
        engine::RefPtr<ShapeNode> b = randomNode();
        // Near the origin and far from it, where float rounding grows.
        const float far = round % 2 ? 0.0f : 3000.0f;
        a->setPosition(far + unit(random) * 200.0f, far + unit(random) * 200.0f);
        a->setRotation(unit(random) * 720.0f - 360.0f);
        for (int k = 0; k < 10; ++k) {
            // `b` stays within 80 points, or 2.5 m, of `a` on each axis, close enough to give both
            // hits and misses.
            b->setPosition(a->getPosition() +
                           engine::Vec2(unit(random) * 160.0f - 80.0f, unit(random) * 160.0f - 80.0f));
            b->setRotation(unit(random) * 720.0f - 360.0f);
            if (a->hasFastCollisions() && b->hasFastCollisions()) continue; // the circle test's own rule
            // The reference answer, against which the pre-test and the normal check are held.
            const bool plain = a->checkCollisionPlain(b.get());
            // The hit loop's form: the shot placed once after its move, each target against it.
            b->placeBoxesNow();
            // This reads the boxes placed for `b` just above, so the placing has to follow each
            // new position and rotation.
            const bool placed = a->mayTouchPlaced(b.get());
            ASSERT_EQ(placed, a->mayTouch(b.get())) << "round " << round << ", probe " << k;
            // The pre-test the shots' hit loop skips targets on never turns a touch away.
            if (plain) {
                // The rule runs one way only: the pre-test may let through a pair that does not
                // collide, but a colliding pair must pass it from both sides.
                ASSERT_TRUE(a->mayTouch(b.get()) && b->mayTouch(a.get())) << "round " << round;
            }
            ASSERT_EQ(a->checkCollision(b.get()), plain) << "round " << round << ", probe " << k;
            ASSERT_EQ(b->checkCollision(a.get()), b->checkCollisionPlain(a.get()));
            hits += plain;
            ++tested;
        }
    }
    EXPECT_GT(hits, tested / 10); // both answers are well represented
    EXPECT_LT(hits, tested * 9 / 10);
}

TEST_F(CollisionNodeTest, NothingIsMadeWithoutARegisteredWorld) {
    // The fixture's layer held the only registration, and no node's body keeps its world alive.
    layer.reset();
    EXPECT_EQ(getb2World(), nullptr);
    // Creation has to fail before the builder runs, as the builder would call CreateBody on a null
    // world.
    EXPECT_EQ(ShapeNode::circle(1.0f), nullptr);
    EXPECT_TRUE(logContains("no collision world is registered"));
}

// The accessors reach the running play scene through checked casts.
TEST_F(CollisionNodeTest, SceneAccessorsAreNullOutsideAPlayScene) {
    // The node is never added to a scene, so what the accessors return comes from the running
    // scene and not from the node's parents.
    engine::RefPtr<ShapeNode> node = ShapeNode::circle(0.5f);
    auto* director = engine::Director::getInstance();

    director->runWithScene(engine::Scene::create()); // the shop or the splash, say
    EXPECT_EQ(node->getGameScene(), nullptr);
    EXPECT_EQ(node->getGameState(), nullptr);
    EXPECT_EQ(node->getGameLayer(), nullptr);
    EXPECT_EQ(node->getSeaLayer(), nullptr);

    GameScene* scene = GameScene::create(false, 1, false, nullptr);
    director->runWithScene(scene);
    EXPECT_EQ(node->getGameScene(), scene);
    EXPECT_EQ(node->getGameState(), scene->getGameState());
    EXPECT_EQ(node->getGameLayer(), nullptr); // no play layer

    // The tag alone is not enough: the child must also be the layer that registered the collision
    // world.
    scene->addChild(engine::Node::create(), 0, 1); // a tag-1 child that is no play layer
    EXPECT_EQ(node->getGameLayer(), nullptr);
    scene->removeChildByTag(1);

    scene->addChild(layer.get(), 0, 1);
    EXPECT_EQ(node->getGameLayer(), layer->asGameLayer());
    EXPECT_EQ(node->getSeaLayer(), nullptr); // no sea yet

    engine::Node* sea = engine::Node::create();
    layer->addChild(sea, 8, 2);
    // A plain node plays the sea here. The cast pointer is only compared and returned, never used
    // as a SeaLayer.
    layer->world.setSeaLayerFor(reinterpret_cast<SeaLayer*>(sea), sea);
    EXPECT_EQ(node->getSeaLayer(), reinterpret_cast<SeaLayer*>(sea));
    // The sea stays known to the world object, but once out of its parent it is no longer handed
    // out.
    sea->removeFromParent();
    EXPECT_EQ(node->getSeaLayer(), nullptr);

    // The test still holds the layer, so it and its world live on. Leaving the running scene is
    // enough to make the accessor return null.
    layer->removeFromParent();
    EXPECT_EQ(node->getGameLayer(), nullptr);

    // The scene the accessors found is not kept past a switch, nor taken for the next one.
    director->runWithScene(engine::Scene::create());
    director->drainAutoreleasePool(); // the play scene dies: another may be made where it lived
    EXPECT_EQ(node->getGameScene(), nullptr);
    EXPECT_EQ(node->getGameState(), nullptr);
    GameScene* next = GameScene::create(false, 1, false, nullptr);
    director->runWithScene(next);
    EXPECT_EQ(node->getGameScene(), next);
    EXPECT_EQ(node->getGameState(), next->getGameState());
}

} // namespace

// One sub-step's hit tests at peak load: 64 shots against 48 play objects spread over a
// 1024x768 play layer (32 m by 24 m), a mix of single circles (coins, mines, pistol and cannon
// shots) and multi-fixture polygons (enemy boats, helicopters, bombers, rockets, lasers). Every
// node moves a little each sub-step, as in a run. "Plain" is the circle test plus the full
// fixture-pair loop of b2TestOverlap; "BoxPreTest" is CollisionNode::checkCollision, which puts
// the widened ComputeAABB boxes in front of the exact test and gives the same answer per pair.
#include <benchmark/benchmark.h>

#include <box2d/b2_polygon_shape.h>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/platform/FileUtils.h"
#include "play/Box2DHelpers.h"
#include "play/CollisionNode.h"
#include "play/CollisionWorld.h"
#include "play/GameEntity.h"

namespace {

class ShotNode : public CollisionNode {
public:
    static ShotNode* create(const char* shape) {
        return engine::createRef(new (std::nothrow) ShotNode(), [&](ShotNode* n) {
            n->_shape = shape;
            return n->init();
        });
    }
    void createBody() override { createBodyWithShape(_shape); }

private:
    ShotNode() = default;
    const char* _shape = "";
};

struct Scene {
    CollisionWorldOwner world;
    std::vector<engine::RefPtr<CollisionNode>> shots;
    std::vector<engine::RefPtr<CollisionNode>> objects;
    std::vector<engine::Vec2> velocity; // points per sub-step, shots then objects
};

Scene* makeScene() {
    engine::setLogToStderr(false);
    engine::Director::getInstance()->reset();
    setPTMRatio(32.0f);
    engine::FileUtils::getInstance()->setSearchPaths({std::string(SKERRIN_ASSETS_DIR) + "/physics"});
    engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");

    auto* scene = new Scene();
    scene->world.openFor(nullptr, nullptr);
    std::mt19937 random(42);
    std::uniform_real_distribution<float> x(0.0f, 1024.0f);
    std::uniform_real_distribution<float> y(0.0f, 768.0f);
    std::uniform_real_distribution<float> turn(-180.0f, 180.0f);
    const char* shotShapes[] = {"gunPistolBody", "gunHeavyMachineGun", "gunRocketRocket", "gunLaser",
                                "gunCannonBall", "gunHomingMissile",   "gunPlasma",       "gunLaserDouble"};
    for (int i = 0; i < 64; ++i) {
        engine::RefPtr<CollisionNode> shot = ShotNode::create(shotShapes[i % 8]);
        shot->setPosition(x(random), y(random));
        shot->setRotation(turn(random));
        scene->shots.push_back(shot);
        scene->velocity.emplace_back(12.0f, 0.5f);
    }
    const GameEntityType kinds[] = {GameEntityType::Coin,      GameEntityType::EnemyBoat,
                                    GameEntityType::EnemyMine, GameEntityType::EnemyHelicopter,
                                    GameEntityType::ItemBox,   GameEntityType::EnemyBomber,
                                    GameEntityType::Fish,      GameEntityType::EnemyParachutist};
    for (int i = 0; i < 48; ++i) {
        engine::RefPtr<CollisionNode> object = GameEntity::create(kinds[i % 8]);
        object->setPosition(x(random), y(random));
        object->setRotation(turn(random) * 0.1f);
        scene->objects.push_back(object);
        scene->velocity.emplace_back(-2.0f, 0.2f);
    }
    engine::Director::getInstance()->drainAutoreleasePool();
    return scene;
}

void moveAll(Scene& scene, int sign) {
    size_t v = 0;
    for (auto& shot : scene.shots)
        shot->setPosition(shot->getPosition() + scene.velocity[v++] * static_cast<float>(sign));
    for (auto& object : scene.objects)
        object->setPosition(object->getPosition() + scene.velocity[v++] * static_cast<float>(sign));
}

bool plainTest(CollisionNode* object, CollisionNode* shot) {
    if (object->hasFastCollisions() && shot->hasFastCollisions()) return object->checkCollision(shot);
    return object->checkCollisionPlain(shot);
}

template <bool Fast> void hitTests(benchmark::State& state) {
    Scene* scene = makeScene();
    // Same answers for every pair over a stretch of sub-steps.
    for (int step = 0; step < 200; ++step) {
        moveAll(*scene, step < 100 ? 1 : -1);
        for (auto& shot : scene->shots)
            for (auto& object : scene->objects)
                if (object->checkCollision(shot.get()) != plainTest(object.get(), shot.get()))
                    state.SkipWithError("the box pre-test changed an answer");
    }
    int sign = 1;
    int steps = 0;
    long hits = 0;
    for (auto _ : state) {
        if (++steps % 60 == 0) sign = -sign; // stay on screen
        moveAll(*scene, sign);
        for (auto& shot : scene->shots) {
            for (auto& object : scene->objects) {
                const bool hit =
                    Fast ? object->checkCollision(shot.get()) : plainTest(object.get(), shot.get());
                hits += hit;
            }
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["pairs"] = 64 * 48;
    state.counters["hitsPerStep"] = benchmark::Counter(static_cast<double>(hits) / steps);
    delete scene;
    engine::Director::getInstance()->drainAutoreleasePool();
}

void BM_SubStepHitTestsPlain(benchmark::State& state) {
    hitTests<false>(state);
}
BENCHMARK(BM_SubStepHitTestsPlain)->Unit(benchmark::kMicrosecond);

void BM_SubStepHitTestsBoxPreTest(benchmark::State& state) {
    hitTests<true>(state);
}
BENCHMARK(BM_SubStepHitTestsBoxPreTest)->Unit(benchmark::kMicrosecond);

// The exact test alone, one pair of 8-gons, for scale.
void BM_TestOverlapOctagons(benchmark::State& state) {
    b2PolygonShape a;
    b2Vec2 points[8];
    for (int i = 0; i < 8; ++i)
        points[i] = b2Vec2(std::cos(i * 0.785398f), std::sin(i * 0.785398f));
    a.Set(points, 8);
    const b2Transform xa(b2Vec2(0.0f, 0.0f), b2Rot(0.3f));
    const b2Transform xb(b2Vec2(1.5f, 0.9f), b2Rot(-0.2f));
    for (auto _ : state)
        benchmark::DoNotOptimize(b2TestOverlap(&a, 0, &a, 0, xa, xb));
}
BENCHMARK(BM_TestOverlapOctagons);

} // namespace

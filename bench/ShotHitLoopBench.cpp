// One sub-step of the shots' hit loop at peak load: 64 player shots, each testing every one of
// the entity layer's 112 play objects (48 enemies of three kinds, the shots themselves) through
// Enemy::checkGunCollision, which runs the collision node's box pre-test and Box2D's overlap.
// The shots stand still and touch nothing, so every sub-step does the same full walk. The
// counter "allocs" is the number of heap allocations per sub-step once warmed up (the shared
// snapshot keeps its storage).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/BodyShapeCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "play/Box2DHelpers.h"
#include "play/CollisionWorld.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"

namespace {

struct Field {
    CollisionWorldOwner world;
    engine::RefPtr<engine::Layer> layer;
    engine::RefPtr<engine::Node> entities;
    std::vector<engine::RefPtr<engine::Node>> snapshot;
};

Field* makeField() {
    engine::setLogToStderr(false);
    bench::freshDirector();
    setPTMRatio(32.0f);
    engine::FileUtils::getInstance()->setSearchPaths({std::string(SKERRIN_ASSETS_DIR) + "/physics"});
    engine::BodyShapeCache::getInstance()->addShapesWithFile("physics.plist");

    auto* field = new Field();
    field->layer = engine::Layer::create();
    field->world.openFor(nullptr, field->layer.get());
    field->entities = engine::Node::create();
    field->layer->addChild(field->entities.get());
    std::mt19937 random(42);
    std::uniform_real_distribution<float> x(0.0f, 1024.0f);
    std::uniform_real_distribution<float> y(0.0f, 768.0f);
    const GameEntityType kinds[] = {GameEntityType::EnemyMine, GameEntityType::EnemyBoat,
                                    GameEntityType::EnemyHelicopter};
    for (int i = 0; i < 48; ++i) {
        GameEntity* enemy = GameEntity::create(kinds[i % 3]);
        enemy->setPosition(engine::Vec2(x(random), y(random)));
        field->entities->addChild(enemy, static_cast<int>(enemy->getType()));
    }
    int shots = 0;
    while (shots < 64) {
        const engine::Vec2 at(x(random), y(random));
        Gun* gun =
            Gun::create(GunType::HeavyMachineGun, at, at + engine::Vec2(100, 0), false, GameEntityType::None);
        bool touches = false;
        for (engine::Node* child : field->entities->getChildren()) {
            if (auto* enemy = dynamic_cast<Enemy*>(child)) touches = touches || enemy->checkCollision(gun);
        }
        if (touches) continue;
        field->entities->addChild(gun, 37 + 2);
        ++shots;
    }
    return field;
}

void subStep(Field& field) {
    const auto& children = field.entities->getChildren();
    field.snapshot.assign(children.begin(), children.end());
    for (const auto& node : field.snapshot) {
        if (auto* gun = dynamic_cast<Gun*>(node.get())) gun->update(0.0f);
    }
    field.snapshot.clear();
}

void BM_ShotHitLoopSubStep(benchmark::State& state) {
    Field* field = makeField();
    for (int i = 0; i < 10; ++i)
        subStep(*field);
    if (field->entities->getChildrenCount() != 112) state.SkipWithError("the shots did not stay");
    const long before = bench::allocationCount.load();
    long steps = 0;
    for (auto _ : state) {
        subStep(*field);
        ++steps;
    }
    state.counters["allocs"] =
        bench::per(static_cast<double>(bench::allocationCount.load() - before), static_cast<double>(steps));
    state.counters["tests"] = 64.0 * 112.0;
    delete field;
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_ShotHitLoopSubStep)->Unit(benchmark::kMicrosecond);

} // namespace

// The play layer under its busiest load, side by side: the frame loop alone (update), the whole
// game-thread frame step (update and the recorded command list, no SDL raster), and the engine's
// bare visit of the same node tree; in bullet time and out. And the entry pre-warm (50 runs of
// the loop at 0.1 s) as a switch frame pays it. And the worst weapon frame: the sub-step in which
// a level-5 cluster bomb's 12 bomblets fly and 12 blasts go off, a cannon ring of 6 whirls and a
// level-5 plasma strikes its lightning chain, over 48 enemies, as a whole frame step ("allocs":
// heap allocations in that frame, the new blasts' bursts, bolts and halos included).
//
// The load: two players, one flyer, one surface enemy, one submarine, a group of 10
// parachutists, 64 shots, 14 loose coins, 5 fish, a prize box and a buoy, with the run active.
// Play objects are what the game builds today; shots have no class yet, so 64 more coins stand
// in for their nodes and bodies.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "AllocationCounter.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "world/enemies/Enemy.h"
#include "world/guns/Gun.h"

namespace {

std::string benchFolder() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skerrin-playlayer-bench";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

void prepareEngine() {
    engine::setLogToStderr(false);
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(1024, 768);
    director->setView(view);
    director->setContentScaleFactor(1.0f);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(SKERRIN_ASSETS_DIR);
    files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    files->setSearchPaths({"sprites/SD", "fonts/SD", "particles", "physics", "config/velmor",
                           "config/tarnwick", "sounds/android"});
    files->setWritablePath(benchFolder());
    engine::SettingsStore::open(files->getWritablePath() + engine::SettingsStore::kFileName);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sfx.plist");
    srand(16);
}

GameScene* startScene(int players) {
    GameScene* scene = GameScene::create(false, players, false, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    scene->loadScene();
    return scene;
}

void addEntities(GameLayer* layer, GameEntityType type, int count) {
    for (int i = 0; i < count; ++i) {
        GameEntity* entity = GameEntity::create(type);
        if (!entity) continue;
        entity->setPosition(100.0f + static_cast<float>((i * 37) % 800),
                            150.0f + static_cast<float>((i * 53) % 500));
        layer->addEntity(entity);
    }
}

// The peak load on an active run; the layer's own per-frame call is left to the caller.
GameScene* buildPeak(bool bulletTime) {
    prepareEngine();
    GameScene* scene = startScene(2);
    GameLayer* layer = scene->getGameLayer();
    GameState* state = scene->getGameState();
    state->runStarted = true;
    addEntities(layer, GameEntityType::EnemyHelicopter, 1);
    addEntities(layer, GameEntityType::EnemyBoat, 1);
    addEntities(layer, GameEntityType::EnemySubmarine, 1);
    addEntities(layer, GameEntityType::EnemyParachutist, 10);
    addEntities(layer, GameEntityType::Coin, 64); // in place of the 64 shots
    addEntities(layer, GameEntityType::Coin, 14);
    addEntities(layer, GameEntityType::ItemBox, 1);
    addEntities(layer, GameEntityType::Buoy, 1);
    if (bulletTime) layer->enableBulletTime(true);
    engine::Director::getInstance()->step(1.0f / 60.0f); // settles the creations
    return scene;
}

void finish(benchmark::State& state, GameLayer* layer) {
    if (layer) state.counters["objects"] = static_cast<double>(layer->getEntities().size());
    engine::Director::getInstance()->reset();
}

// The frame loop alone, with the frame time the scheduler hands it.
void BM_PeakFrameUpdate(benchmark::State& state) {
    const bool bulletTime = state.range(0) != 0;
    GameScene* scene = buildPeak(bulletTime);
    GameLayer* layer = scene->getGameLayer();
    const float dt = (bulletTime ? GameLayer::kBulletTimeScale : 1.0f) / 60.0f;
    for (auto _ : state)
        layer->update(dt);
    finish(state, layer);
}

// The whole game-thread step: updates, actions, the visit into the command list.
void BM_PeakFrameStep(benchmark::State& state) {
    GameScene* scene = buildPeak(state.range(0) != 0);
    auto* director = engine::Director::getInstance();
    for (auto _ : state)
        director->step(1.0f / 60.0f);
    finish(state, scene->getGameLayer());
}

// The engine's own single visit of the same tree into the command list: no update, no second pass.
void BM_PeakBareVisit(benchmark::State& state) {
    GameScene* scene = buildPeak(state.range(0) != 0);
    GameLayer* layer = scene->getGameLayer();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    for (auto _ : state) {
        renderer->beginFrame();
        for (engine::Node* child : scene->getChildren()) {
            if (child == layer)
                layer->engine::Layer::visit(*renderer, engine::Mat4::IDENTITY, 0);
            else
                child->visit(*renderer, engine::Mat4::IDENTITY, 0);
        }
        renderer->endFrame();
    }
    finish(state, layer);
}

// The entry pre-warm alone: 50 runs of the loop at 0.1 s over a fresh idle layer with its fish.
void BM_EntryPreWarm(benchmark::State& state) {
    prepareEngine();
    GameScene* scene = startScene(1);
    for (auto _ : state) {
        state.PauseTiming();
        scene->removeChildByTag(GameLayer::kTag);
        engine::Director::getInstance()->drainAutoreleasePool();
        GameLayer* layer = GameLayer::create(scene);
        for (int i = 0; i < 5; ++i)
            layer->addEntity(GameEntity::create(GameEntityType::Fish));
        state.ResumeTiming();
        for (int i = 0; i < GameLayer::kPreWarmRuns; ++i)
            layer->update(GameLayer::kPreWarmStep);
    }
    finish(state, scene->getGameLayer() ? scene->getGameLayer() : nullptr);
}

// The whole entry: the play layer made, entered (fish, pre-warm) and added to the scene.
void BM_LayerEntry(benchmark::State& state) {
    prepareEngine();
    GameScene* scene = startScene(1);
    for (auto _ : state) {
        scene->removeChildByTag(GameLayer::kTag);
        GameLayer* layer = GameLayer::create(scene);
        scene->addChild(layer, 1, GameLayer::kTag);
        benchmark::DoNotOptimize(layer);
    }
    finish(state, scene->getGameLayer());
}

// 48 enemies that outlive every hit, spread over the layer.
void addToughEnemies(GameLayer* layer) {
    const GameEntityType kinds[] = {GameEntityType::EnemyMine, GameEntityType::EnemyParachutist,
                                    GameEntityType::EnemyBoat};
    for (int i = 0; i < 48; ++i) {
        auto* enemy = dynamic_cast<Enemy*>(GameEntity::create(kinds[i % 3]));
        if (!enemy) continue;
        enemy->life = 1 << 30;
        enemy->setPosition(120.0f + static_cast<float>((i * 97) % 780),
                           250.0f + static_cast<float>((i * 61) % 420));
        layer->addEntity(enemy);
    }
}

// The shots of the worst frame, added (and entered) outside the timed part.
void armWorstWeapons(GameLayer* layer, bool hits) {
    const std::vector<GameEntity*> enemies = [&] {
        std::vector<GameEntity*> found;
        for (GameEntity* e : layer->getEntities())
            if (e->isEnemy()) found.push_back(e);
        return found;
    }();
    if (enemies.empty()) return;
    auto add = [&](GunType type, engine::Vec2 from, engine::Vec2 to) {
        if (Gun* gun = Gun::create(type, from, to, false, GameEntityType::None)) layer->addEntity(gun);
    };
    const engine::Vec2 centre(512.0f, 460.0f);
    for (int i = 0; i < 12; ++i) {
        const float theta = static_cast<float>(i) * 0.5235988f;
        add(GunType::ClusterGrapeShot, centre,
            centre + engine::Vec2(std::sin(theta), std::cos(theta)) * 64.0f);
        if (hits)
            add(GunType::GrapeShot, enemies[static_cast<size_t>(i) % enemies.size()]->getPosition(),
                enemies[static_cast<size_t>(i) % enemies.size()]->getPosition());
    }
    add(GunType::Cannon, engine::Vec2(150.0f, 450.0f), engine::Vec2(900.0f, 450.0f));
    if (!hits) return;
    const engine::Vec2 struck = enemies.front()->getPosition();
    add(GunType::Plasma, struck, struck + engine::Vec2(100.0f, 0.0f));
}

// The whole game-thread step of the worst weapon frame (arg 1), or of the same bomblets and cannon
// ring in flight alone, with no blast or plasma (arg 0).
void BM_WorstWeaponFrame(benchmark::State& state) {
    const bool hits = state.range(0) != 0;
    prepareEngine();
    GameScene* scene = startScene(1);
    GameLayer* layer = scene->getGameLayer();
    scene->getGameState()->runStarted = true;
    for (WeaponType weapon : {WeaponType::Cluster, WeaponType::Cannon, WeaponType::Plasma})
        WeaponConfig::getWeapon(weapon)->level = 5;
    addToughEnemies(layer);
    auto* director = engine::Director::getInstance();
    director->step(1.0f / 60.0f);
    long allocations = 0;
    long frames = 0;
    bool struck = true;
    for (auto _ : state) {
        state.PauseTiming();
        layer->removeAllGuns();
        // The last frame's effects play out and remove themselves, as they would in a run.
        for (int i = 0; i < 60; ++i)
            director->step(1.0f / 60.0f);
        scene->getGameState()->plasmaStruck = false;
        armWorstWeapons(layer, hits);
        if (!hits) director->step(1.0f / 60.0f); // the launcher's own frame
        const long before = bench::allocationCount.load();
        state.ResumeTiming();
        director->step(1.0f / 60.0f);
        state.PauseTiming();
        allocations += bench::allocationCount.load() - before;
        struck = struck && scene->getGameState()->plasmaStruck;
        ++frames;
        state.ResumeTiming();
    }
    if (hits && !struck) state.SkipWithError("the plasma chain did not strike");
    state.counters["allocs"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    finish(state, layer);
}

} // namespace

BENCHMARK(BM_WorstWeaponFrame)->Arg(1)->Arg(0)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakFrameUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakFrameStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakBareVisit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryPreWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerEntry)->Unit(benchmark::kMicrosecond);

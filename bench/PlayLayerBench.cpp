// The play layer under load, side by side: the frame loop alone (update), the whole game-thread
// frame step (update and the recorded command list, no SDL raster), and the engine's bare visit
// of the same node tree; in bullet time and out. And the entry pre-warm (50 runs of the loop at
// 0.1 s) as a switch frame pays it. And the worst weapon frame: the sub-step in which a level-5
// cluster bomb's 12 bomblets fly and 12 blasts go off, a cannon ring of 6 whirls and a level-5
// plasma strikes its lightning chain, over 48 enemies, as a whole frame step ("allocs": heap
// allocations in that frame, the new blasts' bursts, bolts and halos included).
// BM_BusiestFrameDrawn: the busiest frame drawn at 1280x720 by each backend (below).
//
// BM_Peak*: a fixed load added once to a menu-mode layer (two players, one flyer, one surface
// enemy, one submarine, 10 parachutists, 78 coins, a prize box and a buoy), left to play out
// over the iterations.
// BM_Busiest*: the busiest frame of a run, every kind of play object at the most a run shows
// at once, held there frame after frame (see kPeakEnemies and the tables beside it).
// BM_AchievementHooksFrame: the busiest frame's loop with the achievement hooks of its shots,
// kills, dodges, coins, a jump and a dive: /0 the hooks empty (they return at once), /1 the
// checks run and every remaining count changes, /2 the checks run and no count changes. The ratio
// is /1 over /0; "hooks_us" the time of the hook calls alone (with the counts they raise), the
// steadier part of it; "hookAllocs" what they allocate (the kills' and dodges' records among them
// in /0 and /1; nothing at all in /2).
// BM_HudUpdate: the run HUD's per-frame refresh on a frame of the busiest run where nothing it
// shows changed (the time of the benchmark), beside the busiest frame's loop ("layer_us");
// "ratio" the first over the second, "allocs" the refresh's heap allocations, "changed_us" the
// refresh of the frame that took the frame's changes in. /0 the busiest run's two players;
// /1 the same panels with the missions strip of a one-player run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/scene/SpriteFrameCache.h"
#include "hud/GUILayer.h"
#include "play/Box2DHelpers.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "rewards/Achievement.h"
#include "world/enemies/Enemy.h"
#include "world/enemies/EnemyHelicopter.h"
#include "world/enemies/EnemySoldier.h"
#include "world/guns/Gun.h"
#include "world/guns/GunTable.h"
#include "world/markers/Buoy.h"
#include "world/pickups/Shamrock.h"

namespace {

std::string benchFolder() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skerrin-playlayer-bench";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

void prepareEngine(float width = 1024, float height = 768) {
    engine::setLogToStderr(false);
    auto* director = engine::Director::getInstance();
    director->reset();
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(width, height);
    director->setView(view);
    director->setContentScaleFactor(1.0f);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(SKERRIN_ASSETS_DIR);
    files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    files->setSearchPaths({"sprites/SD", "fonts/SD", "particles", "shaders", "physics", "config/velmor",
                           "config/tarnwick", "sounds/android", "localization"});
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

// --- The busiest frame of a run ------------------------------------------------------------
//
// Every play object kind a run shows, at the most of it a run puts on screen, over the play
// layer the scene manager builds for a two-player elite run (difficulty 1.0 throughout: the
// largest groups, the most enemy fire). Between two measured frames the population is topped up
// to the peak again, as the spawners would, outside the timing.

// The difficulty factor of elite mode, kept at 1.0 by holding the time without a hit at 10 s.
constexpr float kPeakDifficulty = 1.0f;

// Enemies, one row per kind of game/world/enemies.
struct PeakEnemy {
    GameEntityType type;
    int count;
};
const PeakEnemy kPeakEnemies[] = {
    // SpawnTable::chooseEnemy: a flyer (helicopter or bomber) on screen rules out both, a surface
    // enemy (boat or mine) both; so one of each pair comes at a time, and this frame carries the
    // other of each pair on top.
    {GameEntityType::EnemyHelicopter, 1},
    {GameEntityType::EnemyBomber, 1},
    {GameEntityType::EnemyBoat, 1},
    {GameEntityType::EnemyMine, 1},
    // SpawnTable kGroups: ceil(max(d x sizeFactor, 1)) members; 10, 5 and 4 at d = 1.
    {GameEntityType::EnemyParachutist, 10},
    {GameEntityType::EnemyJetpack, 5},
    {GameEntityType::EnemySubmarine, 4}, // also EnemySubmarine::kStations
};

// The enemies' shots in flight, one row per gun type they fire (Enemy.cpp's kEnemies "fires").
struct PeakShot {
    GunType type;
    GameEntityType shooter;
    int count;
};
const PeakShot kPeakEnemyShots[] = {
    // EnemyHelicopter::kShots: one burst.
    {GunType::HeavyMachineGun, GameEntityType::EnemyHelicopter, EnemyHelicopter::kShots},
    // EnemyBoat: one bomb per 2 s firing cycle.
    {GunType::Bomb, GameEntityType::EnemyBoat, 1},
    // soldier::maxPistolShots: no soldier fires while ceil(5 d) enemy pistol shots are out.
    {GunType::Pistol, GameEntityType::EnemyParachutist, soldier::maxPistolShots(kPeakDifficulty)},
    // EnemyBomber: trunc(4 d) + 1 shark bombs.
    {GunType::SharkBomb, GameEntityType::EnemyBomber, static_cast<int>(4.0f * kPeakDifficulty) + 1},
    // EnemySubmarine::getNumRockets: max(ceil(5 d), 1) big rockets each, for the group of 4.
    {GunType::BigRocket, GameEntityType::EnemySubmarine, 4 * 5},
};

// Pickups and markers, one row per kind.
struct PeakPickup {
    GameEntityType type;
    int count;
};
const PeakPickup kPeakPickups[] = {
    // Enemy::kMaxCoinsOnScreen loose coins of the drops, and the shamrock's rain
    // (Shamrock::kRainCount pickups over 4 s, coins but for one poker chip here).
    {GameEntityType::Coin, Enemy::kMaxCoinsOnScreen + Shamrock::kRainCount - 1},
    {GameEntityType::PokerChip, 1},
    // Enemy::computeDrop of a helicopter at the largest combo: 8 + 16 coins, 4 banknotes.
    {GameEntityType::Bill, (8 + 16) / Enemy::kCoinsPerBill},
    // GameState::getNextItemBox: one box at a time; the prizes of earlier boxes still float.
    {GameEntityType::ItemBox, 1},
    {GameEntityType::PowerUpSpreadGun, 1},
    {GameEntityType::PowerUpSamba, 1},
    {GameEntityType::BonusB, 1},
    {GameEntityType::SpecialCoin, 1},
    {GameEntityType::Shamrock, 1},
    // GameLayer::onEnter: 5 fish for the whole run and the best-score board (a score buoy, one per
    // score beaten, would start bullet time when shot); getNextExtraEntity: one bird at a time
    // while a bird mission is open.
    {GameEntityType::Fish, 5},
    {GameEntityType::Buoy, 1},
    {GameEntityType::Bird, 1},
};

// The players' shots: both soldiers fire a level-5 spread gun, of the straight-flying guns the
// one with the most shots in flight (the blasts of the cluster, cannon and plasma have their own
// worst frame above): 5 pellets a trigger pull (GunBullets.h) every fire interval (WeaponConfig,
// halved in bullet time), each alive up to the diagonal of Gun::getRectLimits at the pellet's
// speed (GunTable).
constexpr int kSpreadPellets = 5;
int peakPlayerPellets(bool bulletTime) {
    const WeaponConfig* weapon = WeaponConfig::getWeapon(WeaponType::SpreadGun);
    const GunRow* pellet = findGunRow(GunType::SpreadGunCartridge);
    if (!weapon || !pellet) return 0;
    const engine::Rect limits = Gun::getRectLimits();
    const float metres = std::hypot(limits.size.width, limits.size.height) / getPTMRatio();
    const float interval = (bulletTime ? 0.5f : 1.0f) * weapon->getFireRate();
    const int pulls = static_cast<int>(std::ceil(metres / pellet->speed / interval));
    return 2 * kSpreadPellets * pulls;
}

class BusiestRun {
public:
    explicit BusiestRun(bool bulletTime, float width = 1024, float height = 768) : _bulletTime(bulletTime) {
        prepareEngine(width, height);
        GameManager* profile = GameManager::getInstance();
        profile->setTutorialDone(true);
        profile->_bestDistance = 5000; // the best-score board at entry
        WeaponConfig::getWeapon(WeaponType::SpreadGun)->level = WeaponConfig::kMaxLevel;
        // Built as the scene manager builds a run: its content, then the end of the doors.
        _scene = GameScene::create(true, 2, true, nullptr);
        auto* director = engine::Director::getInstance();
        director->runWithScene(_scene);
        _scene->loadScene();
        _scene->didFinishTransition();
        _layer = _scene->getGameLayer();
        _state = _scene->getGameState();
        for (int frame = 0; frame < 600 && _state && !_state->runStarted; ++frame)
            director->step(1.0f / 60.0f);
        if (!_layer || !_state || !_state->runStarted) return;
        for (int player = 1; player <= 2; ++player)
            _state->loadWeapon(WeaponType::SpreadGun, player);
        _pellets = peakPlayerPellets(bulletTime);
        // Two seconds of the peak first: pools, snapshots and caches reach their working sizes.
        for (int frame = 0; frame < 120; ++frame) {
            topUp();
            director->step(1.0f / 60.0f);
        }
        topUp();
    }
    ~BusiestRun() { engine::Director::getInstance()->reset(); }

    bool ready() const { return _layer && _state && _state->runStarted && _pellets > 0; }
    GameScene* scene() const { return _scene; }
    GameLayer* layer() const { return _layer; }

    // Back to the peak counts: what left or was spent is made again, the players' weapon,
    // ammunition and lives, the difficulty and the bullet time held.
    void topUp() {
        countOnLayer();
        for (const PeakEnemy& row : kPeakEnemies)
            for (int i = count(row.type); i < row.count; ++i)
                if (auto* enemy = dynamic_cast<Enemy*>(GameEntity::create(row.type))) {
                    enemy->life = 1 << 30; // hit by every shot, killed by none
                    _layer->addEntity(enemy);
                }
        for (const PeakPickup& row : kPeakPickups)
            for (int i = count(row.type); i < row.count; ++i)
                addPickup(row.type, i);
        for (const PeakShot& row : kPeakEnemyShots)
            for (int i = _enemyShots[static_cast<size_t>(row.type)]; i < row.count; ++i)
                addEnemyShot(row, i);
        for (int i = _playerShots; i < _pellets; ++i)
            addPlayerPellet(i);
        for (int player = 1; player <= 2; ++player) {
            const size_t slot = static_cast<size_t>(player - 1);
            if (_state->getWeapon(player) != WeaponConfig::getWeapon(WeaponType::SpreadGun))
                _state->loadWeapon(WeaponType::SpreadGun, player);
            _state->ammo[slot] = std::max(_state->ammo[slot], 1);
            _state->lives[slot] = _state->maxLives;
        }
        _state->timeWithoutHit = 10.0f;
        if (_bulletTime && !_layer->isBulletTimeEnabled()) _layer->enableBulletTime(true);
        engine::Director::getInstance()->drainAutoreleasePool();
    }

    // The engine's own single visit of the whole scene into the command list: no update, and
    // the play layer's tree walked once, without its two-pass split around the sea.
    void bareVisit() {
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        renderer->beginFrame();
        for (engine::Node* child : _scene->getChildren()) {
            if (child == _layer)
                _layer->engine::Layer::visit(*renderer, engine::Mat4::IDENTITY, 0);
            else
                child->visit(*renderer, engine::Mat4::IDENTITY, 0);
        }
        renderer->endFrame();
    }

    void report(benchmark::State& state) {
        countOnLayer();
        int enemies = 0;
        for (const PeakEnemy& row : kPeakEnemies)
            enemies += count(row.type);
        int enemyShots = 0;
        for (int n : _enemyShots)
            enemyShots += n;
        state.counters["objects"] = static_cast<double>(_layer->getEntityLayer()->getChildrenCount());
        state.counters["enemies"] = enemies;
        state.counters["enemyShots"] = enemyShots;
        state.counters["playerShots"] = _playerShots;
    }

private:
    int count(GameEntityType type) const { return _kinds[static_cast<size_t>(type)]; }

    void countOnLayer() {
        _kinds.fill(0);
        _enemyShots.fill(0);
        _playerShots = 0;
        for (engine::Node* child : _layer->getEntityLayer()->getChildren()) {
            auto* entity = static_cast<GameEntity*>(child);
            ++_kinds[static_cast<size_t>(entity->getType())];
            if (auto* gun = dynamic_cast<Gun*>(entity)) {
                if (gun->isEnemyShot)
                    ++_enemyShots[static_cast<size_t>(gun->gunType)];
                else
                    ++_playerShots;
            }
        }
    }

    // Somewhere over the characters' band, spread by the index.
    engine::Vec2 spot(int i, float lowShare, float highShare) const {
        const engine::Size size = _layer->getContentSize();
        const float x = size.width * (0.15f + 0.7f * static_cast<float>((i * 37) % 100) / 100.0f);
        const float y =
            size.height * (lowShare + (highShare - lowShare) * static_cast<float>((i * 53) % 100) / 100.0f);
        return {x, y};
    }

    void addPickup(GameEntityType type, int i) {
        GameEntity* entity = GameEntity::create(type);
        if (!entity) return;
        entity->setPosition(spot(i + static_cast<int>(type), 0.35f, 0.8f));
        _layer->addEntity(entity);
        if (type == GameEntityType::Buoy) static_cast<Buoy*>(entity)->setBestScore(5000);
    }

    // From above, down at the characters.
    void addEnemyShot(const PeakShot& row, int i) {
        Character* target = (i % 2 == 0 || !_layer->getSecondCharacter()) ? _layer->getFirstCharacter()
                                                                          : _layer->getSecondCharacter();
        if (!target) return;
        const engine::Vec2 from =
            row.type == GunType::BigRocket ? spot(i, 0.2f, 0.25f) : spot(i, 0.75f, 0.95f);
        if (Gun* shot = Gun::create(row.type, from, target->getPosition(), true, row.shooter))
            _layer->addEntity(shot);
    }

    // From a soldier, up and ahead to the right.
    void addPlayerPellet(int i) {
        Character* shooter = (i % 2 == 0 || !_layer->getSecondCharacter()) ? _layer->getFirstCharacter()
                                                                           : _layer->getSecondCharacter();
        if (!shooter) return;
        const engine::Vec2 from = shooter->getPosition();
        const engine::Size size = _layer->getContentSize();
        const engine::Vec2 to(size.width * (0.6f + 0.04f * static_cast<float>(i % 10)),
                              size.height * (0.5f + 0.05f * static_cast<float>(i % 9)));
        if (Gun* shot = Gun::create(GunType::SpreadGunCartridge, from, to, false, GameEntityType::None)) {
            shot->damage = 21.0f;
            _layer->addEntity(shot);
        }
    }

    bool _bulletTime;
    GameScene* _scene = nullptr;
    GameLayer* _layer = nullptr;
    GameState* _state = nullptr;
    int _pellets = 0;
    std::array<int, 64> _kinds{};
    std::array<int, 32> _enemyShots{};
    int _playerShots = 0;
};

constexpr int kBusiestFrames = 600; // ten seconds of play at the peak

// The frame loop alone at the peak: sub-steps, moves, hit tests, spawns and counts.
void BM_BusiestFrameUpdate(benchmark::State& state) {
    const bool bulletTime = state.range(0) != 0;
    BusiestRun run(bulletTime);
    if (!run.ready()) {
        state.SkipWithError("the run did not start");
        return;
    }
    const float dt = (bulletTime ? GameLayer::kBulletTimeScale : 1.0f) / 60.0f;
    // The rest of each frame (actions, particles, the visit, the drain) runs untimed around the
    // layer's loop, so effects end and leave as in a run.
    run.layer()->unscheduleUpdate();
    auto* director = engine::Director::getInstance();
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->step(1.0f / 60.0f);
        run.topUp();
        const long before = bench::allocationCount.load();
        state.ResumeTiming();
        run.layer()->update(dt);
        state.PauseTiming();
        allocations += bench::allocationCount.load() - before;
        state.ResumeTiming();
    }
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    run.report(state);
}

// A frame's worth of the busiest run's hook calls: its counts raised as the play objects raise
// them, then each hook as its caller calls it. Without `raise`, only the hooks.
constexpr int kHookShots = 12;
constexpr int kHookKills = 6;
constexpr int kHookDodges = 6;
constexpr int kHookCoins = 10;

void runFrameHooks(GameState* state, bool raise) {
    GameManager* profile = GameManager::getInstance();
    for (int i = 0; i < kHookShots; ++i) {
        if (raise) ++state->playerShotMisses;
        Achievement::didShot(state);
    }
    for (int i = 0; i < kHookKills; ++i) {
        if (raise) {
            Kill kill;
            kill.entityType = GameEntityType::EnemyParachutist;
            kill.gunType = GunType::SpreadGunCartridge;
            state->addKill(kill);
        } else {
            Achievement::didKill(state);
        }
    }
    for (int i = 0; i < kHookDodges; ++i) {
        if (raise) {
            Dodge dodge;
            dodge.entityType = GameEntityType::EnemyJetpack;
            state->addDodge(dodge);
        } else {
            Achievement::didDodge(state);
        }
    }
    for (int i = 0; i < kHookCoins; ++i) {
        if (raise) {
            ++profile->_money;
            ++state->coins;
        }
        Achievement::didPickMoney(state);
    }
    if (raise) ++state->jumps;
    Achievement::didJump(state);
    if (raise) ++state->dives;
    Achievement::didDive(state);
}

void BM_AchievementHooksFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    BusiestRun run(false);
    if (!run.ready()) {
        state.SkipWithError("the run did not start");
        return;
    }
    GameState* runState = run.scene()->getGameState();
    Achievement::getAchievements(); // built at start-up in the game
    // The hooks' run goals out of reach, as in most frames: no accomplish step in the loop.
    runState->gadgets.fill(GadgetType::None);
    const float dt = 1.0f / 60.0f;
    run.layer()->unscheduleUpdate();
    auto* director = engine::Director::getInstance();
    long allocations = 0, hookAllocations = 0;
    std::chrono::steady_clock::duration hookTime{};
    for (auto _ : state) {
        state.PauseTiming();
        director->step(1.0f / 60.0f);
        run.topUp();
        Achievement::setHooksEnabled(mode != 0);
        const long before = bench::allocationCount.load();
        state.ResumeTiming();
        run.layer()->update(dt);
        const long hooksFrom = bench::allocationCount.load();
        const auto hooksStart = std::chrono::steady_clock::now();
        runFrameHooks(runState, mode != 2);
        const auto hooksEnd = std::chrono::steady_clock::now();
        state.PauseTiming();
        const long after = bench::allocationCount.load();
        hookTime += hooksEnd - hooksStart;
        allocations += after - before;
        hookAllocations += after - hooksFrom;
        Achievement::setHooksEnabled(true);
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / frames;
    state.counters["hookAllocs"] = static_cast<double>(hookAllocations) / frames;
    state.counters["hooks_us"] = std::chrono::duration<double, std::micro>(hookTime).count() / frames;
    run.report(state);
}

// The whole game-thread frame step at the peak (updates, actions, the play layer's two-pass
// visit into the command list), and beside it the bare visit of the same tree after each frame:
// "bareVisit" its time, "ratio" the frame step over it.
void BM_BusiestFrameStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BusiestRun run(state.range(0) != 0);
    if (!run.ready()) {
        state.SkipWithError("the run did not start");
        return;
    }
    auto* director = engine::Director::getInstance();
    long allocations = 0;
    Clock::duration stepTime{}, bareTime{};
    for (auto _ : state) {
        state.PauseTiming();
        run.topUp();
        const long before = bench::allocationCount.load();
        const Clock::time_point start = Clock::now();
        state.ResumeTiming();
        director->step(1.0f / 60.0f);
        state.PauseTiming();
        const Clock::time_point stepped = Clock::now();
        allocations += bench::allocationCount.load() - before;
        run.bareVisit();
        bareTime += Clock::now() - stepped;
        stepTime += stepped - start;
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(allocations) / frames;
    state.counters["bareVisit_us"] = std::chrono::duration<double, std::micro>(bareTime).count() / frames;
    state.counters["ratio"] =
        bareTime.count() > 0 ? static_cast<double>(stepTime.count()) / static_cast<double>(bareTime.count())
                             : 0.0;
    run.report(state);
}

// The bare visit of the peak tree alone, the denominator of the ratio.
void BM_BusiestBareVisit(benchmark::State& state) {
    BusiestRun run(state.range(0) != 0);
    if (!run.ready()) {
        state.SkipWithError("the run did not start");
        return;
    }
    for (auto _ : state)
        run.bareVisit();
    run.report(state);
}

// The busiest frame drawn at 1280x720, side by side: the frame step with its command list
// executed on the recording backend alone (the floor), then drawn by SDL's software renderer
// and by OpenGL ES (Mesa's llvmpipe where there is no GPU); arg 1 shows the pause's blurred
// backdrop instead of the run. Each frame ends with one pixel read back, so the picture is
// finished when the clock stops.
void BM_BusiestFrameDrawn(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool blurred = state.range(1) != 0;
    constexpr int kWidth = 1280, kHeight = 720;
    BusiestRun run(false, kWidth, kHeight);
    if (!run.ready()) {
        state.SkipWithError("the run did not start");
        return;
    }
    std::unique_ptr<engine::DrawingBackend> backend;
    if (kind == 1) {
        auto software = std::make_unique<engine::SdlBackend>();
        if (software->createOffscreen(kWidth, kHeight)) backend = std::move(software);
    } else if (kind == 2) {
        auto gl = std::make_unique<engine::GlBackend>();
        if (gl->createOffscreen(kWidth, kHeight)) backend = std::move(gl);
    }
    if (kind != 0 && !backend) {
        state.SkipWithError(kind == 2 ? "no OpenGL ES context" : "no software renderer");
        return;
    }
    auto* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    if (backend) renderer->attachBackend(backend.get());
    if (blurred) run.scene()->enableBlur(true);
    for (int frame = 0; frame < 30; ++frame) { // uploads and compiles before the clock
        run.topUp();
        director->step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        state.PauseTiming();
        run.topUp();
        state.ResumeTiming();
        director->step(1.0f / 60.0f);
        if (backend) benchmark::DoNotOptimize(backend->readPixel(0, 0));
    }
    if (kind == 2)
        state.counters["glDraws"] = static_cast<engine::GlBackend*>(backend.get())->getLastDrawCalls();
    state.counters["entries"] = static_cast<double>(renderer->getLastFrame().entries.size());
    double area = 0; // pixels covered, counted once per entry that covers them: the overdraw
    for (const engine::DrawEntry& e : renderer->getLastFrame().entries) {
        if (e.kind == engine::DrawKind::TargetBegin || e.kind == engine::DrawKind::TargetEnd) continue;
        const engine::Rect r = e.getBounds();
        area +=
            double(std::min(r.size.width, float(kWidth))) * double(std::min(r.size.height, float(kHeight)));
    }
    state.counters["screens"] = area / (double(kWidth) * kHeight);
    if (backend) renderer->detachBackend(backend.get());
    static const char* const kNames[] = {"recording", "software", "gl"};
    state.SetLabel(std::string(kNames[kind]) + (blurred ? ", pause blur" : ", play"));
    run.report(state);
}

// The busiest frame's whole step with the HUD and the notification layer (arg 1), an
// achievement announced every second so the queue always has one to show, and (arg 0) the same
// run with both layers taken out of the scene: the HUD's cost is the ratio of the two times.
void BM_BusiestFrameHud(benchmark::State& state) {
    const bool withHud = state.range(0) != 0;
    BusiestRun run(false);
    if (!run.ready()) {
        state.SkipWithError("the run did not start");
        return;
    }
    GameScene* scene = run.scene();
    if (!withHud) {
        scene->removeChildByTag(GameScene::kGUILayerTag, true);
        scene->removeChildByTag(GameScene::kNotificationLayerTag, true);
    }
    const std::vector<Achievement*>& achievements = Achievement::getAchievements();
    auto* director = engine::Director::getInstance();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.topUp();
        if (withHud && ++frame % 60 == 0 && !achievements.empty())
            director->getEventDispatcher()->dispatchCustomEvent(
                Achievement::AchievementAccomplishedNotification,
                achievements[static_cast<size_t>(frame / 60) % achievements.size()]);
        state.ResumeTiming();
        director->step(1.0f / 60.0f);
    }
    state.SetLabel(withHud ? "with the HUD and notifications" : "without them");
    run.report(state);
}

// The HUD's refresh on an unchanged frame, timed by hand against the busiest frame's loop.
void BM_HudUpdate(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bool strip = state.range(0) != 0;
    BusiestRun run(false);
    GUILayer* hud = run.ready() ? run.scene()->getGUILayer() : nullptr;
    if (!hud) {
        state.SkipWithError("the run did not start");
        return;
    }
    GameState* runState = run.scene()->getGameState();
    const float dt = 1.0f / 60.0f;
    run.layer()->unscheduleUpdate();
    hud->unscheduleUpdate();
    auto* director = engine::Director::getInstance();
    long allocations = 0;
    Clock::duration layerTime{}, changedTime{}, unchangedTime{};
    for (auto _ : state) {
        director->step(dt);
        run.topUp();
        const auto layerStart = Clock::now();
        run.layer()->update(dt);
        const auto layerEnd = Clock::now();
        if (strip) runState->numPlayers = 1;
        hud->update(dt); // takes the frame's changes in
        const auto changedEnd = Clock::now();
        const long before = bench::allocationCount.load();
        const auto start = Clock::now();
        hud->update(dt);
        const auto end = Clock::now();
        allocations += bench::allocationCount.load() - before;
        runState->numPlayers = 2;
        layerTime += layerEnd - layerStart;
        changedTime += changedEnd - layerEnd;
        unchangedTime += end - start;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const double frames = static_cast<double>(state.iterations());
    const double layerUs = std::chrono::duration<double, std::micro>(layerTime).count() / frames;
    state.counters["layer_us"] = layerUs;
    state.counters["changed_us"] = std::chrono::duration<double, std::micro>(changedTime).count() / frames;
    state.counters["allocs"] = static_cast<double>(allocations) / frames;
    const double unchangedUs = std::chrono::duration<double, std::micro>(unchangedTime).count() / frames;
    state.counters["ratio"] = layerUs > 0.0 ? unchangedUs / layerUs : 0.0;
    run.report(state);
}

} // namespace

BENCHMARK(BM_BusiestFrameHud)->Arg(1)->Arg(0)->Iterations(kBusiestFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrameDrawn)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(kBusiestFrames / 2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstWeaponFrame)->Arg(1)->Arg(0)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakFrameUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakFrameStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakBareVisit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrameUpdate)->Arg(0)->Arg(1)->Iterations(kBusiestFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestFrameStep)->Arg(0)->Arg(1)->Iterations(kBusiestFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AchievementHooksFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(kBusiestFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusiestBareVisit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryPreWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudUpdate)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kBusiestFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

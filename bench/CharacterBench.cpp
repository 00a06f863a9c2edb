// The soldier's sub-step (Character::update) on the real play layer with the run in play: the
// running state over the sea, the rider and the mount, the fire's target choice over the entity
// layer and the request buffer. Arg = the number of mines on the layer (all shootable, spread over
// the sky, some in range); the fire timer is held at 0, so the soldier aims every sub-step and
// never fires (a shot's own cost belongs to the shots).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "StillRun.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "player/states/CharacterStateRunning.h"

namespace {

std::string benchFolder() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skerrin-character-bench";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

GameScene* buildRun(int mines) {
    engine::setLogToStderr(false);
    auto* director = bench::freshDirector();
    director->setContentScaleFactor(1.0f);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(SKERRIN_ASSETS_DIR);
    files->addResourceRoot(SKERRIN_GENERATED_ASSETS_DIR);
    files->setSearchPaths({"sprites/SD", "fonts/SD", "particles", "physics", "config/velmor",
                           "config/tarnwick", "sounds/android"});
    files->setWritablePath(benchFolder());
    engine::SettingsStore::open(files->getWritablePath() + engine::SettingsStore::kFileName);
    GameScene* scene = bench::startStillRun(19);
    GameLayer* layer = scene->getGameLayer();
    for (int i = 0; i < mines; ++i) {
        GameEntity* mine = GameEntity::create(GameEntityType::EnemyMine);
        if (!mine) continue;
        mine->setPosition(100.0f + static_cast<float>((i * 37) % 800),
                          150.0f + static_cast<float>((i * 53) % 500));
        layer->addEntity(mine);
    }
    Character* soldier = layer->getFirstCharacter();
    soldier->setState(new CharacterStateRunning());
    soldier->setPosition(400.0f, 300.0f);
    return scene;
}

void BM_CharacterSubStep(benchmark::State& st) {
    GameScene* scene = buildRun(static_cast<int>(st.range(0)));
    Character* soldier = scene->getGameLayer()->getFirstCharacter();
    for (auto _ : st) {
        soldier->setFireTimer(0.0f);
        soldier->update(1.0f / 60.0f);
    }
    st.counters["inRange"] = static_cast<double>(soldier->getEntitiesInShootRange().size());
    engine::Director::getInstance()->reset();
}

} // namespace

BENCHMARK(BM_CharacterSubStep)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

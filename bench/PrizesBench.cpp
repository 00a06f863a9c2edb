// One sub-step of the prizes and markers on the real play layer with the run in play: Arg objects
// of each of five kinds (power-ups and bonus letters afloat, sinking special coins, fish on their
// paths, score buoys rocking on the sea), each looking for its collector among the characters and
// moving. Nobody touches them; after each sub-step the pickups are put back where they started,
// so every sub-step does the same work. "allocs" is the heap allocations per sub-step.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "StillRun.h"
#include "engine/Director.h"
#include "play/GameEntity.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "world/markers/Buoy.h"

namespace {

struct Placed {
    engine::RefPtr<GameEntity> entity;
    engine::Vec2 start;
};

void BM_PrizesSubStep(benchmark::State& st) {
    bench::GameFolder::get();
    auto* director = bench::freshDirector();
    director->setContentScaleFactor(1.0f);
    GameLayer* layer = bench::startStillRun(23)->getGameLayer();

    std::vector<Placed> placed;
    const int n = static_cast<int>(st.range(0));
    const GameEntityType kinds[] = {GameEntityType::PowerUpLaser, GameEntityType::BonusO,
                                    GameEntityType::SpecialCoin, GameEntityType::Fish, GameEntityType::Buoy};
    for (GameEntityType kind : kinds) {
        for (int i = 0; i < n; ++i) {
            GameEntity* entity = GameEntity::create(kind);
            if (!entity) continue;
            entity->setPosition(550.0f + static_cast<float>((i * 41) % 400),
                                150.0f + static_cast<float>((i * 29) % 500));
            layer->addEntity(entity);
            if (kind == GameEntityType::Buoy) static_cast<Buoy*>(entity)->setUserScore(UserScore());
            placed.push_back({entity, entity->getPosition()});
        }
    }
    // Warm up: the pickups land and float, the fish start their paths.
    for (int i = 0; i < 600; ++i)
        for (Placed& p : placed)
            if (p.entity->getParent()) p.entity->update(1.0f / 60.0f);
    for (Placed& p : placed)
        p.start = p.entity->getPosition();
    long allocs = 0;
    long steps = 0;
    for (auto _ : st) {
        const long before = bench::allocationCount.load();
        for (Placed& p : placed)
            if (p.entity->getParent()) p.entity->update(1.0f / 60.0f);
        allocs += bench::allocationCount.load() - before;
        ++steps;
        st.PauseTiming();
        for (Placed& p : placed)
            if (p.entity->getType() != GameEntityType::Fish) p.entity->setPosition(p.start);
        st.ResumeTiming();
    }
    st.counters["objects"] = static_cast<double>(placed.size());
    st.counters["allocs"] = bench::per(static_cast<double>(allocs), static_cast<double>(steps));
    placed.clear();
    director->reset();
}
BENCHMARK(BM_PrizesSubStep)->Arg(4)->Arg(16);

} // namespace

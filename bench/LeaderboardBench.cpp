// The leaderboard screens' heaviest moments on the game thread:
// - BM_PopulateLeaderboard: the player board filled from the manager's 51 players around the
//   local one (every row rebuilt: layout, flag, labels, the scroll to the own row), flags in
//   the texture cache; goal a quarter of a 60 fps frame (4.2 ms).
// - BM_OpenCountryPicker: the country picker built with its 244 flags (two sprites each) once
//   their pictures are in the texture cache; goal 4 ms.
// - BM_OpenCountryPickerFirst: the same with an empty texture cache, every flag decoded: the
//   first opening after a start or a purge.
// Floor: BM_LayoutRowAlone, one row's layout read and filled, to compare a populate against
// 51 of them. The manager is fed through its service callbacks, as a server's replies feed it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/Director.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "online/CountrySelectionLayer.h"
#include "online/ILeaderboardService.h"
#include "online/LeaderboardForm.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardRow.h"

using namespace engine;

namespace {

// A service that is logged in and leaves every request to the bench to answer.
class QuietService : public ILeaderboardService {
public:
    void login() override {}
    bool isLogged() override { return true; }
    bool mustUpdateGame() override { return false; }
    void updateScore(LeaderboardPlayer) override {}
    void updatePlayerData(LeaderboardPlayer) override {}
    void requestPlayerScore(LeaderboardPlayer) override {}
    void requestTopPlayer() override {}
    void requestPlayersInRange(int, int) override {}
    void requestPlayersAroundRank(int, int) override {}
    void requestCountries() override {}
    int getRemainingTimeToLeaderboardReset() override { return 3600; }
    LeaderboardLastResult getLastResult() override { return {}; }
    TrophyRanks getTrophyRanks() override { return {3, 10, 50}; }
};

const char* const kCountries[] = {"US", "FR", "ES", "JP", "BR", "DE", "IT", "GB", "KR", "MX"};

Scene* runScene() {
    bench::GameFolder::get();
    Director* director = bench::freshDirector();
    director->setContentScaleFactor(1.0f);
    LayoutReaderHelper::initWithScaleFactor(2.0f);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("form.plist");
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->step(1.0f / 60.0f);
    return scene;
}

// 51 players around the local one, who is the 26th; the manager holds them with its data.
void feedManager() {
    LeaderboardManager* manager = LeaderboardManager::getInstance();
    manager->useService(std::make_unique<QuietService>());
    const std::string me = manager->myPlayer().ident;
    std::vector<LeaderboardPlayer> around;
    for (int i = 0; i < 51; ++i) {
        LeaderboardPlayer p;
        p.ident = i == 25 ? me : "player-" + std::to_string(i);
        p.name = "Player number " + std::to_string(1000 + i);
        p.countryCode = kCountries[i % 10];
        p.rank = 1000 + i;
        p.score = 900000 - i * 37;
        around.push_back(p);
    }
    manager->refreshLeaderboard(true);
    manager->didRequestPlayerScore(around[25], true);
    manager->didRequestTopPlayer(around[0], true);
    manager->didRequestPlayersAroundRank(around, true);
    manager->didRequestCountries({}, true);
}

void BM_PopulateLeaderboard(benchmark::State& state) {
    Scene* scene = runScene();
    feedManager();
    LeaderboardForm* form = LeaderboardForm::create("Game Over", 0.0f);
    scene->addChild(form);
    form->populateLeaderboard(); // the flags' pictures enter the cache
    for (auto _ : state) {
        form->populateLeaderboard();
        state.PauseTiming();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    Director::getInstance()->reset();
}
BENCHMARK(BM_PopulateLeaderboard)->Unit(benchmark::kMillisecond);

void BM_LayoutRowAlone(benchmark::State& state) {
    runScene();
    feedManager();
    LeaderboardPlayer player = LeaderboardManager::getInstance()->aroundPlayers().at(3);
    LeaderboardRow::create(player, 380.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LeaderboardRow::create(player, 380.0f));
        state.PauseTiming();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    Director::getInstance()->reset();
}
BENCHMARK(BM_LayoutRowAlone)->Unit(benchmark::kMicrosecond);

void openPicker(benchmark::State& state, bool cached) {
    Scene* scene = runScene();
    LeaderboardManager::getInstance()->useService(std::make_unique<QuietService>());
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (auto _ : state) {
        if (!cached) {
            state.PauseTiming();
            textures->removeAllTextures();
            state.ResumeTiming();
        }
        auto* picker = createRef(new CountrySelectionLayer());
        scene->addChild(picker);
        state.PauseTiming();
        picker->removeFromParent();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    Director::getInstance()->reset();
}

void BM_OpenCountryPicker(benchmark::State& state) {
    openPicker(state, true);
}
BENCHMARK(BM_OpenCountryPicker)->Unit(benchmark::kMillisecond);

void BM_OpenCountryPickerFirst(benchmark::State& state) {
    openPicker(state, false);
}
BENCHMARK(BM_OpenCountryPickerFirst)->Unit(benchmark::kMillisecond);

} // namespace

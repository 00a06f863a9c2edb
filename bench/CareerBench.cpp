// A career of 50 runs played in this process by the host's autoplay, from the play scene's menu
// through every switch (the run, the end-of-run chain, the shop and back), with no screen drawn
// (what the host does headless between the frames it reads). Each frame step is timed; the step
// in which a screen first appears is that screen's opening frame.
//
// A screen's opening frames are the step in which it first appears and the three after it
// (the game-over screen builds its parts over those).
//
// Counters: x_real_time (game time over the wall time of the loop: the steps, the autoplay's
// look at each frame, the waits for the loader thread; not the bench's own look for the
// screens by their classes: screen_walks_s), runs, frames; for each screen that came,
// open_<screen>_ms (its slowest opening frame), open_<screen>_of_frame (that over 16.7 ms)
// and open_<screen>_cpu_ms (the most CPU time the game thread spent in one of its opening
// frames: on a loaded machine the wall time also holds the waits for a core).
//
// The loop steps far faster than real time, so a picture a screen asks to decode in the
// background half a second ahead would get a few milliseconds of wall time instead of 30
// frames. After each step the loop gives the decoder the rest of a 16.7 ms frame while it
// still has pictures asked First to decode, as a phone's game thread idles
// until the next frame; that idle time is left out of x_real_time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Autoplay.h"
#include "BenchSupport.h"
#include "InProcessPlay.h"
#include "career/MissionAccomplishedLayer.h"
#include "career/MissionLayer.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "hud/ArmoryLayer.h"
#include "hud/GameOverLayer.h"
#include "hud/PauseLayer.h"
#include "menus/SettingsLayer.h"
#include "online/LeaderboardLayer.h"
#include "play/GameScene.h"
#include "poker/PokerLayer.h"
#include "rewards/AchievementLayer.h"
#include "rewards/DailyRewardAccomplishedLayer.h"
#include "rewards/DailyRewardLayer.h"
#include "rewards/StatisticsNode.h"
#include "shop/ShopScene.h"

namespace {

constexpr int kRuns = 50;
constexpr int kFrameCap = 40000 * kRuns;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kOpeningFrames = 4;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <typename T> bool holds(const engine::Node* node) {
    for (const engine::Node* child : node->getChildren())
        if (dynamic_cast<const T*>(child) || holds<T>(child)) return true;
    return false;
}

// The screens the frame shows, by their classes.
std::vector<const char*> screensShown(engine::Scene* scene) {
    std::vector<const char*> shown;
    if (!scene) return shown;
    if (dynamic_cast<ShopScene*>(scene)) shown.push_back("shop");
    if (holds<ArmoryLayer>(scene)) shown.push_back("armory");
    if (holds<PokerLayer>(scene)) shown.push_back("poker");
    if (holds<DailyRewardAccomplishedLayer>(scene)) shown.push_back("daily_prize");
    if (holds<DailyRewardLayer>(scene)) shown.push_back("daily_reward");
    if (holds<MissionAccomplishedLayer>(scene)) shown.push_back("mission_accomplished");
    if (holds<MissionLayer>(scene)) shown.push_back("missions");
    if (holds<GameOverLayer>(scene)) shown.push_back("game_over");
    if (holds<PauseLayer>(scene)) shown.push_back("pause");
    if (holds<AchievementLayer>(scene)) shown.push_back("achievements");
    if (holds<SettingsLayer>(scene)) shown.push_back("settings");
    if (holds<StatisticsNode>(scene)) shown.push_back("statistics");
    if (holds<LeaderboardLayer>(scene)) shown.push_back("leaderboard");
    return shown;
}

void BM_CareerOfFiftyRuns(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        bench::GameFolder::get();
        engine::Director* director = bench::freshDirector();
        host::followFramesWithWallClock(director, host::kSeededEpoch);
        GameManager::getInstance()->setTutorialDone(true);
        if (!inprocess::openMenu(1, 1, [director] { director->step(1.0f / 60.0f); })) {
            state.SkipWithError("no play scene");
            return;
        }
        host::Autoplay autoplay(director->getWindowSize(),
                                bench::GameFolder::get().path() + "/screenshot.png", kRuns,
                                [] { return GameManager::getInstance()->_gamesPlayed; });
        std::vector<host::InputEvent> events;
        std::map<std::string, double> opening;    // the slowest opening frame of each screen, ms
        std::map<std::string, double> openingCpu; // its game thread's most CPU time in one, ms
        std::map<std::string, int> openedAt;      // the frame each screen last appeared in
        std::vector<const char*> before;
        engine::TextureCache* textures = director->getTextureCache();
        Clock::duration idle{};
        int frame = 0;
        Clock::duration looking{}; // the bench's own walks for the screens shown, left out of the wall time
        const Clock::time_point start = Clock::now();
        for (; frame < kFrameCap && !autoplay.isFinished(); ++frame) {
            inprocess::touchForFrame(autoplay, frame, events);
            const double cpuStart = threadCpuMs();
            const Clock::time_point stepStart = Clock::now();
            director->step(1.0f / 60.0f);
            const Clock::time_point stepEnd = Clock::now();
            const double cpu = threadCpuMs() - cpuStart;
            const double ms = std::chrono::duration<double, std::milli>(stepEnd - stepStart).count();
            const std::vector<const char*> now = screensShown(director->getRunningScene());
            looking += Clock::now() - stepEnd;
            for (const char* screen : now) {
                if (std::find(before.begin(), before.end(), screen) == before.end()) openedAt[screen] = frame;
                if (frame - openedAt[screen] >= kOpeningFrames) continue;
                opening[screen] = std::max(opening[screen], ms);
                openingCpu[screen] = std::max(openingCpu[screen], cpu);
            }
            before = now;
            const Clock::time_point idleStart = Clock::now();
            const Clock::time_point frameEnd = stepStart + std::chrono::microseconds(16667);
            while (textures->getFirstPrefetchesInProgress() > 0 && Clock::now() < frameEnd)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            idle += Clock::now() - idleStart;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start - looking - idle).count();
        state.SetIterationTime(wall);
        if (!autoplay.isFinished()) {
            state.SkipWithError("the career did not end");
            return;
        }
        state.counters["x_real_time"] = director->getTotalTime() / wall;
        state.counters["runs"] = autoplay.getRunsOver();
        state.counters["frames"] = frame;
        state.counters["screen_walks_s"] = std::chrono::duration<double>(looking).count();
        for (const auto& [screen, ms] : opening) {
            state.counters["open_" + screen + "_ms"] = ms;
            state.counters["open_" + screen + "_of_frame"] = ms / kFrameMs;
            state.counters["open_" + screen + "_cpu_ms"] = openingCpu[screen];
        }
        director->reset();
    }
}
BENCHMARK(BM_CareerOfFiftyRuns)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

// Rank 1's missions in a seeded run that the host's autoplay plays in this process, from the
// play scene's menu through the scene manager, on the real play scene: each mission whose figure
// the run reaches posts its event once, in the frame the figure is reached (the kills and jumps
// of the frame, the first frame of stage 2, the end-of-run bookkeeping's count of the game).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "InProcessAutoplayTest.h"
#include "career/Mission.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

using engine::Director;

constexpr unsigned kSeed = 22; // a run that reaches every figure
constexpr int kMaxFrames = 40000;

struct Watched {
    int id;
    int target;
    int (*figure)(const GameState&);
    // The stage changes after the frame's checks: the mission is met in the first frame that
    // begins in the stage. The other figures grow before the checks of their frame.
    bool metAtTheFrameAfter;
};

const Watched kWatched[] = {
    {10150, 20, [](const GameState& run) { return run.getNumKills(); }, false},
    {10080, 3, [](const GameState& run) { return run.jumps; }, false},
    {10470, 2, [](const GameState& run) { return run.getCurrentLevelNumber(); }, true},
    {10410, 1, [](const GameState&) { return GameManager::getInstance()->_gamesPlayed; }, false},
};

struct Posted {
    int frame;
    int figure; // when the event came
};

using MissionsAutoplayTest = InProcessAutoplayTest;

TEST_F(MissionsAutoplayTest, RankOneMissionsPostOnceInTheFrameTheirFigureIsReached) {
    ASSERT_NO_FATAL_FAILURE(openMenu(kSeed));
    Director* director = Director::getInstance();

    std::map<int, std::vector<int>> atFrameStart; // mission id -> the figure as each frame began
    std::map<int, std::vector<Posted>> posted;
    int frame = 0;
    GameScene* heard = nullptr; // the play scene the listener is on
    GameState* run = nullptr;
    host::Autoplay autoplay = makeAutoplay();
    for (; frame < kMaxFrames && !autoplay.isFinished(); ++frame) {
        auto* scene = dynamic_cast<GameScene*>(director->getRunningScene());
        run = scene ? scene->getGameState() : nullptr;
        if (scene && scene != heard) {
            heard = scene;
            engine::Node* ear = engine::Node::create();
            scene->addChild(ear);
            director->getEventDispatcher()->addListener(
                engine::CustomEventListener::create(
                    Mission::MissionAccomplishedNotification,
                    [&](engine::CustomEvent* event) {
                        const auto* mission = static_cast<const Mission*>(event->getUserData());
                        for (const Watched& w : kWatched)
                            if (w.id == mission->id && run) posted[w.id].push_back({frame, w.figure(*run)});
                    }),
                ear);
        }
        for (const Watched& w : kWatched)
            atFrameStart[w.id].push_back(run ? w.figure(*run) : 0);
        playFrame(autoplay, frame); // the touches' stamps follow the frames, as in the host
    }
    ASSERT_TRUE(autoplay.isFinished()) << "the run did not end in " << frame << " frames";
    EXPECT_EQ(GameManager::getInstance()->_gamesPlayed, 1);

    int reached = 0;
    for (const Watched& w : kWatched) {
        const std::vector<int>& figures = atFrameStart[w.id];
        const std::vector<Posted>& events = posted[w.id];
        int best = run ? w.figure(*run) : 0;
        for (int figure : figures)
            best = std::max(best, figure);
        if (best < w.target) {
            EXPECT_TRUE(events.empty()) << w.id << " posted without reaching " << w.target;
            continue;
        }
        ++reached;
        ASSERT_EQ(events.size(), 1u) << w.id;
        const Posted& at = events.front();
        if (w.metAtTheFrameAfter) {
            ASSERT_GE(at.frame, 1) << w.id;
            EXPECT_GE(figures[static_cast<size_t>(at.frame)], w.target) << w.id << ": the frame began there";
            EXPECT_LT(figures[static_cast<size_t>(at.frame - 1)], w.target) << w.id << ": the frame before";
        } else {
            EXPECT_LT(figures[static_cast<size_t>(at.frame)], w.target)
                << w.id << ": reached before the frame";
            EXPECT_GE(at.figure, w.target) << w.id;
        }
        EXPECT_TRUE(Mission::getMission(w.id, 0, 0)->isAccomplished()) << w.id;
    }
    EXPECT_EQ(reached, 4) << "the seeded run reaches every figure";
}

} // namespace

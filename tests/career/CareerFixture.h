#pragma once
// Career tests: the game fixture with helpers that write rank and mission flags straight into the
// store, as an earlier session would have left them. Ranks and missions built before read their
// flags then; a fresh director (each test) forgets both, so each test starts from the store.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/Mission.h"
#include "common/GameFixture.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/Director.h"
#include "engine/events/CustomEvent.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "play/GameState.h"

class CareerTest : public GameTest {
protected:
    static std::string rankKey(int rank) { return numbered("MilitarRange%dRewarded", rank); }
    static std::string accomplishedKey(int id) { return numbered("Mission%dAccomplished", id); }
    static std::string auxKey(int id) { return numbered("Mission%dAux", id); }
    static void storeRankRewarded(int rank) { SDCloudUserDefaults::setBoolForKey(true, rankKey(rank)); }
    static void storeAccomplished(int id) { SDCloudUserDefaults::setBoolForKey(true, accomplishedKey(id)); }

    // Hears "MissionAccomplishedNotification" on a node of a running scene (only those hear it).
    void listenForAccomplished(std::function<void(Mission*)> seen) {
        auto* director = engine::Director::getInstance();
        if (!director->getRunningScene()) {
            director->runWithScene(engine::Scene::create());
            step();
        }
        engine::Node* node = engine::Node::create();
        director->getRunningScene()->addChild(node);
        director->getEventDispatcher()->addListener(
            engine::CustomEventListener::create(
                Mission::MissionAccomplishedNotification,
                [seen](engine::CustomEvent* event) { seen(static_cast<Mission*>(event->getUserData())); }),
            node);
    }

private:
    static std::string numbered(const char* pattern, int n) {
        char key[48];
        std::snprintf(key, sizeof key, pattern, n);
        return key;
    }
};

// The passes of a run over a mission (scene load, play, end of run) on real run states.
enum class Pass { SceneLoad, Play, EndOfRun };

// One step of a run: a change (to the run, the profile or the catalogue), then one pass; what the
// mission shows afterwards.
struct Step {
    const char* what;
    void (*change)(GameState&);
    Pass pass;
    bool accomplished;
    int left;
    const char* text = nullptr; // the whole text, when it matters
    bool newRun = false;        // the step starts from a new run state, after its scene-load pass
};
struct EdgeCase {
    int id;
    std::vector<Step> steps;
    bool elite = false; // the runs are in elite mode
};
inline void kNothing(GameState&) {}

class FamilyTest : public CareerTest {
protected:
    // A fresh object for the id, read from the store as it stands.
    static Mission* fresh(int id) {
        Mission::destroyMissions();
        return Mission::getMission(id, 1, 2);
    }
    // One pass over the run: the scene-load pass sees a run not started, the end-of-run pass one
    // whose game-over flag is set.
    static void pass(Mission* mission, GameState& run, Pass which) {
        run.runStarted = which != Pass::SceneLoad;
        run.gameEnded = which == Pass::EndOfRun;
        mission->updateWithGameState(&run);
    }
    // The first record of the chain with that stage number.
    static void toStage(GameState& run, int number) {
        for (const auto& level : run.levels) {
            if (level->number != number) continue;
            run.currentLevel = level.get();
            return;
        }
        ADD_FAILURE() << "no stage " << number;
    }
    // The case's steps on the mission, open and built afresh, from a new run state.
    static void play(const EdgeCase& c) {
        SDCloudUserDefaults::setBoolForKey(false, accomplishedKey(c.id));
        Mission* mission = fresh(c.id);
        auto run = std::make_unique<GameState>(1);
        if (c.elite) run->enableCrazyMode();
        for (const Step& step : c.steps) {
            if (step.newRun) {
                run = std::make_unique<GameState>(1);
                if (c.elite) run->enableCrazyMode();
                pass(mission, *run, Pass::SceneLoad);
            }
            step.change(*run);
            pass(mission, *run, step.pass);
            EXPECT_EQ(mission->isAccomplished(), step.accomplished) << c.id << ": " << step.what;
            EXPECT_EQ(mission->left, step.left) << c.id << ": " << step.what;
            if (step.text) {
                EXPECT_EQ(mission->getText(), step.text) << c.id << ": " << step.what;
            }
        }
    }
    // The cave just before the stage with that number.
    static void toCaveBefore(GameState& run, int number) {
        for (size_t i = 1; i < run.levels.size(); ++i) {
            if (run.levels[i]->number != number) continue;
            run.currentLevel = run.levels[i - 1].get();
            return;
        }
        ADD_FAILURE() << "no stage " << number;
    }
};

#pragma once
// Play-scene tests: the run-state fixture with a play scene running in the director, built as the
// scene manager builds it (content, then the end of the transition), and a few ways to look at
// what the scene holds and plays.
#include <memory>
#include <string>

#include "core/media/SoundManager.h"
#include "engine/Director.h"
#include "engine/platform/AudioEngine.h"
#include "play/GameScene.h"
#include "play/RunStateFixture.h"

class GameSceneTest : public RunStateTest {
protected:
    // A play scene running in the director with its content built and its transition over.
    GameScene* runScene(bool startNow, int numPlayers = 1, std::unique_ptr<GameState> state = nullptr) {
        GameScene* scene = GameScene::create(startNow, numPlayers, false, std::move(state));
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        scene->loadScene();
        scene->didFinishTransition();
        return scene;
    }
    // A run under way: run mode, the run started.
    GameScene* runStartedRun(int numPlayers = 1) {
        GameScene* scene = runScene(true, numPlayers);
        advance(GameScene::kRunStartDelay + 0.1);
        scene->getGameState()->runStarted = true;
        return scene;
    }
    // The last file played as looping music, "" when none.
    static std::string lastMusic() {
        std::string file;
        for (const auto& entry : engine::AudioEngine::getLog())
            if (entry.call == "play" && entry.loop) file = entry.file;
        return file;
    }
    static size_t countPlays(const std::string& file) {
        size_t n = 0;
        for (const auto& entry : engine::AudioEngine::getLog())
            n += entry.call == "play" && entry.file == file;
        return n;
    }
    template <typename T> static T* childOfType(const engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    template <typename T> static size_t countOfType(const engine::Node* parent) {
        size_t n = 0;
        for (engine::Node* child : parent->getChildren())
            n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
};

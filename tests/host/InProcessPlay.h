#pragma once
// Playing in the test's own process as the host does: from the play scene's menu, the autoplay's
// touches go to the view, and each frame waits for the texture loads asked before it.
#include <functional>
#include <vector>

#include "Autoplay.h"
#include "HostPlay.h"
#include "core/scenes/SceneManager.h"
#include "core/services/RandomSource.h"
#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "play/GameScene.h"

namespace inprocess {

// The play scene's menu as the splash hands it over: every random source seeded, a blank scene
// that `step` runs one frame, then the play scene through the scene manager's doors and loads.
// Two players: the menu in two-player mode, as the setup screen leaves it. False when the play
// scene could not be made or switched to.
inline bool openMenu(unsigned seed, int players, const std::function<void()>& step) {
    seedRandom(seed);
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    step();
    GameScene* menu = GameScene::create(false, players, false, nullptr);
    return menu && SceneManager::getInstance()->loadAndReplaceNextScene(menu);
}

// The autoplay's touches for `frame`, from what the last frame drew, handed to the view; then the
// host's wait for the loads asked before the frame (the test fixture's step delivers the captures
// already), without the host's wait for the files asked ahead First: the game never sees whether
// they were ready, and the career bench gives the decoder that time itself, outside the time it
// measures. The caller steps the frame.
inline void touchForFrame(host::Autoplay& autoplay, int frame, std::vector<host::InputEvent>& events) {
    engine::Director* director = engine::Director::getInstance();
    autoplay.eventsForFrame(frame, director->getRenderer()->getLastFrame(), events);
    for (const host::InputEvent& e : events)
        host::inject(director->getView(), e);
    host::waitForBackgroundLoads(director, false);
}

} // namespace inprocess

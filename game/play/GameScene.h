#pragma once
// The play scene. For now it holds what the application's background handler and the
// rewarded-video close need: the run state it owns, and the pause and resume around the
// pause screen. Its layers, the menu mode and the run itself join it with the rest of the
// play scene. It is a scene the scene manager switches to; its resource lists and content
// come with the play scene's own build-up (empty until then).
#include <string>
#include <vector>

#include "core/scenes/ResourceScene.h"

class GameState;

class GameScene : public ResourceScene {
public:
    // Autoreleased; a run state handed in is taken over.
    static GameScene* create(bool startNow, int numPlayers, bool crazyMode, GameState* resumeState);
    ~GameScene() override;

    // Freezes the run and, with showPauseLayer, opens the pause screen (tag 3, z 4). Does
    // nothing while paused or once the run is over. player names who asked; nothing depends on it.
    void pauseGame(bool showPauseLayer, int player);
    // True while the pause screen (tag 3) exists.
    bool isGamePaused() const;
    // Lets the run go on: closes the pause screen if there is one. Does not test whether
    // the run was paused.
    void resumeGame();

    GameState* getGameState() const { return gameState; }

    std::vector<std::string> getNonPreloadTextureFilenames() override { return {}; }
    std::vector<std::string> getPreloadTextureFilenames() override { return {}; }
    std::vector<std::string> getSoundFilenames() override { return {}; }
    void loadScene() override {}
    void didFinishTransition() override {}

    GameState* gameState = nullptr;
    bool ownsGameState = true;
    bool crazyMode = false;
    int numPlayers = 1;
    bool startNow = false;
    // The blurred backdrop: set by enableBlur; the sea widens its line by blurScale while on.
    bool blurEnabled = false;
    float blurScale = 0.5f;

protected:
    GameScene() = default;
    bool init(bool startNow, int numPlayers, bool crazyMode, GameState* resumeState);
};

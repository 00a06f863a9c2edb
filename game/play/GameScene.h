#pragma once
// The play scene: it owns the run state (handed over only by releaseGameState()), and pauses
// and resumes the run around the pause screen, also when the application goes to the
// background and when a rewarded video closes. It is a scene the scene manager switches to;
// its resource lists are empty; its content is the play layer and the HUD over a render target.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/scenes/ResourceScene.h"
#include "engine/base/Ref.h"
#include "play/GameState.h" // complete, for the unique_ptr callers pass and drop

class GameLayer;
class GUILayer;

namespace engine {
class RenderTexture;
}

class GameScene : public ResourceScene {
public:
    // Autoreleased; owns the run state handed in, or a new one. A failed create leaves the
    // state handed in with the caller.
    static GameScene* create(bool startNow, int numPlayers, bool crazyMode,
                             std::unique_ptr<GameState>&& resumeState);
    ~GameScene() override;

    // Freezes the run and, with showPauseLayer, opens the pause screen (tag 3, z 4). Does
    // nothing while paused or once the run is over. player names who asked; nothing depends on it.
    void pauseGame(bool showPauseLayer, int player);
    // True while the pause screen (tag 3) exists.
    bool isGamePaused() const;
    // Lets the run go on: closes the pause screen if there is one. Does not test whether
    // the run was paused.
    void resumeGame();

    GameState* getGameState() const { return gameState.get(); }
    // Hands the run state over; the scene holds none afterwards. Called only where a switch
    // that takes the state has been accepted (or, by the caller, for a scene it throws away).
    std::unique_ptr<GameState> releaseGameState();
    GameLayer* getGameLayer() const; // the child with tag 1, or null
    GUILayer* getGUILayer() const;   // the child with tag 2, or null

    // Slides in the armory of player 1 (tag 7) or any other player (tag 8) with a countdown;
    // nothing while that armory is up.
    void showArmory(float seconds, int player);
    // Slides that player's armory out; nothing when it is absent or already leaving.
    void hideArmory(int player);
    // Captures the screen into "screenshot.png" in the writable folder; on success the run
    // state keeps the path. The callback always runs, with the success flag, on the game thread.
    void takeScreenshot(std::function<void(bool)> callback);
    // The run is over: loop sounds stop, the music lowers, the end-of-run screens begin.
    void endGame();
    // The full-screen target the play layer draws what lies under the sea into.
    void createRenderTargets();

    std::vector<std::string> getNonPreloadTextureFilenames() override { return {}; }
    std::vector<std::string> getPreloadTextureFilenames() override { return {}; }
    std::vector<std::string> getSoundFilenames() override { return {}; }
    // Builds the render target, the play layer (tag 1, z 1) and the HUD (tag 2, z 2).
    void loadScene() override;
    void didFinishTransition() override {}
    // A run under way is paused with the pause screen; menus and a finished run stay as they are.
    void applicationDidEnterBackground() override;
    // A run paused for the video goes on.
    void didCloseRewardedVideo() override;

    bool crazyMode = false;
    int numPlayers = 1;
    bool startNow = false;
    // The full-screen target of the play layer's first draw pass, which the sea shows through.
    engine::RefPtr<engine::RenderTexture> sceneCapture;
    // The blurred backdrop: set by enableBlur; the sea widens its line by blurScale while on.
    bool blurEnabled = false;
    bool blurCapturing = false; // only while the blur picture is being rendered
    float blurScale = 0.5f;

protected:
    GameScene() = default;
    bool init(bool startNow, int numPlayers, bool crazyMode, std::unique_ptr<GameState>&& resumeState);

private:
    std::unique_ptr<GameState> gameState;
};

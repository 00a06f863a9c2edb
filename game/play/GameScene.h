#pragma once
// The play scene, in menu mode (the main menu over a live, idle play layer) or in run mode (the
// run starts by itself 0.5 s after the doors begin to open). Every switch to it goes through the
// scene manager, which loads its three resource lists; it builds its content in loadScene.
//
// It owns the run state (handed over only by releaseGameState(), at an accepted switch to the
// shop) and holds its children under fixed tags and z-orders:
//   tag 1 z 1 play layer, 2 z 2 HUD, 3 z 4 pause screen, 4 z 5 main menu, 5 z 2 tutorial,
//   7 / 8 z 2 armories of players 1 / 2, 9 z 6 notifications, 10 z 5 poker, 11 z 7 loading
//   overlay; the daily-prize, mission and game-over screens at z 5 without a tag.
// z 3 is the border of the run: pausing stops what is at or below it, and the blur shows it
// blurred (rendered once per switch-on, at half size in two passes) while the screens above it
// stay sharp.
//
// The end of a run is one chain, each screen calling the next when it closes: poker (when chips
// were collected), the bookkeeping (exactly once), the daily prize, the missions screen, the
// game-over screen. Game thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/MissionAccomplishedLayerDelegate.h"
#include "core/scenes/BuildTextureLoader.h"
#include "core/scenes/ResourceScene.h"
#include "engine/base/Ref.h"
#include "engine/events/KeyCode.h"
#include "play/GameState.h" // complete, for the unique_ptr callers pass and drop
#include "poker/PokerLayerDelegate.h"
#include "rewards/DailyRewardAccomplishedDelegate.h"

namespace engine {
class Event;
class EventListener;
class KeyboardListener;
class RenderTexture;
class Sprite;
} // namespace engine
class GameLayer;
class GUILayer;

class GameScene : public ResourceScene,
                  public PokerLayerDelegate,
                  public DailyRewardAccomplishedDelegate,
                  public MissionAccomplishedLayerDelegate {
public:
    static constexpr int kGameLayerTag = 1;
    static constexpr int kGUILayerTag = 2;
    static constexpr int kPauseLayerTag = 3;
    static constexpr int kPromoZ = 100; // the sequel's banner over the menu
    static constexpr int kMenuLayerTag = 4;
    static constexpr int kTutorialLayerTag = 5;
    static constexpr int kArmoryPlayer1Tag = 7;
    static constexpr int kArmoryPlayer2Tag = 8;
    static constexpr int kNotificationLayerTag = 9;
    static constexpr int kPokerLayerTag = 10;
    static constexpr int kLoadingLayerTag = 11;
    static constexpr int kRunBorderZ = 3; // children at or below it are the run itself
    static constexpr int kArmoryLeavingActionTag = 10;
    static constexpr float kRunStartDelay = 0.5f;

    // Autoreleased; null only when the engine's scene set-up fails, and then the state handed in
    // stays with the caller. Owns the run state handed in (back from the shop), or a new one.
    // The blur's and the greyed previews' programs into the shader cache, once a process (at
    // the launch, so the drawing backend can build their usual draw states before any frame).
    static void loadShaders();
    // The storage of the scene's capture and blur passes (the window's size and half of it),
    // made by the drawing backend ahead of the first scene that draws them (at the launch).
    static void prepareRenderTargets();
    static GameScene* create(bool startNow, int numPlayers, bool crazyMode,
                             std::unique_ptr<GameState>&& resumeState);
    ~GameScene() override;

    GameLayer* getGameLayer() const; // the child with tag 1; null when resumed from the shop
    GUILayer* getGUILayer() const;   // the child with tag 2
    GameState* getGameState() const { return gameState.get(); }
    // Hands the run state over; the scene holds none afterwards. Called only where a switch
    // that takes the state has been accepted (or, by the caller, for a scene it throws away).
    std::unique_ptr<GameState> releaseGameState();

    // --- ResourceScene ---
    std::vector<std::string> getNonPreloadTextureFilenames() override;
    std::vector<std::string> getPreloadTextureFilenames() override;
    std::vector<std::string> getSoundFilenames() override;
    // While the textures load: the particle definitions, a few a frame, then the body shapes.
    bool loadWhileWaiting() override;
    // Particles, body shapes (both read already when the switch waited for them), shader
    // programs and render targets; then the run's layers, or only the game-over screen when
    // resumed from the shop.
    void loadScene() override;
    // Music back to full volume when on; run mode starts the run 0.5 s later, menu mode plays
    // the menu music.
    void didFinishTransition() override;
    // A run under way is paused with the pause screen; menus and a finished run stay as they are.
    void applicationDidEnterBackground() override;
    // A run paused for the video goes on.
    void didCloseRewardedVideo() override;

    void onEnter() override;
    void onExit() override;
    // With the blur on: the blurred picture and the visible children above z 3 only.
    void visit(engine::Renderer& renderer, const engine::Mat4& parentTransform, uint32_t flags) override;

    // The full-size capture the play layer draws what lies under the sea into, and the two
    // half-size blur passes with the blurred picture; from the scene's content size.
    void createRenderTargets();

    // --- Screens ---
    bool isGamePaused() const; // a pause screen (tag 3) exists
    // The loading overlay (tag 11, z 7) fading to half black in 0.5 s; once.
    void showLoadingLayer();
    void removeLoadingLayer();
    // On: renders the backdrop once (not again while on); off: the live run is drawn again.
    // The next frame takes the run into the first pass as it draws; the two blur passes are
    // drawn with the two frames after it, one each, while the screen over it fades in: the
    // backdrop shows the run sharp until the last pass leaves it blurred both ways.
    void enableBlur(bool on);
    void stopDeferringAchievements();
    void showGameOverLayer();
    // The back key goes to the top-most visible screen that takes it; other keys do nothing.
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // --- The run ---
    void startGame();
    // Every player is dead and the screenshot taken: the first screen of the end-of-run chain.
    void endGame();
    // The optional links of the chain; each true when it opened a screen that calls back.
    bool showCardLayer();
    bool showBonusLayer(); // the bookkeeping, run once per run whatever it returns
    bool showMissionAccomplishedLayer();
    void didCloseCardLayout() override;
    void didFinishDailyRewardAccomplished() override;
    void didFinishMissionAccomplished() override;

    // Freezes the run (bullet time switched off first) and blurs it; with showPauseLayer the
    // pause screen (tag 3, z 4). Nothing while paused, during poker or once the game is over.
    // player names who asked; nothing depends on it.
    void pauseGame(bool showPauseLayer, int player);
    // Music back to full when on, the run resumed, the pause screen removed, the blur off.
    // It does not test whether the run was paused.
    void resumeGame();

    // The armory of player 1 (tag 7) or 2 (any other value, tag 8) slides in from the right
    // with a countdown of `seconds`; nothing when it is up already.
    void showArmory(float seconds, int player);
    // Slides it out to the left and removes it; nothing when it is absent or leaving.
    void hideArmory(int player);

    // Captures the screen into "screenshot.png" under the writable path; on success the run
    // state's screenshot path is set (and the end of the run's pictures are decoded ahead).
    // The callback hears the outcome either way.
    void takeScreenshot(std::function<void(bool)> callback);
    // Called by the tutorial after its last step: the HUD slides in and the run goes on as a
    // normal one; the tutorial is marked done after 0.5 s, its reward given after 1 s, its
    // achievement checked after 1.5 s.
    void didFinishTutorial();

    // The pictures the end of the run opens with (the screenshot's thumbnail, the poker
    // table when chips were won), decoded in the background during the frames before it.
    void prefetchEndOfRun();

    // Inspection.
    int getBlurRenderCount() const { return _blurRenders; }
    int getBlurPassesLeft() const { return _blurPassesLeft; }
    int getBookkeepingCount() const { return _bookkeepings; }

    // Read directly by the play layer, the sea and the scenery.
    engine::RefPtr<engine::RenderTexture> sceneCapture; // the layers under the sea, every frame
    bool crazyMode = false;
    int numPlayers = 1;
    bool blurEnabled = false;
    bool blurCapturing = false; // only while the blur picture is being rendered
    float blurScale = 0.5f;
    bool startNow = false;
    bool resumedFromShop = false;
    bool deferringAchievements = false;
    engine::RefPtr<engine::RenderTexture> blurPassH;
    engine::RefPtr<engine::RenderTexture> blurPassV;
    engine::RefPtr<engine::Sprite> blurSprite;

protected:
    GameScene() = default;
    bool init(bool startNow, int numPlayers, bool crazyMode, std::unique_ptr<GameState>&& resumeState);

private:
    static constexpr size_t kParticleFilesPerFrame = 6;
    size_t waitingWorkStep = 0; // particle files read by loadWhileWaiting, then one for the shapes
    BuildTextureLoader _buildTextures;

    bool loadDefinitionsWhileWaiting(); // the particle definitions and the shapes, a slice a call
    void giveTutorialReward();
    // After the bookkeeping: the missions screen when due, else the game-over screen.
    void showMissionsOrGameOver();

    std::unique_ptr<GameState> gameState;
    engine::RefPtr<engine::KeyboardListener> _keyboardListener;
    std::vector<engine::RefPtr<engine::EventListener>> _customListeners;
    int _blurRenders = 0;
    int _blurPassesLeft = 0;       // blur passes still to draw, one a frame (visit)
    bool _blurTakePending = false; // the run is taken into the first pass by the next visit
    void takeBlurPicture(engine::Renderer& renderer);
    void drawNextBlurPass(engine::Renderer& renderer);
    int _bookkeepings = 0;
};

#pragma once
// The game-over screen of a finished run (the play scene adds it at z 5, no tag): play again,
// the shop, or back to the menu, each through a new scene switch; the back key goes to the
// menu. When the run's rate-prompt flag is set, the review prompt comes up over it as it enters
// the scene. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class GameState;

class GameOverLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    // Autoreleased. The run state stays the play scene's; the screen only reads it.
    static GameOverLayer* create(GameState* state);

    void didTapPlayItem(); // a new run with the players and mode of the one that ended
    void didTapShopItem(); // the shop, which takes this run's state over
    void didTapHomeItem(); // the play scene in menu mode
    void didTapAndroidBackButton() override { didTapHomeItem(); }
    // The review prompt over the screen when the run asked for it.
    void onEnter() override;

    GameState* getGameState() const { return _state; }

protected:
    GameOverLayer() = default;
    bool init(GameState* state);

private:
    GameState* _state = nullptr; // owned by the play scene (or the shop after it)
};

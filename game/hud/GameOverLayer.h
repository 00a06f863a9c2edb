#pragma once
// The game-over screen of a finished run (the play scene adds it at z 5, no tag): play again,
// the shop, or back to the menu, each through a new scene switch; the back key goes to the
// menu. As yet it draws only its shop button (tag 10 of its menu, captioned "GAME_OVER_SHOP").
// Entering the stage it keeps the run's upgrade-hint flag for the shop it opens, brings the
// review prompt up when the run asked for it (and no hint is due), and clears both flags of
// the run, so a later screen of the same run (back from the shop) shows neither again. Game
// thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

namespace engine {
class MenuItemSprite;
}
class GameState;

class GameOverLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    // Autoreleased. The run state stays the play scene's; the screen only reads it.
    static GameOverLayer* create(GameState* state);

    void didTapPlayItem(); // a new run with the players and mode of the one that ended
    void didTapShopItem(); // the shop, which takes this run's state over
    void didTapHomeItem(); // the play scene in menu mode
    void didTapAndroidBackButton() override { didTapHomeItem(); }
    void onEnter() override;

    static constexpr int kShopButtonTag = 10;
    static constexpr int kCaptionTag = 8;
    engine::MenuItemSprite* getShopButton() const { return _shopButton; }
    bool getWeaponUpgradeHint() const { return _weaponUpgradeHint; }

    GameState* getGameState() const { return _state; }

protected:
    GameOverLayer() = default;
    bool init(GameState* state);

private:
    GameState* _state = nullptr; // owned by the play scene (or the shop after it)
    engine::MenuItemSprite* _shopButton = nullptr;
    bool _weaponUpgradeHint = false; // the run's, as the screen entered the stage
};

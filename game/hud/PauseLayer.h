#pragma once
// The pause screen (the play scene adds it at z 4, tag 3): the missions of the current rank in
// a form at 0.9 of its size, centred together with the bar under it that holds back to the
// menu, restart and resume. The back key resumes, sound included. Restart and back to the menu
// abandon the run: it never reaches the end-of-run screens or the profile's statistics.
// Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

namespace engine {
class MenuItemSprite;
class Sprite;
} // namespace engine
class MissionForm;

class PauseLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    static constexpr int kFormTag = 1;
    static constexpr int kBarTag = 2;  // in the form
    static constexpr int kMenuTag = 3; // in the form
    static constexpr int kCaptionTag = 8;

    PauseLayer() = default;
    static PauseLayer* create(); // autoreleased; the plain constructor and init
    bool init();

    void didTapResumeItem();     // the run goes on (GameScene::resumeGame)
    void didTapRestartItem();    // a new run with the same players and mode, through the doors
    void didTapBackToMenuItem(); // the play scene in menu mode, through the doors
    // Sets the play layer's hide-foreground flag.
    void didTapHideForegroundItem();
    void didTapAndroidBackButton() override { didTapResumeItem(); }

    MissionForm* getMissionForm() const;
    engine::Sprite* getBar() const;
    engine::MenuItemSprite* getBackToMenuButton() const { return _backToMenuButton; }
    engine::MenuItemSprite* getRestartButton() const { return _restartButton; }
    engine::MenuItemSprite* getResumeButton() const { return _resumeButton; }

private:
    void place(MissionForm* form);

    engine::MenuItemSprite* _backToMenuButton = nullptr;
    engine::MenuItemSprite* _restartButton = nullptr;
    engine::MenuItemSprite* _resumeButton = nullptr;
};

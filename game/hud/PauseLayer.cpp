/*
 * Builds the pause screen from a mission form with a bar of buttons under it, and carries out the
 * taps. The bar and the menu are children of the form, so place can lay them out in the form's
 * coordinates and then scale and centre the whole block by moving the form alone. The handlers
 * look up the play scene at the moment of the tap: resuming continues that scene, while restart
 * and home build a new one and hand it to the scene manager.
 */
#include "hud/PauseLayer.h"

#include <algorithm>
#include <new>

#include "career/MissionForm.h"
#include "core/media/SoundManager.h"
#include "core/scenes/SceneManager.h"
#include "core/services/GAHelper.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "hud/CaptionedButton.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"

namespace {

// A scene that could not be created leaves the current one in place.
void switchTo(GameScene* next) {
    if (next) SceneManager::getInstance()->loadAndReplaceNextScene(next);
}

} // namespace

PauseLayer* PauseLayer::create() {
    return engine::createRef(new (std::nothrow) PauseLayer());
}

bool PauseLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    // Without its layout the form is left out (logged by the reader); nothing else shows.
    MissionForm* form = MissionForm::create(true, true, 0.0f);
    if (!form) return true;
    addChild(form, 1, kFormTag);
    engine::Sprite* bar = spriteOrEmpty("formButtonBackground.png");
    bar->setName("pauseBar");
    form->addChild(bar, -10, kBarTag);
    engine::Menu* menu = engine::Menu::create();
    // At the form's origin, so that button positions in the menu are form coordinates too.
    menu->setPosition(0.0f, 0.0f);
    form->addChild(menu, 0, kMenuTag);

    // Each slot points at the field that keeps the button, since place needs the three buttons
    // again after this loop.
    const struct {
        CaptionedButton look;
        void (PauseLayer::*action)();
        engine::MenuItemSprite** slot;
    } buttons[] = {
        {{"formButtonHomeNormal.png", "formButtonHomeSelected.png", nullptr, 0.8f, 0.7f},
         &PauseLayer::didTapBackToMenuItem,
         &_backToMenuButton},
        {{"formButtonNarrowNormal.png", "formButtonNarrowSelected.png", "PAUSE_RESTART", 0.8f, 0.7f},
         &PauseLayer::didTapRestartItem,
         &_restartButton},
        {{"formButtonNarrowGreenNormal.png", "formButtonNarrowGreenSelected.png", "PAUSE_RESUME", 0.8f, 0.7f},
         &PauseLayer::didTapResumeItem,
         &_resumeButton},
    };
    for (const auto& b : buttons) {
        // The copy outlives the table, which ends with init while the button callback lives on.
        auto action = b.action;
        *b.slot = makeCaptionedButton(b.look, kCaptionTag, [this, action] { (this->*action)(); });
        if (*b.slot) menu->addChild(*b.slot);
    }
    place(form);
    return true;
}

// Needs the form to hold its bar already, so init calls it last. Worked example: form width 1000,
// bar 800 by 100, button height 80. The span is 940, scale x is 1.175 and the bar's centre is at
// (500, -38). The buttons stand at x 161.6, 440.8 and 784.8, all at y -40.
void PauseLayer::place(MissionForm* form) {
    engine::Sprite* bar = getBar();
    const float fw = form->getContentSize().width;
    const engine::Size barSize = bar->getContentSize();
    // The bar spans the form (its height stays the artwork's); the buttons are placed on that
    // span, so they stay apart even without the bar's artwork.
    const float span = 0.94f * fw; // the bar's width times its scale x
    // Missing artwork has width 0, which must not be divided by.
    const float sx = barSize.width > 0.0f ? span / barSize.width : 1.0f, sy = 1.0f;
    bar->setScaleX(sx);
    bar->setScaleY(sy);
    const float rh = _restartButton ? _restartButton->getContentSize().height : 0.0f;
    const float bh = barSize.height;
    const engine::Vec2 barAt(0.5f * fw, 0.5f * bh - 1.1f * rh);
    bar->setPosition(barAt);
    // The bar's height cancels out here: y is always -0.5 * rh, so the buttons hang just below y 0
    // of the form whatever the artwork's height.
    const engine::Vec2 home = barAt + engine::Vec2(-0.36f * span, 0.6f * rh - 0.5f * bh);
    if (_backToMenuButton) _backToMenuButton->setPosition(home);
    if (_restartButton) _restartButton->setPosition(barAt.x - 0.063f * span, home.y);
    if (_resumeButton) _resumeButton->setPosition(barAt.x + 0.303f * span, home.y);

    // The block from the lowest button edge to the top of the form is centred on the screen.
    form->setScaleX(form->getScaleX() * 0.9f);
    // Multiplies the scale the form came with, so a second call would shrink it again. It has to
    // precede setPosition, which reads the final scale.
    form->setScaleY(form->getScaleY() * 0.9f);
    const engine::Size screen = getContentSize();
    const float fh = form->getContentSize().height;
    const float anchorY = form->getAnchorPointInPoints().y;
    const float low = std::min(barAt.y - 0.5f * bh * sy, home.y - 0.5f * rh);
    // The block's middle, measured from the anchor and scaled, is taken off the screen's middle.
    // With form height 600, low -88, anchor 300 and scale 0.9, the middle is 256, which is 44
    // below the anchor, so the form sits 39.6 above the screen's centre.
    form->setPosition(0.5f * screen.width,
                      0.5f * screen.height - ((fh + low) / 2.0f - anchorY) * form->getScaleY());
}

MissionForm* PauseLayer::getMissionForm() const {
    return dynamic_cast<MissionForm*>(getChildByTag(kFormTag));
}

engine::Sprite* PauseLayer::getBar() const {
    MissionForm* form = getMissionForm();
    return form ? dynamic_cast<engine::Sprite*>(form->getChildByTag(kBarTag)) : nullptr;
}

void PauseLayer::didTapResumeItem() {
    SoundManager::playEffect("buttonClose.ogg");
    if (GameScene* scene = GameState::getGameScene()) scene->resumeGame();
}

// The new run keeps the player count and crazy mode of the paused one. They come from the game
// state when there is one, otherwise from the scene's own fields; without a scene only the sound
// plays.
void PauseLayer::didTapRestartItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    GameScene* scene = GameState::getGameScene();
    if (!scene) return;
    const GameState* state = scene->getGameState();
    const int players = state ? state->numPlayers : scene->numPlayers;
    const bool crazy = state ? state->isCrazyModeEnabled() : scene->crazyMode;
    switchTo(GameScene::create(true, players, crazy, nullptr));
}

void PauseLayer::didTapBackToMenuItem() {
    GAHelper::addDesignEvent("Exit_game");
    SoundManager::playEffect("buttonOpen.ogg");
    // Starts from fixed values, one player and no crazy mode, whatever the paused run used.
    switchTo(GameScene::create(false, 1, false, nullptr));
}

// Only ever switches hiding on; nothing in this class switches it off again.
void PauseLayer::didTapHideForegroundItem() {
    if (GameLayer* layer = GameState::getGameLayer()) layer->setHideForeground(true);
}

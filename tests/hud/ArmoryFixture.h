#pragma once
// The real play scene with the armory's sheets registered, the play layer driven by hand (so it
// opens no armory of its own), a profile past its first games, and helpers that open an armory
// the way the play scene does and kill a player.
#include <string>

#include "common/ScreenFixture.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "hud/ArmoryLayer.h"
#include "hud/ArmoryMenuItem.h"
#include "play/PlayLayerFixture.h"

class ArmoryTest : public PlayLayerTest {
protected:
    void SetUp() override {
        PlayLayerTest::SetUp();
        for (const char* sheet : {"armory.plist", "entity.plist", "form.plist", "gui.plist",
                                  "levelPreview.plist", "nextScore.plist"})
            SpriteFrameCacheHelper::addSpriteFramesWithFile(sheet, false);
        profile()->_gamesPlayed = 3;
    }
    static GameManager* profile() { return GameManager::getInstance(); }

    void start(int players = 1) {
        startScene(players);
        driveByHand();
        step();
    }
    // The player's lives to 0, dead.
    void kill(int player = 1) {
        state->lives[player == 1 ? 0 : 1] = 0;
        state->setPlayerDead(true, player);
    }
    // Slides the player's armory in and waits until its menu takes taps.
    ArmoryLayer* open(float seconds = 8.0f, int player = 1) {
        scene->showArmory(seconds, player);
        advance(0.75);
        return armory(player);
    }
    ArmoryLayer* armory(int player = 1) const {
        return dynamic_cast<ArmoryLayer*>(
            scene->getChildByTag(player == 1 ? GameScene::kArmoryPlayer1Tag : GameScene::kArmoryPlayer2Tag));
    }
    bool leaving(int player = 1) const {
        ArmoryLayer* a = armory(player);
        return !a || a->getActionByTag(GameScene::kArmoryLeavingActionTag) != nullptr;
    }
    // The text of the price tag under an item: its label's, or the amount after its icon.
    static std::string tagText(const engine::Node* item);
    // The icon of a price tag ("guiCoin.png", "guiSpecialCoin.png"), "" for a free tag.
    static std::string tagIcon(const engine::Node* item);
    static size_t countPlays(const std::string& file);
    // The parent's first child sprite showing the frame; null when there is none.
    static const engine::Node* childWithFrame(const engine::Node* parent, const std::string& frame);
};

#pragma once
// The in-run HUD of the play scene (tag 2, z 2). This form holds what the play layer drives: the
// slide in and out, the stage entry, the score badges (the next score to beat, for a while or
// until it is passed, and the new-record banner), the missions' slot, and the players' info nodes
// with the coin icon that collected coins fly to.
// Game thread only.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "kinds/GameEntityType.h"
#include "online/UserScore.h"

class GameScene;

namespace engine {
class Label;
class Sprite;
} // namespace engine

class GUILayer : public engine::Layer {
public:
    static constexpr int kEntryActionTag = 38;
    static constexpr int kExitActionTag = 39;
    static constexpr int kLevelEntryTag = 40;
    static constexpr int kNextScoreBadgeTag = 41;
    static constexpr int kNewRecordTag = 42;
    static constexpr float kLevelEntrySeconds = 3.0f;
    static constexpr float kTimedBadgeSeconds = 2.5f;
    static constexpr float kNewRecordSeconds = 3.0f;
    // One info node per player, each with its coin icon.
    static constexpr int kInfoTagPlayer1 = 30;
    static constexpr int kInfoTagPlayer2 = 31;
    static constexpr int kCoinIconTag = 22;
    static constexpr int kPowerUpSlotTag = 21;
    static constexpr int kBonusRowTag = 43;
    static constexpr float kPowerUpFlightSeconds = 1.0f;
    static constexpr float kBonusRowSeconds = 2.0f;

    static GUILayer* create(GameScene* scene); // autoreleased

    // Slides in from one content height above in 1 s, unless already sliding in.
    void runEntry();
    // Slides up by its content height in 0.5 s, unless already sliding out.
    void runExit();
    // The stage's title and number, for 3 s.
    void showLevelEntry(const std::string& title, int stageNumber);
    // The slot where the run's missions are shown.
    void showMissions();
    // The next score's badge with the metres left: for 2.5 s, or with untilPassed until the
    // run's distance passes the score. A new badge replaces the one shown.
    void showNextScoreToBeat(const UserScore& score, bool untilPassed);
    bool isShowingNextScoreToBeat() const;
    // The new-record banner for 3 s, with "bonus.ogg".
    void showNewRecord(const UserScore& score);

    // The world position of player 1's coin icon, where collected coins fly to (for both
    // players); the layer's top-left corner when it has none.
    engine::Vec2 getCoinIconPosition() const;
    // The player's power-up slot shows "guiIconEmpty.png" again; nothing when the info node has
    // no slot sprite or the frame is not loaded.
    void didFinishPowerUp(int player);

    // Feedback for a picked power-up (GUILayerPickups.cpp). Samba: nothing. Health pack: a halo
    // flash over the heart of the player's lives (1 to 3). Any other kind: its small icon flies
    // from the pick position (world points) to the player's power-up slot in 1 s, leaving copies
    // every 0.05 s, and the slot then shows it.
    void didPickPowerUp(GameEntityType type, const engine::Vec2& position, int player);
    // The B-O-N-U-S row at the top centre with the letters before the picked one lit; the picked
    // letter (23..27) flies from the pick position to its place in 1 s; the row goes after 2 s.
    // On the S the five letters pop in turn. A new pick replaces a row still shown.
    void didPickBonusLetter(GameEntityType letter, const engine::Vec2& position);
    // The player's power-up slot (child tag 21 of the info node), made showing "guiIconEmpty.png"
    // when it is missing; null without the info node.
    engine::Sprite* getPowerUpSlot(int player) const;

    void update(float dt) override;

protected:
    GUILayer() = default;
    bool init(GameScene* scene);

private:
    void refreshBadge();
    void addInfoNodes(int numPlayers);

    UserScore _badgeScore;
    bool _badgeUntilPassed = false;
    int _badgeMetresShown = -1;
    engine::RefPtr<engine::Label> _badgeLabel; // the badge's text while it exists
};

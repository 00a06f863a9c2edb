#pragma once
// The in-run HUD of the play scene (tag 2, z 2). What the run needs of it: sliding in when the
// run starts and out when it ends, the stage entry, the missions' rows, the badge of the next
// score to beat and the new-record banner. Game thread only.
#include <string>

#include "engine/scene/Layer.h"
#include "online/UserScore.h"

class GameScene;

class GUILayer : public engine::Layer {
public:
    static constexpr int kEntryActionTag = 38;
    static constexpr int kExitActionTag = 39;
    static constexpr float kEntrySeconds = 1.0f;
    static constexpr float kExitSeconds = 0.5f;
    static constexpr float kLevelEntrySeconds = 3.0f;
    static constexpr float kNewRecordSeconds = 3.0f;
    static constexpr float kTimedScoreSeconds = 2.5f;

    static GUILayer* create(GameScene* scene); // autoreleased; the scene owns the HUD

    // Unless the entry runs already: one content height above its place, made visible, slides
    // to (0, 0) in 1 s with an exponential ease-out.
    void runEntry();
    // Unless the exit runs already: slides up by its content height in 0.5 s.
    void runExit();
    // The stage title and number, for 3 s.
    void showLevelEntry(const std::string& title, int stageNumber);
    // The run's missions as rows; nothing when the run has none.
    void showMissions();
    // The next score's badge: with untilPassed false it leaves after 2.5 s, with true it stays
    // until the distance passes the score.
    void showNextScoreToBeat(const UserScore& score, bool untilPassed);
    bool isShowingNextScoreToBeat() const;
    // The new-record banner for 3 s, with "bonus.ogg".
    void showNewRecord(const UserScore& score);

    const std::string& getLevelEntryTitle() const { return _levelEntryTitle; }
    int getLevelEntryNumber() const { return _levelEntryNumber; }

    void update(float dt) override;

protected:
    GUILayer() = default;
    bool init(GameScene* scene);

private:
    static constexpr float kBarHeight = 0.1f; // of the screen's height
    static constexpr int kBarTag = 5;
    static constexpr int kLevelEntryTag = 1;
    static constexpr int kNextScoreTag = 2;
    static constexpr int kNewRecordTag = 3;
    static constexpr int kMissionsTag = 4;

    // A placeholder node under the tag that removes itself after `seconds` (none: stays).
    void showTimed(int tag, float seconds);

    GameScene* _scene = nullptr; // the parent scene
    std::string _levelEntryTitle;
    int _levelEntryNumber = 0;
    UserScore _nextScore;
    bool _nextScoreUntilPassed = false;
};

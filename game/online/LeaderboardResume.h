#pragma once
// The compact summary of the local player's standing, read from "LeaderboardResume.ccbi", made
// to sit in the main menu layer, whose handlers its two buttons call: the player's flag and
// name, the three values of his record, his score and rank of the period ("-" below 1), the
// countdown to the end of the period, a button opening the leaderboard pop-up and an invisible
// one opening the settings. It starts the manager's login or first refresh itself and redraws
// on the manager's events; the end of a period forces a refresh.
//
// Tags: message 14, spinner 30 (its own), container 50 holding flag 1, name 2, values 3 to 5,
// menu 6 with the leaderboard button 7 and the settings button 16, captions 8, 10 and 12, the
// countdown's mark 9, score 11, rank 13 and the name box 15. Game thread only.
#include "engine/scene/Node.h"

class LeaderboardTimerNode;

class LeaderboardResume : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "LeaderboardResume.ccbi";
    static constexpr int kMessageTag = 14;
    static constexpr int kSpinnerTag = 30;
    static constexpr int kSpinnerZ = 10;
    static constexpr int kContainerTag = 50;
    // In the container.
    static constexpr int kFlagTag = 1;
    static constexpr int kNameTag = 2;
    static constexpr int kValue1Tag = 3;
    static constexpr int kValue2Tag = 4;
    static constexpr int kValue3Tag = 5;
    static constexpr int kMenuTag = 6;
    static constexpr int kShowButtonTag = 7;
    static constexpr int kSettingsButtonTag = 16;
    static constexpr int kShowCaptionTag = 8;
    static constexpr int kTimerMarkTag = 9;
    static constexpr int kScoreCaptionTag = 10;
    static constexpr int kScoreTag = 11;
    static constexpr int kRankCaptionTag = 12;
    static constexpr int kRankTag = 13;
    static constexpr int kNameBoxTag = 15;
    static constexpr float kMessageLineWidth = 0.9f; // of the summary's width

    // Autoreleased; null when the layout cannot be read. Add it to a MenuLayer.
    static LeaderboardResume* create();
    ~LeaderboardResume() override;

    void configure();
    // Data: the container; without: the spinner while refreshing, else the message.
    void refresh();
    void didResetTimer();
    void didTapShowLeaderboardButton();
    void didTapSettingsButton();

    engine::Node* getContainer() const { return getChildByTag(kContainerTag); }
    LeaderboardTimerNode* getTimer() const { return _timer; }

protected:
    LeaderboardResume() = default;

private:
    LeaderboardTimerNode* _timer = nullptr; // a child of the container
};

#pragma once
// The daily bonus-letter reward: the letters B, O, N, U and S collected over the runs of one
// local calendar day. Its state lives in the engine's key-value store, read afresh at every call;
// there is no object. Game thread only.
#include "kinds/GameEntityType.h"

class DailyReward {
public:
    // Restarts the cycle: level 0, next letter B, nothing waiting; forgets the last recording.
    static void reset();
    // Applies the day change to the stored state: a recording older than yesterday, a yesterday
    // that ended without the word, or the day after level 5 restart the cycle; a completed word
    // yesterday starts today's at B.
    static void update();
    // update(), then the next letter to collect today (BonusB..BonusS), or None when today's
    // word is complete.
    static GameEntityType getNextBonusLetter();
    // Records the letter a run reached with the current time and advances the next letter; S
    // completes the word: no next letter, the level rises (at most 5) and a prize waits.
    static void setLastBonusLetterPicked(GameEntityType letter);
    // False while a completed word's prize has not been handed out.
    static bool isRewarded();

    static void addNotifications();    // cancels every reminder; schedules none (no texts)
    static void removeNotifications(); // cancels every reminder

    DailyReward() = delete;
};

#pragma once
// The daily bonus-letter reward: the letters B, O, N, U and S collected over the runs of one
// local calendar day. Each completed word raises the cycle's level (1 to 5) and leaves that
// level's prize waiting to be claimed; a day that ends with the word incomplete, a day without
// any recorded run, or the day after level 5 restarts the cycle at 0.
//
// The state lives in the engine's key-value store, read afresh at every call; there is no
// object. A stored level outside 0..5, or a next or last letter other than 0 and B..S (a
// damaged settings file), restarts the cycle with one log line. Game thread only.
#include <string>

#include "kinds/GameEntityType.h"

// The prize of a level, stored as a plain int under "DailyRewardLastPrizeTypeLevel<n>".
enum class DailyRewardPrizeType {
    None = 0,
    Sambinho = 1, // avatar 6
    Han = 2,      // avatar 7
    Carriage = 3, // vehicle 8
    Bike = 4,     // vehicle 9
    Coins = 5,
    SpecialCoins = 6,
};

class DailyReward {
public:
    static constexpr int kMaxLevel = 5;

    // Restarts the cycle: level 0, next letter B, nothing waiting; forgets the last recording
    // and the prizes given.
    static void reset();
    // Applies the day change to the stored state: a recording older than yesterday, a yesterday
    // that ended without the word, or the day after level 5 restart the cycle; a completed word
    // yesterday starts today's at B and drops an unclaimed prize. A recording in the future (a
    // clock set back) counts as today.
    static void update();
    // update(), then the words completed in the current cycle, 0 to 5.
    static int getLevel();
    // update(), then the next letter to collect today (BonusB..BonusS), or None when today's
    // word is complete.
    static GameEntityType getNextBonusLetter();
    // Records the letter a run reached (None or B..S) with the current time and advances the
    // next letter; S completes the word: no next letter, the level rises (4 and 5 both give 5)
    // and a prize waits. Another kind is refused with a log line and stores nothing.
    static void setLastBonusLetterPicked(GameEntityType letter);
    // False while a completed word's prize has not been claimed. Reads the store only.
    static bool isRewarded();

    // The prize of a level. Level 3 gives the Bike, else the Carriage, while one is locked (or
    // was the prize given at level 3 of this cycle, while no prize waits); level 5 the same
    // with Han, else Sambinho. Otherwise coins when the level pays any, else special coins.
    static DailyRewardPrizeType getRewardTypeWithLevel(int level);
    // The "coins" and "gems" entries of the parameter table's "Bonus" entry for level 1 to 5;
    // 0 for any other level or a missing entry.
    static int getRewardCoinsWithLevel(int level);
    static int getRewardSpecialCoinsWithLevel(int level);
    // Pays the prize of the current level: the avatar or vehicle purchased, or both amounts
    // added to the balances, together with the prize type and the rewarded flag in one batch of
    // the store (all of it lands, or none); then Achievement::didDailyReward.
    static void reward();

    // The time left until local midnight, "hh:mm:ss" (23:59:59 at midnight, 00:00:00 at
    // 23:59:59).
    static std::string getRemainingTimeToNextDailyRewardFormatted();

    // Cancels every reminder, then, with notifications on, schedules today's (or, once the word
    // is complete, tomorrow's) reminder at 17:59:59 local time and the four comeback reminders
    // 3, 7, 15 and 30 days later, texts by the level, picked with rand().
    static void addNotifications();
    static void removeNotifications(); // cancels every reminder

    DailyReward() = delete;
};

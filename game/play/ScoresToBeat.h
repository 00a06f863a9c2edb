#pragma once
// The scores a run tries to beat: friends' game-services scores above the player's best, highest
// first and no two equal, then the player's own entry, the nearest score ahead. The last entry is
// the next to beat.
#include <vector>

#include "online/UserScore.h"

class ScoresToBeat {
public:
    // friends: the game-services entries in the order given; the local player's own entry and
    // every score not above `best` are skipped, and so is a score equal to one already listed.
    // own: the player's entry, appended when best is above 0. Every entry at or below the run's
    // distance so far is skipped as well: a list rebuilt during a run holds no score already passed.
    static std::vector<UserScore> build(const std::vector<UserScore>& friends, int best, const UserScore& own,
                                        float distance);

    // Puts a score in the descending list: before the first smaller score, dropped when an equal
    // score is there.
    static void insert(std::vector<UserScore>& list, const UserScore& score);
};

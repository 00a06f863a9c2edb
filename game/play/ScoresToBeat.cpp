/*
 * Builds the descending list of scores still ahead of a run by filtering friends' scores,
 * inserting each in order and adding the player's own last.
 */
#include "play/ScoresToBeat.h"

namespace {
bool passed(const UserScore& score, float distance) {
    return static_cast<float>(score.score) <= distance;
}
} // namespace

void ScoresToBeat::insert(std::vector<UserScore>& list, const UserScore& score) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->score == score.score) return;
        if (it->score < score.score) {
            list.insert(it, score);
            return;
        }
    }
    list.push_back(score);
}

std::vector<UserScore> ScoresToBeat::build(const std::vector<UserScore>& friends, int best,
                                           const UserScore& own, float distance) {
    std::vector<UserScore> list;
    for (const UserScore& score : friends) {
        if (score.isLocalPlayer || score.score <= best || passed(score, distance)) continue;
        insert(list, score);
    }
    // Appended without a search: the friends listed are all above best, so an own score equal to
    // best belongs at the end.
    if (best > 0 && !passed(own, distance)) list.push_back(own);
    return list;
}

#pragma once
// One line of a friends' ranking, read from "FacebookRankingRow.ccbi": the position, the
// player's photo under the layout's photo frame, his name wrapped at 0.55 of the row's width,
// his score, and a mark on the player's own line. Built whole by create. Game thread only.
#include "engine/scene/Node.h"
#include "online/UserScore.h"

class RankingRow : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "FacebookRankingRow.ccbi";
    // The layout's children.
    static constexpr int kOwnLineMarkTag = 1;
    static constexpr int kPhotoFrameTag = 2;
    static constexpr int kPositionTag = 3;
    static constexpr int kNameTag = 4;
    static constexpr int kScoreTag = 5;

    // Autoreleased; null when the layout cannot be read.
    static RankingRow* create(int position, const UserScore& score);
    void configure(int position, const UserScore& score);

private:
    RankingRow() = default;
};

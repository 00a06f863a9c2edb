#pragma once
// One line of the player board, read from "LeaderboardRow.ccbi": rank, trophy, country flag,
// name and score of one player, and a highlight on the local player's own line. Laid out once
// for a width (a wider row keeps its middle and pushes its outer columns out); setPlayer may be
// called again on the same row. Game thread only.
#include "engine/scene/Node.h"
#include "online/LeaderboardRecords.h"

class LeaderboardRow : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "LeaderboardRow.ccbi";
    static constexpr int kHighlightTag = 1;
    static constexpr int kTrophyTag = 2;
    static constexpr int kRankTag = 3;
    static constexpr int kNameTag = 4;
    static constexpr int kScoreTag = 5;
    static constexpr int kFlagTag = 6;
    static constexpr int kNameBoxTag = 7;
    static constexpr float kNameLineWidth = 0.55f; // of the row's width

    // Laid out for `width` (points; <= 0 keeps the layout's), showing nothing yet.
    // Autoreleased; null when the layout cannot be read.
    static LeaderboardRow* create(float width);
    static LeaderboardRow* create(LeaderboardPlayer player, float width);

    void configure(float width);
    // Rank, name fitted to its box, score, the flag of the country, the highlight when the
    // player's ident is the local player's, the trophy his rank earns.
    void setPlayer(LeaderboardPlayer player);

    float getFlagScale() const { return _flagScale; }

protected:
    LeaderboardRow() = default;

private:
    float _flagScale = 1.0f; // the flag placeholder's, from the layout
};

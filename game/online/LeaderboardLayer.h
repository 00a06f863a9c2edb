#pragma once
// The leaderboard pop-up: the player board on the left and the country board on the right, at
// their layouts' widths, over a dimmed veil that closes on a tap anywhere or the back key;
// closing it destroys both boards and their listeners. Made with new and init, autoreleased by
// its opener. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class LeaderboardLayer : public AutoRemoveLayerColor {
public:
    static constexpr const char* kScreenName = "Ranking Menú";

    LeaderboardLayer() = default;
    bool init();
};

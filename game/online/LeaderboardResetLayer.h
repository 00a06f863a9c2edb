#pragma once
// The result of the last leaderboard period, as a dimmed pop-up that closes on a tap anywhere or
// the back key. Made with new and init, autoreleased by its opener. Game thread only.
#include "core/ui/AutoRemoveLayerColor.h"

class LeaderboardResetLayer : public AutoRemoveLayerColor {
public:
    LeaderboardResetLayer() = default;
    bool init();
};

#pragma once
// The content of the period result pop-up, read from "LeaderboardReset.ccbi" and filled once:
// the local player's flag and name, his final score and rank of the last period, and, when the
// rank earned one, the trophy with its caption over rays turning once every 6 s, tinted by the
// trophy. Showing it marks the result as seen (LeaderboardManager::useLastResult).
//
// Tags: header 1, name 2, flag 3 (a placeholder), score caption 4, score 5, rank caption 6,
// rank 7, trophy 8, trophy caption 9, rays 10. Game thread only.
#include "engine/scene/Node.h"

class LeaderboardResetForm : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "LeaderboardReset.ccbi";
    static constexpr int kHeaderTag = 1;
    static constexpr int kNameTag = 2;
    static constexpr int kFlagTag = 3;
    static constexpr int kScoreCaptionTag = 4;
    static constexpr int kScoreTag = 5;
    static constexpr int kRankCaptionTag = 6;
    static constexpr int kRankTag = 7;
    static constexpr int kTrophyTag = 8;
    static constexpr int kTrophyCaptionTag = 9;
    static constexpr int kRaysTag = 10;
    static constexpr float kRaysTurnDuration = 6.0f; // s per full turn

    // Autoreleased; null when the layout cannot be read.
    static LeaderboardResetForm* create();
    void configure();

protected:
    LeaderboardResetForm() = default;
};

#pragma once
// The run's fixed chain of stages: the entry stage, then the ten themed stages with a cave between
// two of them. The themed stages' values come from the parameter table's "Stages", read once when
// a run state is built.
#include <array>
#include <memory>
#include <vector>

#include "play/Level.h"

struct StageParameters {
    float minDifficulty = 0.0f;
    float maxDifficulty = 0.0f;
    float length = 0.0f; // metres, before the score multiplier
};

class StageChain {
public:
    static constexpr int kNumThemedStages = 10;
    static constexpr int kNumRecords = 2 * kNumThemedStages + 1; // entry, stages and caves
    static constexpr float kEntryLength = 200.0f;                // m
    static constexpr float kTimedStageTime = 6.0f;               // s, the entry stage and the caves

    using Parameters = std::array<StageParameters, kNumThemedStages>; // index = stage number - 1

    // "Stages" "1".."10": "minDifficulty", "maxDifficulty", "length". A missing entry reads 0; a
    // value that is not a finite number is refused (read 0) with one log line.
    static Parameters readParameters();

    // The 21 records in chain order, linked by `next`, every length times scoreMultiplier. Stage
    // 1's minimum is eased for new players: max(m x 0.1, min(m, m x 0.1 x gamesPlayed)). Draws
    // nothing: the run state draws stage 1's shamrock in its place among its draws.
    static std::vector<std::unique_ptr<Level>> build(const Parameters& parameters, int gamesPlayed,
                                                     float scoreMultiplier);
};

#pragma once
// One stage of the run's chain: its theme, number, difficulty ramp, length or duration, what it
// has covered so far and which enemy kinds it lets come. The run state owns the records of its
// chain and moves its current stage along `next`.
#include "kinds/GameEntityType.h"
#include "kinds/LevelType.h"

struct Level {
    static constexpr float kSpawnDelay = 2.0f; // s at the start of a stage in which nothing spawns

    // Play objects may come now: more than 2 s into a stage that allows them, and the stage is not
    // over yet or is the last one.
    bool canCreateEntity() const;
    // minDifficulty + (maxDifficulty - minDifficulty) x progress, at most maxDifficulty; no lower
    // bound. Progress is elapsed / targetTime for a timed stage, else travelled / length; a
    // stage with no length (0 or less) has progress 0.
    float getDifficultyFactor() const;
    // Not yet over: elapsed < targetTime for a timed stage, else travelled < length.
    bool isRunning() const;
    // Over, as the stage change reads it: past its time or past its length, whichever comes first.
    bool isOver() const;
    // Whether enemies of that kind may be chosen here (kinds 1..7).
    bool allowsEnemy(GameEntityType type) const;

    LevelType type = LevelType::None;
    int number = 0; // 1..10 for the themed stages; 0 for the entry stage and the caves
    float minDifficulty = 0.0f;
    float maxDifficulty = 0.0f;
    float length = 0.0f;     // metres of distance, the score multiplier applied; 0 when timed
    float targetTime = 0.0f; // s; 0 for a stage measured by distance
    float travelled = 0.0f;  // m covered in this stage
    float elapsed = 0.0f;    // s spent in this stage
    bool canSpawn = false;
    bool parachutistsAllowed = false;
    bool jetpacksAllowed = false;
    bool boatsAllowed = false;
    bool minesAllowed = false;
    bool helicoptersAllowed = false;
    bool bombersAllowed = false;
    bool submarinesAllowed = false;
    bool shamrockPending = false;
    Level* next = nullptr; // null for the last stage
};

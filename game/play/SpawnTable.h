#pragma once
// The spawn schedule's data: the bounds of the prize intervals from the parameter table's "Box"
// (read once when a run state is built), the interval draw, the enemy groups and the choice of the
// next enemy kind. The schedule itself runs in the run state.
#include <vector>

#include "kinds/GameEntityType.h"

struct Level;

struct IntervalBounds {
    int min = 0;
    int max = 0;
    // min + rand() % (max - min): an integer from min to max - 1. With max <= min the interval is
    // min and rand() is not drawn.
    int draw() const;
};

struct BoxBounds {
    IntervalBounds weapon; // s of run time
    IntervalBounds bonus;  // s of run time
    IntervalBounds gem;    // m of distance, before the score multiplier
    IntervalBounds poker;  // s of run time
    IntervalBounds heal;   // s of run time

    // "Box" "weapon", "bonus", "gem", "poker", "heal", each with the integers "min" and "max". An
    // entry whose max is not above its min is logged once here.
    static BoxBounds read();
};

// An enemy kind that comes in groups: up to ceil(max(difficulty x sizeFactor, 1)) members,
// `spacing` metres of distance apart (times the score multiplier).
struct EnemyGroupRow {
    GameEntityType type;
    float sizeFactor;
    float spacing; // m
};

class SpawnTable {
public:
    // The group row of the kind; null for kinds that come alone.
    static const EnemyGroupRow* groupOf(GameEntityType type);
    // The largest group at that difficulty factor, at least 1.
    static int maxGroupSize(const EnemyGroupRow& group, float difficultyFactor);

    // The kind of the next enemy or group for the stage and the enemies on screen. Draws
    // rand() % 10, and a second rand() when the choice falls to the candidates: helicopter,
    // bomber, submarine, boat, mine, those the stage allows and the screen does not rule out (a
    // helicopter or bomber rules out both, a boat or mine both, a submarine submarines). With no
    // candidate, a parachutist.
    static GameEntityType chooseEnemy(const Level& level, const std::vector<GameEntityType>& enemiesOnScreen);
};

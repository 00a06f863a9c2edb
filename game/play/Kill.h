#pragma once
// One enemy killed in a run, as the run state records it.
#include "engine/base/Geometry.h"

struct Kill {
    int entityType = 0;    // the enemy's kind, 1 to 7
    int gunType = 0;       // the projectile that killed it; 0 without one
    engine::Vec2 position; // layer coordinates
    bool inBulletTime = false;
};

#pragma once
// One member of an enemy group still to come.
#include "kinds/GameEntityType.h"

struct PendingEnemy {
    GameEntityType type = GameEntityType::None;
    float dueDistance = 0.0f; // the run's distance at which it comes
};

#pragma once
// One enemy killed in a run, as the run state records it.
#include "engine/base/Geometry.h"
#include "kinds/GameEntityType.h"
#include "kinds/GunType.h"

struct Kill {
    GameEntityType entityType = GameEntityType::None; // an enemy's kind, 1 to 7
    GunType gunType = GunType::None;                  // the projectile that killed it
    engine::Vec2 position;                            // layer coordinates
    bool inBulletTime = false;
};

#pragma once
// One enemy that left the screen without being killed.
#include "kinds/GameEntityType.h"

struct Dodge {
    GameEntityType entityType = GameEntityType::None;
};

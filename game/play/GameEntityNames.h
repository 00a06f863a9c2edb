#pragma once
// The short lower-case name of each kind of play object, as the analytics hooks report it (the
// kind that hit a character, the power-up bought in the armory). Read it here instead of making
// an object: making one builds a body and, for some kinds, draws from rand().
#include "kinds/GameEntityType.h"

// "enemy helicopter" ... "bird" for 1..36, "gun" for 37, "" for anything else.
const char* getGameEntityName(GameEntityType type);

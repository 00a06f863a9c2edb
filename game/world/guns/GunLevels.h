#pragma once
// The upgrade level of a weapon as the shots read it, at the moment they need it, so that a level
// bought later changes the shots fired later.
#include "catalogue/WeaponConfig.h"
#include "kinds/WeaponType.h"

inline int gunWeaponLevel(WeaponType type) {
    const WeaponConfig* weapon = WeaponConfig::getWeapon(type);
    return weapon ? weapon->level : 0;
}

// Level 5 unlocks each weapon's extra behaviour.
inline bool gunWeaponAtTopLevel(WeaponType type) {
    return gunWeaponLevel(type) == 5;
}

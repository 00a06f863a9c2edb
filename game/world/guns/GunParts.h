#pragma once
// Small parts the weapons' shots share.
#include "catalogue/WeaponConfig.h"
#include "engine/base/Ref.h"
#include "engine/scene/ParticleSystem.h"
#include "kinds/WeaponType.h"

// The upgrade level of a weapon as the shots read it, at the moment they need it, so that a level
// bought later changes the shots fired later.

inline int gunWeaponLevel(WeaponType type) {
    const WeaponConfig* weapon = WeaponConfig::getWeapon(type);
    return weapon ? weapon->level : 0;
}

// Level 5 unlocks each weapon's extra behaviour.
inline bool gunWeaponAtTopLevel(WeaponType type) {
    return gunWeaponLevel(type) == 5;
}

// A smoke trail the shot no longer moves: it stops, its last particles fade and it removes itself.
inline void letSmokeTrailGo(engine::RefPtr<engine::ParticleSystem>& trail) {
    if (!trail) return;
    trail->setAutoRemoveOnFinish(true);
    trail->stopEmitting();
    trail.reset();
}

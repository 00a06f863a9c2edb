#pragma once
// The per-type figures of the projectiles, one row per GunType 1..26: the class that makes it,
// its body, its speed and what it does on leaving the play area. The bullets' entry sounds and
// sprites stand in their own rows (GunBullets.cpp).
#include "kinds/GunType.h"

class Gun;

struct GunRow {
    GunType type;
    Gun* (*make)();        // constructed, not initialised; null for 13
    const char* bodyShape; // a shape of "physics.plist"; null for a circle or no body
    float circleSide;      // metres: the side of the square whose circle is the body; 0 for none
    float speed;           // m/s, player's shot (or the only one)
    float enemySpeed;      // m/s, enemy's shot
    bool whisperOnLeaving; // plays the whisper when it leaves the limits
    bool endsAtSea;        // reaching the sea ends it (the torpedo runs under water, the big
                           // rocket may start there)
};

// The row of a type 1..26 (13 included, with no maker); null outside.
const GunRow* findGunRow(GunType type);

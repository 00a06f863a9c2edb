#pragma once
// A player shot with projectiles still in flight, keyed by its shot id in the run state.
struct ShotRecord {
    int liveProjectiles = 0;
    bool hit = false; // a projectile of the shot has hit something
    int kills = 0;
};

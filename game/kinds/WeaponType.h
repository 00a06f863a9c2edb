#pragma once
// The weapons a soldier can fire, in type order. 0 is no weapon.
enum class WeaponType : int {
    None = 0,
    Pistol = 1,
    HeavyMachineGun = 2,
    RocketLauncher = 3,
    FlameShot = 4,
    SpreadGun = 5,
    Laser = 6,
    Cluster = 7,
    HommingMissile = 8,
    Plasma = 9,
    Cannon = 10,
    Football = 11,
    RedLaser = 12,
};

#pragma once
// The gadgets that go into the profile's four slots. None marks an empty slot.
enum class GadgetType : int {
    None = 0,
    Accelerator = 1,
    Magnet = 2,
    Plane = 3,
    Crusher = 4,
    Sniper = 5,
    DontShoot = 6,
    DoubleMoney = 7,
    FirstWeaponFree = 8,
    Joker = 9,
    MorePower1 = 10,
    MorePower2 = 11,
    MorePower3 = 12,
    MoreSpeed1 = 13,
    MoreSpeed2 = 14,
    MoreSpeed3 = 15,
    MoreAmmo1 = 16,
    MoreAmmo2 = 17,
    MoreAmmo3 = 18,
};

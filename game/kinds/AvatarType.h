#pragma once
// The riders a player can own, in type order.
enum class AvatarType : int {
    Mambo = 0,
    Rous = 1,
    Vincent = 2,
    Arnold = 3,
    Jacqueline = 4,
    Amber = 5,
    Sambinho = 6,
    Han = 7,
    Drakhelis = 8,
    Sammy = 9,
    King = 10,
    Wukong = 11,
    Leader = 12,
    Lifeguard = 13,
    President = 14,
    Zombie = 15,
};

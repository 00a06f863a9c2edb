/*
 * Holds the constant data of the avatars: muzzle sets, rows that point into them, and a search by
 * type. A set may serve several rows, and a row adapts a shared set through up to three
 * single-frame changes. Avatar::init copies the set, writes the changes into the copy and
 * multiplies by the size of aiming frame 1, so nothing here changes at run time. Sets and rows
 * have static storage, so a row pointer that an avatar keeps stays valid.
 */
#include "player/AvatarTable.h"

namespace {
// clang-format off
//                              frame 1          2              3              4              5              6              7              8              9              10             11             12              13              14              15             16             17             18              19
constexpr MuzzleSet kSetA      {{{-0.02f, 0.5f},  {0.01f, 0.5f}, {0.08f, 0.5f}, {0.13f, 0.43f}, {0.13f, 0.4f}, {0.17f, 0.32f}, {0.18f, 0.28f}, {0.2f, 0.2f},  {0.24f, 0.16f}, {0.23f, 0.08f}, {0.21f, 0.06f}, {0.18f, -0.02f}, {0.15f, -0.04f}, {0.13f, -0.06f}, {0.1f, -0.1f},  {0.03f, -0.14f}, {0.0f, -0.16f},  {-0.03f, -0.18f}, {-0.06f, -0.21f}}};
// The same kx as kSetA with a lower ky: by 0.08 in frames 1 to 3 and by 0.06 from frame 4 on, so
// frame 10 has 0.02 in place of 0.08. An edit here moves the muzzles of Sambinho, Sammy, King,
// President and Zombie together.
constexpr MuzzleSet kSetB      {{{-0.02f, 0.42f}, {0.01f, 0.42f}, {0.08f, 0.42f}, {0.13f, 0.37f}, {0.13f, 0.34f}, {0.17f, 0.26f}, {0.18f, 0.22f}, {0.2f, 0.14f}, {0.24f, 0.1f},  {0.23f, 0.02f}, {0.21f, 0.0f},  {0.18f, -0.08f}, {0.15f, -0.1f},  {0.13f, -0.12f}, {0.1f, -0.16f}, {0.03f, -0.2f},  {0.0f, -0.22f},  {-0.03f, -0.24f}, {-0.06f, -0.27f}}};
// Frame 9 and frames 11 to 19 equal those of kSetA; the others are Han's own. At rest, frame 10,
// the factors (0.28, 0.09) on a frame 200 wide and 100 high give the point (56, 9).
constexpr MuzzleSet kHan       {{{0.08f, 0.42f},  {0.14f, 0.39f}, {0.17f, 0.35f}, {0.2f, 0.3f},   {0.2f, 0.25f},  {0.23f, 0.2f},  {0.24f, 0.2f},  {0.25f, 0.18f}, {0.24f, 0.16f}, {0.28f, 0.09f}, {0.21f, 0.06f}, {0.18f, -0.02f}, {0.15f, -0.04f}, {0.13f, -0.06f}, {0.1f, -0.1f},  {0.03f, -0.14f}, {0.0f, -0.16f},  {-0.03f, -0.18f}, {-0.06f, -0.21f}}};
// kx stays positive through the 19 frames, so the muzzle keeps to one side of the sprite's centre,
// while kSetA has -0.02 in frame 1 and -0.06 in frame 19.
constexpr MuzzleSet kDrakhelis {{{0.01f, 0.45f},  {0.06f, 0.39f}, {0.12f, 0.34f}, {0.18f, 0.29f}, {0.19f, 0.22f}, {0.2f, 0.17f},  {0.21f, 0.12f}, {0.22f, 0.07f}, {0.23f, 0.02f}, {0.21f, 0.0f},  {0.2f, -0.02f},  {0.19f, -0.04f}, {0.18f, -0.06f}, {0.18f, -0.07f}, {0.17f, -0.08f}, {0.16f, -0.09f}, {0.16f, -0.1f},  {0.15f, -0.1f},   {0.15f, -0.11f}}};
// kx is 0 at both ends, frames 1 and 19, and at most 0.2 between them. The row that uses this set
// names its own overcharge point, (-0.03, -0.09), in place of frame 10's (0.2, 0.0).
constexpr MuzzleSet kWukong    {{{0.0f, 0.46f},   {0.02f, 0.46f}, {0.1f, 0.42f},  {0.19f, 0.27f}, {0.2f, 0.17f},  {0.19f, 0.12f}, {0.2f, 0.08f},  {0.2f, 0.05f},  {0.2f, 0.03f},  {0.2f, 0.0f},   {0.2f, -0.02f},  {0.19f, -0.05f}, {0.19f, -0.08f}, {0.17f, -0.09f}, {0.16f, -0.12f}, {0.13f, -0.16f}, {0.13f, -0.17f}, {0.05f, -0.2f},   {0.0f, -0.22f}}};
// Gun 1 of the pair, slots 0 to 18 of the avatar's points. Its frame 10 is also Vincent's
// overcharge point, whichever gun fires next.
constexpr MuzzleSet kVincent1  {{{-0.07f, 0.5f},  {-0.03f, 0.5f}, {0.04f, 0.5f}, {0.18f, 0.44f}, {0.1f, 0.39f},  {0.14f, 0.37f}, {0.19f, 0.35f}, {0.21f, 0.28f}, {0.27f, 0.2f},  {0.31f, 0.1f},  {0.32f, 0.08f},  {0.29f, 0.03f},  {0.27f, -0.05f}, {0.24f, -0.03f}, {0.22f, -0.06f}, {0.17f, -0.08f}, {0.06f, -0.15f}, {0.01f, -0.2f},   {-0.05f, -0.2f}}};
// Gun 2, slots 19 to 37. The muzzles lie apart when the guns point up, with kx -0.07 and 0.08 in
// frame 1, and coincide in frames 4, 11 and 12, where both sets hold equal values.
constexpr MuzzleSet kVincent2  {{{0.08f, 0.5f},   {0.1f, 0.5f},   {0.15f, 0.5f}, {0.18f, 0.44f}, {0.2f, 0.39f},  {0.21f, 0.37f}, {0.25f, 0.35f}, {0.26f, 0.26f}, {0.28f, 0.19f}, {0.32f, 0.1f},  {0.32f, 0.08f},  {0.29f, 0.03f},  {0.24f, -0.03f}, {0.2f, -0.04f},  {0.14f, -0.07f}, {0.1f, -0.1f},   {0.13f, -0.15f}, {0.1f, -0.18f},   {0.1f, -0.2f}}};

// An unused change slot. Avatar::init passes over it and goes on to the next, so a used slot may
// follow an empty one.
constexpr std::optional<MuzzleChange> kNone{};
// No overcharge point of its own: Avatar::init takes frame 10 after the row's changes, so Arnold's
// follows its change to (0.22, 0.067).
constexpr std::optional<engine::Vec2> kFrame10{};

// A change's frame must lie in 1..19, because Avatar::init indexes its copy with frame - 1 and
// makes no range check; changes reach gun 1 alone. The order of the rows is free, but a type
// should appear once, as the first match wins. The sheet name also begins the names of the frames
// and ends those of the cached animations, so two rows with one sheet would share both.
constexpr AvatarRow kAvatars[] = {
//   type                     name          sheet                scale        idle  muzzle offsets         changes of the offsets                                               overcharge        scream
    {AvatarType::Mambo,      "Mambo",      "avatarMambo",      1.0f,        6, &kSetA,      nullptr,     {kNone, kNone, kNone},                                               kFrame10,         "screamMambo.ogg"},
    {AvatarType::Rous,       "Rous",       "avatarRous",       1.0416667f,  6, &kSetA,      nullptr,     {MuzzleChange{10, 0.245f, 0.135f}, kNone, kNone},                    kFrame10,         "screamRous.ogg"},
    {AvatarType::Vincent,    "Vincent",    "avatarVincent",    1.0752689f,  4, &kVincent1,  &kVincent2,  {kNone, kNone, kNone},                                               kFrame10,         "screamVincent.ogg"},
    {AvatarType::Arnold,     "Arnold",     "avatarArnold",     1.0f,        5, &kSetA,      nullptr,     {MuzzleChange{10, 0.22f, 0.067f}, kNone, kNone},                     kFrame10,         "screamArnold.ogg"},
    {AvatarType::Jacqueline, "Jacqueline", "avatarJacqueline", 1.0526316f,  4, &kSetA,      nullptr,     {MuzzleChange{10, 0.28f, 0.03f}, kNone, kNone},                      kFrame10,         "screamJacqueline.ogg"},
    {AvatarType::Amber,      "Amber",      "avatarAmber",      1.0416667f,  4, &kSetA,      nullptr,     {MuzzleChange{10, 0.27f, 0.1f}, kNone, kNone},                       kFrame10,         "screamAmber.ogg"},
    {AvatarType::Sambinho,   "Sambinho",   "avatarSambinho",   1.0f,        4, &kSetB,      nullptr,     {kNone, kNone, kNone},                                               kFrame10,         "screamSambinho.ogg"},
    {AvatarType::Han,        "Han",        "avatarHan",        1.0f,        6, &kHan,       nullptr,     {kNone, kNone, kNone},                                               kFrame10,         "screamHan.ogg"},
    {AvatarType::Drakhelis,  "Drakhelis",  "avatarDrakhelis",  1.0f,        5, &kDrakhelis, nullptr,     {kNone, kNone, kNone},                                               kFrame10,         "screamRous.ogg"},
    {AvatarType::Sammy,      "Sammy",      "avatarSammy",      1.0f,        5, &kSetB,      nullptr,     {kNone, kNone, kNone},                                               kFrame10,         "screamVincent.ogg"},
    {AvatarType::King,       "King",       "avatarKing",       1.0f,        5, &kSetB,      nullptr,     {kNone, kNone, kNone},                                               kFrame10,         "screamMambo.ogg"},
    {AvatarType::Wukong,     "Wukong",     "avatarWukong",     1.0f,        4, &kWukong,    nullptr,     {kNone, kNone, kNone},                                               engine::Vec2{-0.03f, -0.09f}, "screamMambo.ogg"},
    {AvatarType::Leader,     "Leader",     "avatarLeader",     1.0f,        6, &kSetA,      nullptr,     {kNone, kNone, kNone},                                               kFrame10,         "screamHan.ogg"},
    {AvatarType::Lifeguard,  "Lifeguard",  "avatarLifeguard",  1.0f,        5, &kSetA,      nullptr,     {MuzzleChange{10, 0.22f, 0.067f}, kNone, kNone},                     kFrame10,         "screamVincent.ogg"},
    {AvatarType::President,  "President",  "avatarPresident",  1.0f,        5, &kSetB,      nullptr,     {kNone, kNone, kNone},                                               kFrame10,         "screamMambo.ogg"},
    {AvatarType::Zombie,     "Zombie",     "avatarZombie",     1.0f,        5, &kSetB,      nullptr,     {MuzzleChange{9, 0.44f, {}}, MuzzleChange{10, 0.43f, {}}, MuzzleChange{11, 0.41f, {}}}, kFrame10, "screamVincent.ogg"},
};
// clang-format on
} // namespace

// Compares types one by one over sixteen rows; the avatar searches once, in init, and keeps the
// pointer.
const AvatarRow* findAvatarRow(AvatarType type) {
    for (const AvatarRow& row : kAvatars)
        if (row.type == type) return &row;
    // Avatar::init takes null as a failure, so a type without a row gives no avatar.
    return nullptr;
}

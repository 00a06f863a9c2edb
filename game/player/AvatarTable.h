#pragma once
// The fixed per-avatar data: sheet, sprite scale, idle frames, the muzzle offset of each of the
// 19 aiming frames, the overcharge point and the scream. Offsets are factors (kx, ky) of the
// content size of the avatar's aiming frame 1, from the sprite's centre, for a gun pointing
// right; frame n points the gun 10 (n - 1) degrees clockwise from straight up.
#include <array>
#include <optional>

#include "engine/base/Geometry.h"
#include "kinds/AvatarType.h"

using MuzzleSet = std::array<engine::Vec2, 19>; // frames 1..19

// One frame of the set replaced; an empty ky keeps the set's.
struct MuzzleChange {
    int frame;
    float kx;
    std::optional<float> ky;
};

struct AvatarRow {
    AvatarType type;
    const char* name;
    const char* sheetName; // the frames' prefix and the sheet's file without ".plist"
    float spriteScale;
    int idleFrames;
    const MuzzleSet* gun1;
    const MuzzleSet* gun2; // the second gun's set; only Vincent carries two
    std::array<std::optional<MuzzleChange>, 3> changes;
    std::optional<engine::Vec2> overcharge; // empty: the muzzle offset of frame 10 (of gun 1)
    const char* scream;
};

// The row of the type; null outside 0..15.
const AvatarRow* findAvatarRow(AvatarType type);

#pragma once
// What the play scene asks the scene manager to load, by rule: the sheets preloaded before it
// shows, the sheets registered for first-use loading, and the sound effects of the equipment
// the profile holds. Pure tables, no state: the scene passes the run's stages and the profile's
// equipment in; the placeholder-art generator walks the same tables.
#include <string>
#include <vector>

#include "kinds/AvatarType.h"
#include "kinds/LevelType.h"
#include "kinds/VehicleType.h"
#include "kinds/WeaponType.h"

namespace GameSceneResources {

// The particle definitions the scene reads while the doors are closed, in load order.
const std::vector<std::string>& particleFiles();

// The eight sheets every play scene preloads before the theme sheets.
const std::vector<std::string>& fixedPreloadSheets();
// The 163 sheets registered before the theme sheets of the remaining stages.
const std::vector<std::string>& fixedRegisteredSheets();
// The 95 sounds every play scene preloads after the equipment's.
const std::vector<std::string>& fixedSounds();

// The sheets of one stage theme (LevelParallaxLayer::getTextureNames).
std::vector<std::string> themeSheets(LevelType type);
// The scream of one avatar type; empty for a value outside the table.
std::string avatarScream(AvatarType type);
const std::vector<std::string>& vehicleSounds(VehicleType type); // empty outside 0..12
const std::vector<std::string>& weaponSounds(WeaponType type);   // empty outside 2..12

// The three lists from the run's stages and the two profile players' equipment.
std::vector<std::string> preloadSheets(LevelType nextLevelToPreload);
std::vector<std::string> registeredSheets(const std::vector<LevelType>& remainingLevels);
struct Equipment {
    AvatarType avatars[2];
    VehicleType vehicles[2];
    std::vector<WeaponType> weapons; // player 1's avatar's four, then player 2's
};
std::vector<std::string> sounds(const Equipment& equipment);

// Every level type that names sheets, and every sound any equipment can ask for: what the
// assets must hold.
std::vector<std::string> everySheet();
std::vector<std::string> everySound();

} // namespace GameSceneResources

/*
 * Builds the name lists behind a play scene's loading: particle definitions, texture sheets and
 * sound files. Lists that never change are built on their first request and then handed out by
 * const reference, while those that depend on the levels or the equipment are assembled afresh and
 * returned by value. The assembled lists start from or end with the fixed ones and may hold a name
 * twice; the two functions covering the whole catalogue pass everything through a set, so theirs
 * are sorted and free of repeats. Nothing here opens a file, so a misspelt name goes unnoticed at
 * this point.
 */
#include "play/GameSceneResources.h"

#include <cstdio>
#include <set>

#include "play/scenery/LevelParallaxLayer.h"

namespace {

using Names = std::vector<std::string>;

// "prefix01" .. "prefixNN" (two digits) or "prefix1" .. "prefixN", each + suffix.
void addRange(Names& out, const char* prefix, int first, int last, bool twoDigits, const char* suffix = "") {
    // A prefix, number and suffix must fit in 63 characters, as snprintf cuts off anything longer
    // without an error.
    char buffer[64];
    for (int i = first; i <= last; ++i) {
        // Both formats take the same three arguments, so the flag changes the padding alone:
        // "gadget" 1 to 2 with two digits gives "gadget01" and "gadget02", while "mission" 1 to 66
        // without gives "mission1" to "mission66". A range whose first exceeds its last adds
        // nothing.
        std::snprintf(buffer, sizeof buffer, twoDigits ? "%s%02d%s" : "%s%d%s", prefix, i, suffix);
        out.emplace_back(buffer);
    }
}

// Sound ranges are written "name01.ogg" to "name03.ogg".
void addSounds(Names& out, const char* prefix, int count) {
    addRange(out, prefix, 1, count, true, ".ogg");
}

// Sheet names carry no extension, unlike the sound and particle names. The numbering style differs
// between families (vehiclePreview and gadget are padded, the others are not), so the flag has to
// follow the family when a range is extended.
Names buildRegistered() {
    Names names{"form", "stats", "menu", "clouds"};
    addRange(names, "range", 1, 50, false);
    names.emplace_back("rangeMini");
    addRange(names, "avatarPreview", 1, 17, false);
    addRange(names, "vehiclePreview", 1, 3, true);
    names.emplace_back("levelPreview");
    addRange(names, "gadget", 1, 2, true);
    addRange(names, "mission", 1, 66, false);
    addRange(names, "achievement", 1, 19, false);
    return names;
}

// Holds what is listed whatever the equipment. A sound named here need not be in a vehicle or
// weapon row as well; the pistol's row, for instance, stays empty because its sounds are here.
Names buildFixedSounds() {
    Names s;
    auto one = [&s](const char* name) { s.emplace_back(name); };
    one("advanceFinish.ogg");
    one("advanceLoop.ogg");
    addSounds(s, "bigRocket", 3);
    one("bling.ogg");
    one("boatJump.ogg");
    one("boatSplash.ogg");
    one("boatDive.ogg");
    one("bonus.ogg");
    one("boxExplosion.ogg");
    one("bulletTime.ogg");
    one("bulletTimeReverse.ogg");
    one("buttonBuy.ogg");
    one("buttonClose.ogg");
    one("buttonOpen.ogg");
    one("cardHold.ogg");
    one("cardUnhold.ogg");
    addSounds(s, "caveDrop", 4);
    addSounds(s, "coinPickUp", 3);
    one("doorClose.ogg");
    one("doorOpen.ogg");
    addSounds(s, "enemyHeavyMachineGun", 3);
    one("enemyPistol.ogg");
    one("enemyTouched.ogg");
    addSounds(s, "explosion", 3);
    one("fish.ogg");
    addSounds(s, "flipCard", 3);
    one("helicopterLoop.ogg");
    one("levelUp.ogg");
    one("menu.ogg");
    addSounds(s, "missileWhistle", 2);
    one("navigation.ogg");
    one("overcharge.ogg");
    addSounds(s, "pistol", 3);
    addSounds(s, "pistolHitFlesh", 3);
    addSounds(s, "pistolHitMetal", 3);
    addSounds(s, "pistolHitWood", 3);
    one("pistolOvercharge.ogg");
    one("pokerChip.ogg");
    one("powerUpAdvance.ogg");
    one("powerUpHealthPack.ogg");
    one("rain.ogg");
    addSounds(s, "rocketLauncher", 3);
    addSounds(s, "rocketLauncherHit", 3);
    addSounds(s, "scream", 5);
    one("scrollClick.ogg");
    one("slam.ogg");
    one("submarineIn.ogg");
    one("submarineOut.ogg");
    one("ticTac.ogg");
    addSounds(s, "thunder", 2);
    addSounds(s, "waterCoinDrop", 2);
    addSounds(s, "waterDrop", 2);
    addSounds(s, "waterSplashBig", 3);
    addSounds(s, "waterSplashSmall", 3);
    addSounds(s, "whisper", 3);
    one("woosh.ogg");
    return s;
}

// One row per vehicle type, in type order.
std::vector<Names> buildVehicleSounds() {
    // The enum value is the row index and the lambda does not check it, so a type with a value
    // above 12 needs a larger table before it gets a row here. Types not mentioned keep an empty
    // row.
    std::vector<Names> rows(13);
    auto at = [&rows](VehicleType t) -> Names& { return rows[static_cast<size_t>(t)]; };
    at(VehicleType::Shark) = {"sharkBite.ogg", "sharkClap.ogg"};
    at(VehicleType::Pirate) = {"krakenScream.ogg", "releaseTheKraken.ogg"};
    at(VehicleType::Surf) = {"doubleJump.ogg"};
    addSounds(at(VehicleType::Hippo), "hippo", 3);
    addSounds(at(VehicleType::Hippo), "flameShot", 3);
    addSounds(at(VehicleType::Hippo), "flameShotHit", 3);
    at(VehicleType::Police) = {"shieldBroken.ogg", "siren.ogg"};
    // Assignment replaces the whole row, so it has to come before addSounds, which appends; the
    // other way round the three rocketLauncher names would be lost.
    at(VehicleType::Submarine) = {"submarineDoors.ogg"};
    addSounds(at(VehicleType::Submarine), "rocketLauncher", 3);
    at(VehicleType::Carriage) = {"confetti01.ogg", "confetti02.ogg", "powerUpSamba.ogg"};
    addSounds(at(VehicleType::Bike), "laser", 3);
    addSounds(at(VehicleType::Bike), "laserHit", 3);
    at(VehicleType::Dragon) = {"wings.ogg"};
    at(VehicleType::Cloud) = {"cloudLoop.ogg"};
    return rows;
}

// Shared by the two laser weapons, so both rows hold the same seven names. The Bike's row repeats
// the six shot and hit sounds but leaves out the power-up one.
Names laserSounds() {
    Names s;
    addSounds(s, "laser", 3);
    addSounds(s, "laserHit", 3);
    s.emplace_back("powerUpLaserGun.ogg");
    return s;
}

// One row per weapon type 0..12; 0 and the pistol add nothing (the pistol's are fixed sounds).
std::vector<Names> buildWeaponSounds() {
    std::vector<Names> rows(13);
    auto at = [&rows](WeaponType t) -> Names& { return rows[static_cast<size_t>(t)]; };
    addSounds(at(WeaponType::HeavyMachineGun), "heavyMachineGun", 3);
    at(WeaponType::HeavyMachineGun).emplace_back("powerUpHeavyMachineGun.ogg");
    at(WeaponType::RocketLauncher) = {"powerUpRocketLauncher.ogg"};
    addSounds(at(WeaponType::FlameShot), "flameShot", 3);
    addSounds(at(WeaponType::FlameShot), "flameShotHit", 3);
    at(WeaponType::FlameShot).emplace_back("powerUpFlameThrower.ogg");
    at(WeaponType::SpreadGun) = {"powerUpSpreadGun.ogg"};
    addSounds(at(WeaponType::SpreadGun), "shotgun", 3);
    at(WeaponType::Laser) = laserSounds();
    addSounds(at(WeaponType::Cluster), "cluster", 3);
    addSounds(at(WeaponType::Cluster), "clusterGrape", 3);
    at(WeaponType::Cluster).emplace_back("powerUpCluster.ogg");
    addSounds(at(WeaponType::HommingMissile), "homingMissile", 3);
    at(WeaponType::HommingMissile).emplace_back("powerUpHomingMissile.ogg");
    addSounds(at(WeaponType::Plasma), "plasma", 3);
    addSounds(at(WeaponType::Plasma), "plasmaLightning", 3);
    at(WeaponType::Plasma).emplace_back("powerUpPlasma.ogg");
    addSounds(at(WeaponType::Cannon), "cannonBall", 3);
    at(WeaponType::Cannon).emplace_back("powerUpCannon.ogg");
    addSounds(at(WeaponType::Football), "ball", 3);
    at(WeaponType::Football).insert(at(WeaponType::Football).end(), {"ballHit01.ogg", "ballHit02.ogg"});
    at(WeaponType::RedLaser) = laserSounds();
    return rows;
}

// Ties an avatar to its scream file. Several avatars may share one file, and an avatar without a
// row has no scream of its own.
struct ScreamRow {
    AvatarType type;
    const char* scream;
};
constexpr ScreamRow kScreams[] = {
    {AvatarType::Mambo, "screamMambo.ogg"},       {AvatarType::King, "screamMambo.ogg"},
    {AvatarType::Wukong, "screamMambo.ogg"},      {AvatarType::President, "screamMambo.ogg"},
    {AvatarType::Rous, "screamRous.ogg"},         {AvatarType::Drakhelis, "screamRous.ogg"},
    {AvatarType::Vincent, "screamVincent.ogg"},   {AvatarType::Sammy, "screamVincent.ogg"},
    {AvatarType::Lifeguard, "screamVincent.ogg"}, {AvatarType::Zombie, "screamVincent.ogg"},
    {AvatarType::Arnold, "screamArnold.ogg"},     {AvatarType::Jacqueline, "screamJacqueline.ogg"},
    {AvatarType::Amber, "screamAmber.ogg"},       {AvatarType::Sambinho, "screamSambinho.ogg"},
    {AvatarType::Han, "screamHan.ogg"},           {AvatarType::Leader, "screamHan.ogg"},
};

// Returned by reference for types outside the tables, so it has to outlive the calls; a local
// vector would leave the caller with a dangling reference.
const Names kEmpty;

// The two vectors must be different objects: inserting a vector's own range into itself is not
// allowed.
void append(Names& out, const Names& more) {
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace

namespace GameSceneResources {

const Names& particleFiles() {
    static const Names files{
        "particlesAshes.plist", "particlesAura.plist", "particlesBlood.plist", "particlesBigExplosion.plist",
        "particlesBigSmoke.plist", "particlesCherry.plist", "particlesDustUpgradeRange.plist",
        "particlesFlameShot.plist", "particlesHugeExplosion.plist", "particlesMagnet.plist",
        "particlesMeltUpgradeRange.plist", "particlesPickEntity.plist", "particlesRainDown.plist",
        "particlesRainImpact.plist", "particlesReborn.plist", "particlesSmallExplosion.plist",
        "particlesSmallSmoke.plist", "particlesSmokeDust.plist", "particlesSmokeTrail.plist",
        "particlesSnow.plist", "particlesTreasureStars.plist", "particlesVolcano.plist",
        "particlesWaterBigImpact.plist", "particlesWaterBigImpactV.plist", "particlesWaterBoat.plist",
        "particlesWaterBubbles.plist", "particlesWaterEngine.plist", "particlesWaterJump.plist",
        "particlesWaterSmallImpact.plist", "particlesWaterSmallImpactV.plist",
        // Made during runs too; read here so no run reads a file mid-play.
        "particlesSparks.plist", "particlesGrapeshot.plist", "particlesConfetti.plist",
        "particlesVehicleCloud.plist"};
    return files;
}

// "form" is in the registered list too, so joining the two lists without a set would name it
// twice.
const Names& fixedPreloadSheets() {
    static const Names names{"containerBox", "entity", "aura", "armory", "form", "gui", "nextScore", "sfx"};
    return names;
}

const Names& fixedRegisteredSheets() {
    static const Names names = buildRegistered();
    return names;
}

const Names& fixedSounds() {
    static const Names names = buildFixedSounds();
    return names;
}

Names themeSheets(LevelType type) {
    return LevelParallaxLayer::getTextureNames(type);
}

// Takes the first row that matches; an empty string means the avatar has none, which callers have
// to test for.
std::string avatarScream(AvatarType type) {
    for (const ScreamRow& row : kScreams)
        if (row.type == type) return row.scream;
    return {};
}

const Names& vehicleSounds(VehicleType type) {
    static const std::vector<Names> rows = buildVehicleSounds();
    const int i = static_cast<int>(type);
    // The index is tested while still signed, since a negative value cast to size_t would become a
    // huge one. With 13 rows, 0 to 12 reach the table and anything else gets the empty list.
    return i >= 0 && i < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(i)] : kEmpty;
}

const Names& weaponSounds(WeaponType type) {
    static const std::vector<Names> rows = buildWeaponSounds();
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(i)] : kEmpty;
}

// Copies the fixed list before extending it, leaving the shared one untouched. If the next level
// is itself Entry or Cave, that theme's names appear twice.
Names preloadSheets(LevelType nextLevelToPreload) {
    Names names = fixedPreloadSheets();
    append(names, themeSheets(LevelType::Entry));
    append(names, themeSheets(LevelType::Cave));
    append(names, themeSheets(nextLevelToPreload));
    return names;
}

// With no levels remaining the result is just the fixed list; a level type that occurs twice adds
// its names twice.
Names registeredSheets(const std::vector<LevelType>& remainingLevels) {
    Names names = fixedRegisteredSheets();
    for (LevelType type : remainingLevels)
        append(names, themeSheets(type));
    return names;
}

// The order is screams, vehicles, weapons, then the fixed sounds, and repeats are kept: with the
// Submarine equipped, "rocketLauncher01.ogg" comes once from its row and once from the fixed list.
// Two equal avatars likewise repeat their scream.
Names sounds(const Equipment& equipment) {
    Names names;
    for (AvatarType avatar : equipment.avatars) {
        std::string scream = avatarScream(avatar);
        // Without this test an avatar lacking a scream would put an empty file name into the list.
        if (!scream.empty()) names.push_back(std::move(scream));
    }
    for (VehicleType vehicle : equipment.vehicles)
        append(names, vehicleSounds(vehicle));
    for (WeaponType weapon : equipment.weapons)
        append(names, weaponSounds(weapon));
    append(names, fixedSounds());
    return names;
}

Names everySheet() {
    std::set<std::string> all(fixedPreloadSheets().begin(), fixedPreloadSheets().end());
    all.insert(fixedRegisteredSheets().begin(), fixedRegisteredSheets().end());
    // The bounds are written out rather than taken from the enum, so a level type numbered above
    // 14 stays out of the result until the limit is raised.
    for (int type = 1; type <= 14; ++type) {
        Names theme = themeSheets(static_cast<LevelType>(type));
        all.insert(theme.begin(), theme.end());
    }
    return Names(all.begin(), all.end());
}

Names everySound() {
    std::set<std::string> all(fixedSounds().begin(), fixedSounds().end());
    // Walks the table directly, so a new row is picked up without a change here, and the set folds
    // files shared by several avatars into one entry.
    for (const ScreamRow& row : kScreams)
        all.insert(row.scream);
    // Here and in the weapon loop, 0 to 12 matches the 13 rows of the table. If a table grows, its
    // loop has to grow with it, or the added rows are missing from the result.
    for (int v = 0; v <= 12; ++v) {
        const Names& s = vehicleSounds(static_cast<VehicleType>(v));
        all.insert(s.begin(), s.end());
    }
    for (int w = 0; w <= 12; ++w) {
        const Names& s = weaponSounds(static_cast<WeaponType>(w));
        all.insert(s.begin(), s.end());
    }
    return Names(all.begin(), all.end());
}

} // namespace GameSceneResources

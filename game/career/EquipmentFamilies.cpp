// The families of the loadout: ride a vehicle, wear an avatar, fit a gadget, upgrade weapons (any
// weapon, a given weapon to a level, every weapon of the avatar to the top), and play a first game.
// Most are tested once the run has started, so a run started with the right equipment does it.
#include <algorithm>

#include "career/Mission.h"
#include "career/MissionFamily.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/GadgetConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "kinds/AvatarType.h"
#include "kinds/GadgetType.h"
#include "kinds/VehicleType.h"
#include "kinds/WeaponType.h"
#include "play/GameState.h"

namespace {

using Arg = MissionTextArg;
using Field = MissionTargetField;
using Guard = MissionGuard;

constexpr int kVehicle(VehicleType type) {
    return static_cast<int>(type);
}
constexpr int kGadget(GadgetType type) {
    return static_cast<int>(type);
}
constexpr int kWeapon(WeaponType type) {
    return static_cast<int>(type);
}

// The goal's parameter is the vehicle: player 1's in the profile.
void rideTheVehicle(Mission& mission, const GameState&, MissionHeld&, const MissionGoal& goal) {
    const VehicleConfig* vehicle = VehicleConfig::getVehicle(static_cast<VehicleType>(goal.parameter));
    if (vehicle && vehicle->isEquipped()) mission.didAccomplish();
}

void wearTheAvatar(Mission& mission, const GameState&, MissionHeld&, const MissionGoal& goal) {
    if (GameManager::getInstance()->_avatar == goal.parameter) mission.didAccomplish();
}

// The goal's gadgets are the types from its parameter to its limit; one in any slot will do.
void fitAGadget(Mission& mission, const GameState&, MissionHeld&, const MissionGoal& goal) {
    for (int type = goal.parameter; type <= goal.limit; ++type) {
        const GadgetConfig* gadget = GadgetConfig::getGadget(static_cast<GadgetType>(type));
        if (gadget && gadget->isEquipped()) {
            mission.didAccomplish();
            return;
        }
    }
}

bool upgraded(const WeaponConfig* weapon) {
    return weapon && weapon->level >= 1;
}

// The pistol, or any weapon player 1's avatar carries in this run.
void upgradeAWeapon(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    const AvatarConfig* avatar = run.getAvatar(1);
    if (upgraded(WeaponConfig::getWeapon(WeaponType::Pistol)) ||
        (avatar && std::any_of(avatar->weapons.begin(), avatar->weapons.end(), upgraded)))
        mission.didAccomplish();
}

// The weapon player 1 has loaded at the check (none: a scene being built or left) is the goal's
// weapon (parameter) at its level (limit) or above.
void useTheUpgradedWeapon(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal& goal) {
    const WeaponConfig* loaded = run.getWeapon(1);
    if (loaded && kWeapon(loaded->type) == goal.parameter && loaded->level >= goal.limit)
        mission.didAccomplish();
}

// Every weapon player 1's avatar carries in this run is at the top level; without an avatar
// nothing is checked.
void everyWeaponAtTheTop(Mission& mission, const GameState& run, MissionHeld&, const MissionGoal&) {
    const AvatarConfig* avatar = run.getAvatar(1);
    if (!avatar) return;
    if (std::all_of(avatar->weapons.begin(), avatar->weapons.end(), [](const WeaponConfig* weapon) {
            return !weapon || weapon->level >= WeaponConfig::kMaxLevel;
        }))
        mission.didAccomplish();
}

// What is left of the games to play: the profile counts the run in the end-of-run pass. The
// count shows only once a game has been played (it is then 0 or less, the plain text).
int gamesLeft(const Mission& mission) {
    const long left = static_cast<long>(mission.intTarget) - GameManager::getInstance()->_gamesPlayed;
    return static_cast<int>(std::max(left, -1L));
}

void showGamesLeft(Mission& mission, const MissionGoal&) {
    const int left = gamesLeft(mission);
    if (left != mission.intTarget) mission.updateTextWithLeft(left);
}

void playAGame(Mission& mission, const GameState&, MissionHeld&, const MissionGoal&) {
    const int left = gamesLeft(mission);
    if (left == mission.intTarget) return;
    mission.updateTextWithLeft(left);
    if (left <= 0) mission.didAccomplish();
}

constexpr MissionHeld kNothingHeld{};

// goals (id, target, parameter, limit, name key) | icon | text key | text arguments | target field |
// guard | check | running amount | held at construction | held reset by the guard | construction step
// clang-format off
const MissionFamily kFamilies[] = {
    {{{{10350, 0, kVehicle(VehicleType::Shark)}}},
     23, "MISSION_TYPE_USE_VEHICLE", {Arg::VehicleName}, Field::None, Guard::Start,
     rideTheVehicle, nullptr, kNothingHeld, nullptr},
    {{{{10501, 0, kVehicle(VehicleType::Surf)}}},
     25, "MISSION_TYPE_USE_VEHICLE", {Arg::VehicleName}, Field::None, Guard::Start,
     rideTheVehicle, nullptr, kNothingHeld, nullptr},
    {{{{10502, 0, kVehicle(VehicleType::Hippo)}}},
     21, "MISSION_TYPE_USE_VEHICLE", {Arg::VehicleName}, Field::None, Guard::Start,
     rideTheVehicle, nullptr, kNothingHeld, nullptr},
    {{{{10503, 0, kVehicle(VehicleType::Submarine)}}},
     24, "MISSION_TYPE_USE_VEHICLE", {Arg::VehicleName}, Field::None, Guard::Start,
     rideTheVehicle, nullptr, kNothingHeld, nullptr},
    {{{{10391, 0, static_cast<int>(AvatarType::Rous)}}},
     4, "MISSION_TYPE_USE_AVATAR", {Arg::AvatarName}, Field::None, Guard::Start,
     wearTheAvatar, nullptr, kNothingHeld, nullptr},
    {{{{10480, 0, kGadget(GadgetType::MorePower1), kGadget(GadgetType::MorePower3)},
       {10481, 0, kGadget(GadgetType::MoreSpeed1), kGadget(GadgetType::MoreSpeed3)},
       {10482, 0, kGadget(GadgetType::MoreAmmo1), kGadget(GadgetType::MoreAmmo3)},
       {10483, 0, kGadget(GadgetType::Magnet), kGadget(GadgetType::Magnet)},
       {10484, 0, kGadget(GadgetType::Accelerator), kGadget(GadgetType::Accelerator)}}},
     7, "MISSION_TYPE_USE_GADGET", {Arg::GadgetName}, Field::None, Guard::Start,
     fitAGadget, nullptr, kNothingHeld, nullptr},
    {{{{10450}}},
     6, "MISSION_TYPE_UPGRADE_WEAPON", {}, Field::None, Guard::Start,
     upgradeAWeapon, nullptr, kNothingHeld, nullptr},
    {{{{10490, 0, kWeapon(WeaponType::HeavyMachineGun), 2},
       {10491, 0, kWeapon(WeaponType::FlameShot), 2},
       {10492, 0, kWeapon(WeaponType::SpreadGun), 3},
       {10493, 0, kWeapon(WeaponType::RocketLauncher), 4}}},
     6, "MISSION_TYPE_UPGRADE_CUSTOM_WEAPON", {Arg::WeaponName, Arg::Limit}, Field::None, Guard::Start,
     useTheUpgradedWeapon, nullptr, kNothingHeld, nullptr},
    {{{{10494, 0, kWeapon(WeaponType::HommingMissile), WeaponConfig::kMaxLevel},
       {10495, 0, kWeapon(WeaponType::Cluster), WeaponConfig::kMaxLevel},
       {10496, 0, kWeapon(WeaponType::Laser), WeaponConfig::kMaxLevel}}},
     6, "MISSION_TYPE_UPGRADE_MAX_CUSTOM_WEAPON", {Arg::WeaponName}, Field::None, Guard::Start,
     useTheUpgradedWeapon, nullptr, kNothingHeld, nullptr},
    {{{{10570}}},
     7, "MISSION_TYPE_PLAY_WITH_ALL_AVATAR_UPGRADED_WEAPONS", {}, Field::None, Guard::DuringRun,
     everyWeaponAtTheTop, nullptr, kNothingHeld, nullptr},
    {{{{10410, 1}}},
     0, "MISSION_TYPE_PLAY_GAME_SINGLE", {Arg::Target}, Field::Int, Guard::None,
     playAGame, nullptr, kNothingHeld, nullptr, showGamesLeft},
};
// clang-format on

} // namespace

MissionFamilyTable equipmentFamilies() {
    return {kFamilies, sizeof kFamilies / sizeof kFamilies[0]};
}

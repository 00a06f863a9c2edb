// Every vehicle and every weapon, all weapons at level 5, in a short autoplayed run. The kit is
// set up as a player's saved progress holds it: the profile and the catalogue write the settings
// file (bought and equipped vehicle and avatar, upgraded weapons, tutorial done). Then
//   - the host program plays a seeded run from that file: it ends well, logs no fault, the
//     autoplay taps to play and the run is not the first game's tutorial;
//   - the same kit plays in this process, from the play scene's menu through the scene manager,
//     with the host's autoplay touching the screen from the recorded frames; there the proof is
//     seen: the soldier rides the vehicle and frames of its sheet are drawn, and the weapon is
//     loaded at level 5 and fires.
// The soldier holds the pistol from the start; any other weapon comes from a pick-up, and the
// weapon boxes draw it from the avatar's four at random, about one box a stage. So the avatar is
// one that carries the weapon (its sheets and sounds are the run's), and once enemies are about
// the run here gets that weapon's pick-up at the soldier, as an opened box would drop it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Autoplay.h"
#include "InProcessPlay.h"
#include "MissingFrames.h"
#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "common/GameFixture.h"
#include "core/profile/GameManager.h"
#include "engine/Director.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "player/Character.h"
#include "world/guns/Gun.h"

namespace {

using engine::Director;

constexpr const char* kFaults[] = {"fault", "runtime error", "AddressSanitizer", "Assertion", "refused"};
constexpr int kHostFrames = 1500;
constexpr int kRunFrames = 1500;      // in-process, from the tap to play
constexpr int kFramesAfterFire = 300; // the weapon's shots fly, hit and burst on

struct Kit {
    const char* name;
    VehicleType vehicle;
    WeaponType weapon; // Pistol: held from the start
    AvatarType avatar;
    unsigned seed;
};

// clang-format off
const Kit kKits[] = {
    {"Boat",            VehicleType::Boat,      WeaponType::Pistol,          AvatarType::Mambo,      11},
    {"Shark",           VehicleType::Shark,     WeaponType::Pistol,          AvatarType::Mambo,      12},
    {"Pirate",          VehicleType::Pirate,    WeaponType::Pistol,          AvatarType::Mambo,      13},
    {"Surf",            VehicleType::Surf,      WeaponType::Pistol,          AvatarType::Mambo,      14},
    {"Hippo",           VehicleType::Hippo,     WeaponType::Pistol,          AvatarType::Mambo,      15},
    {"Police",          VehicleType::Police,    WeaponType::Pistol,          AvatarType::Mambo,      16},
    {"Submarine",       VehicleType::Submarine, WeaponType::Pistol,          AvatarType::Mambo,      17},
    {"Yacht",           VehicleType::Yacht,     WeaponType::Pistol,          AvatarType::Mambo,      18},
    {"Carriage",        VehicleType::Carriage,  WeaponType::Pistol,          AvatarType::Mambo,      19},
    {"Bike",            VehicleType::Bike,      WeaponType::Pistol,          AvatarType::Mambo,      20},
    {"Dragon",          VehicleType::Dragon,    WeaponType::Pistol,          AvatarType::Mambo,      21},
    {"Car",             VehicleType::Car,       WeaponType::Pistol,          AvatarType::Mambo,      22},
    {"Cloud",           VehicleType::Cloud,     WeaponType::Pistol,          AvatarType::Mambo,      23},
    {"Pistol",          VehicleType::Boat,      WeaponType::Pistol,          AvatarType::Mambo,      31},
    {"HeavyMachineGun", VehicleType::Boat,      WeaponType::HeavyMachineGun, AvatarType::Mambo,      32},
    {"RocketLauncher",  VehicleType::Boat,      WeaponType::RocketLauncher,  AvatarType::Mambo,      33},
    {"FlameShot",       VehicleType::Boat,      WeaponType::FlameShot,       AvatarType::Mambo,      34},
    {"SpreadGun",       VehicleType::Boat,      WeaponType::SpreadGun,       AvatarType::Mambo,      35},
    {"Laser",           VehicleType::Boat,      WeaponType::Laser,           AvatarType::Vincent,    36},
    {"Cluster",         VehicleType::Boat,      WeaponType::Cluster,         AvatarType::Arnold,     37},
    {"HommingMissile",  VehicleType::Boat,      WeaponType::HommingMissile,  AvatarType::Rous,       38},
    {"Plasma",          VehicleType::Boat,      WeaponType::Plasma,          AvatarType::Jacqueline, 39},
    {"Cannon",          VehicleType::Boat,      WeaponType::Cannon,          AvatarType::Amber,      40},
    {"Football",        VehicleType::Boat,      WeaponType::Football,        AvatarType::Sambinho,   41},
    {"RedLaser",        VehicleType::Boat,      WeaponType::RedLaser,        AvatarType::Han,        42},
};
// clang-format on

// The test's name in the listings.
void PrintTo(const Kit& kit, std::ostream* out) {
    *out << kit.name;
}

// The shot that flies from a weapon's gun: three guns only throw their sub-shots.
GunType flyingShot(GunType gun) {
    switch (gun) {
    case GunType::SpreadGun:
        return GunType::SpreadGunCartridge;
    case GunType::Cannon:
        return GunType::CannonBall;
    case GunType::Football:
        return GunType::FootballBall;
    default:
        return gun;
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first fault pattern in the text, or null.
const char* faultIn(const std::string& text) {
    for (const char* fault : kFaults)
        if (text.find(fault) != std::string::npos) return fault;
    return nullptr;
}

// What the in-process run showed.
struct Seen {
    bool started = false;
    bool rodeTheVehicle = false;  // the first character's vehicle is the kit's
    bool drewTheVehicle = false;  // a frame of the vehicle's sheet was drawn
    bool loadedTheWeapon = false; // the run state loaded the kit's weapon
    int weaponLevel = -1;         // of the weapon loaded
    bool firedTheWeapon = false;  // a shot of the weapon's gun flew from the soldier
    int frames = 0;               // in all, from the first
};

class KitRunTest : public GameTest, public ::testing::WithParamInterface<Kit> {
protected:
    // The player's saved progress, written by the profile and the catalogue themselves.
    void writeKit(const Kit& kit) {
        GameManager::getInstance()->setTutorialDone(true);
        VehicleConfig* vehicle = VehicleConfig::getVehicle(kit.vehicle);
        ASSERT_NE(vehicle, nullptr);
        vehicle->setIsPurchased(true);
        vehicle->setIsEquipped(true);
        AvatarConfig* avatar = AvatarConfig::getAvatar(kit.avatar);
        ASSERT_NE(avatar, nullptr);
        avatar->setIsPurchased(true);
        avatar->setIsEquipped(true);
        ASSERT_TRUE(kit.weapon == WeaponType::Pistol || avatar->isWeaponAvailable(kit.weapon)) << kit.name;
        for (WeaponConfig* weapon : WeaponConfig::getWeapons())
            while (weapon->level < WeaponConfig::kMaxLevel)
                weapon->upgrade();
        GameManager::getInstance()->save();
        engine::SettingsStore::getInstance()->flush();
    }

    // The host plays the kit from a copy of the saved progress.
    void playInTheHost(const Kit& kit) {
        const std::string folder = tempDir() + "/host";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(settingsPath(), folder + "/settings.plist");
        const std::string log = tempDir() + "/host.log";
        const std::string command = std::string("'") + SKERRIN_HOST_PROGRAM +
                                    "' --headless --autoplay --no-java --seed " + std::to_string(kit.seed) +
                                    " --frames " + std::to_string(kHostFrames) + " --writable '" + folder +
                                    "' >'" + log + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string output = readFile(log);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << kit.name << ": the host ended with status " << status << "\n"
            << output;
        const char* fault = faultIn(output);
        EXPECT_EQ(fault, nullptr) << kit.name << ": the host logged \"" << fault << "\"\n" << output;
        EXPECT_EQ(hosttest::missingFrameIn(output), "") << kit.name << ": the host drew a frame in no sheet";
        EXPECT_NE(output.find("autoplay: tap to play at frame"), std::string::npos)
            << kit.name << ": the autoplay never tapped to play\n"
            << output;
        EXPECT_NE(output.find("run: "), std::string::npos) << kit.name << ": no summary line\n" << output;
        // The saved progress was read: a run of its own, not the first game's tutorial.
        EXPECT_NE(output.find("Run starts: 1 player\n"), std::string::npos)
            << kit.name << ": no run of its own\n"
            << output;
    }

    // The kit in this process, from the play scene's menu, with the host's autoplay touching the
    // screen from the recorded frames.
    Seen playHere(const Kit& kit) {
        restart(); // the profile and the catalogues read the saved progress again
        Seen seen;
        Director* director = Director::getInstance();
        if (!inprocess::openMenu(kit.seed, 1, [this] { step(); })) return seen;

        const VehicleConfig* vehicle = VehicleConfig::getVehicle(kit.vehicle);
        // "VehicleShark" draws frames named "vehicleShark...".
        std::string vehicleSheet = vehicle ? vehicle->key : "";
        if (!vehicleSheet.empty()) vehicleSheet[0] = 'v';
        const WeaponConfig* weapon = WeaponConfig::getWeapon(kit.weapon);
        host::Autoplay autoplay(director->getWindowSize(), writablePath() + "screenshot.png");
        std::vector<host::InputEvent> events;
        bool gaveThePickUp = false;
        int firedAt = 0;
        for (int frame = 0; frame < 4 * kRunFrames; ++frame) {
            inprocess::touchForFrame(autoplay, frame, events);
            step();
            seen.frames = frame + 1;
            if (autoplay.isFinished()) break;
            if (autoplay.getRunStartFrame() < 0) continue;
            seen.started = true;
            if (frame - autoplay.getRunStartFrame() > kRunFrames) break;
            // The tap to play may bring a scene of its own: the running one is asked each frame.
            auto* running = dynamic_cast<GameScene*>(director->getRunningScene());
            GameState* state = running ? running->getGameState() : nullptr;
            GameLayer* layer = running ? running->getGameLayer() : nullptr;
            if (!state || !layer) continue;
            if (const Character* soldier = layer->getFirstCharacter())
                seen.rodeTheVehicle = seen.rodeTheVehicle || soldier->getVehicleType() == kit.vehicle;
            if (!seen.drewTheVehicle && !vehicleSheet.empty()) {
                for (const engine::DrawEntry& e : director->getRenderer()->getLastFrame().entries)
                    if (e.sourceDetail.rfind(vehicleSheet, 0) == 0) seen.drewTheVehicle = true;
            }
            if (!gaveThePickUp && weapon && weapon->powerUpType != GameEntityType::None &&
                state->runStarted && !layer->getEnemies().empty()) {
                giveThePickUp(*layer, weapon->powerUpType);
                gaveThePickUp = true;
            }
            const WeaponConfig* held = state->getWeapon(1);
            if (held && weapon && held->type == kit.weapon) {
                seen.loadedTheWeapon = true;
                seen.weaponLevel = held->level;
                for (const GameEntity* entity : layer->getGuns()) {
                    const auto* shot = dynamic_cast<const Gun*>(entity);
                    if (shot && !shot->isEnemyShot && shot->gunType == flyingShot(weapon->gunType) &&
                        !seen.firedTheWeapon) {
                        seen.firedTheWeapon = true;
                        firedAt = frame;
                    }
                }
            }
            if (seen.drewTheVehicle && seen.firedTheWeapon && frame >= firedAt + kFramesAfterFire) break;
        }
        director->runWithScene(engine::Scene::create());
        step();
        return seen;
    }

    // The weapon's pick-up on the soldier, made and added as an opened box adds its prize: the
    // next frame's collision picks it up.
    static void giveThePickUp(GameLayer& layer, GameEntityType powerUp) {
        Character* soldier = layer.getFirstCharacter();
        GameEntity* pickUp = soldier ? GameEntity::create(powerUp) : nullptr;
        if (!pickUp) return;
        layer.addEntity(pickUp);
        pickUp->setPosition(soldier->getPosition());
    }

    void expectNoFaultLogged(const Kit& kit) {
        for (const std::string& line : logLines()) {
            const char* fault = faultIn(line);
            EXPECT_EQ(fault, nullptr) << kit.name << ": logged \"" << line << "\"";
            EXPECT_EQ(hosttest::missingFrameIn(line), "") << kit.name << ": a frame in no sheet";
        }
    }
};

TEST_P(KitRunTest, PlaysWithoutAFaultAndIsInPlay) {
    const Kit& kit = GetParam();
    writeKit(kit);
    if (HasFatalFailure()) return;
    playInTheHost(kit);

    const Seen seen = playHere(kit);
    expectNoFaultLogged(kit);
    ASSERT_TRUE(seen.started) << kit.name << ": the autoplay never tapped to play (" << seen.frames
                              << " frames)";
    EXPECT_TRUE(seen.rodeTheVehicle) << kit.name;
    EXPECT_TRUE(seen.drewTheVehicle) << kit.name << ": no frame of its sheet drawn";
    EXPECT_TRUE(seen.loadedTheWeapon) << kit.name;
    EXPECT_EQ(seen.weaponLevel, WeaponConfig::kMaxLevel) << kit.name;
    EXPECT_TRUE(seen.firedTheWeapon) << kit.name << ": no shot of its gun";
}

INSTANTIATE_TEST_SUITE_P(EveryVehicleAndWeapon, KitRunTest, ::testing::ValuesIn(kKits),
                         [](const ::testing::TestParamInfo<Kit>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

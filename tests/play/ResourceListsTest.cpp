// The play scene's three resource lists: their fixed contents, the entries chosen by the run's
// stages and by the profile's equipment, and every file they name present on the search paths.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalogue/AvatarConfig.h"
#include "catalogue/WeaponConfig.h"
#include "core/profile/GameManager.h"
#include "engine/platform/FileUtils.h"
#include "play/GameScene.h"
#include "play/GameSceneResources.h"
#include "play/RunStateFixture.h"
#include "play/scenery/LevelParallaxLayer.h"

namespace {

using Names = std::vector<std::string>;
using Set = std::set<std::string>;

// Compared by size with the vector it came from, the set shows whether a name occurs twice, since
// duplicates collapse into one element.
Set asSet(const Names& names) {
    return Set(names.begin(), names.end());
}

bool contains(const Names& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class ResourceListsTest : public RunStateTest {
protected:
    // A null state leaves the scene to supply its own run, which a test reads back through
    // getGameState(). A state passed in moves into the scene, so the caller's pointer is empty
    // afterwards. EXPECT_NE records a failure but does not stop the test.
    GameScene* makeScene(std::unique_ptr<GameState> state = nullptr) {
        GameScene* scene = GameScene::create(false, 1, false, std::move(state));
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    // Writes the enum numbers straight into the profile for both players. The scene reads the
    // profile each time its sound list is asked for, so equip() may be called again on a scene
    // that already exists.
    static void equip(AvatarType a1, AvatarType a2, VehicleType v1, VehicleType v2) {
        GameManager* profile = GameManager::getInstance();
        profile->_avatar = static_cast<int>(a1);
        profile->_avatarPlayer2 = static_cast<int>(a2);
        profile->_vehicle = static_cast<int>(v1);
        profile->_vehiclePlayer2 = static_cast<int>(v2);
    }
};

TEST_F(ResourceListsTest, FixedListsHoldThePartsCountsAndSpelling) {
    // Names is a vector, so this comparison pins the order as well as the contents.
    EXPECT_EQ(GameSceneResources::fixedPreloadSheets(),
              (Names{"containerBox", "entity", "aura", "armory", "form", "gui", "nextScore", "sfx"}));

    const Names& registered = GameSceneResources::fixedRegisteredSheets();
    // The two sizes work together: 163 entries of which 163 are distinct. A name replaced by a
    // copy of another would leave the first count right and fail the second.
    EXPECT_EQ(registered.size(), 163u);
    EXPECT_EQ(asSet(registered).size(), 163u) << "no name twice";
    // Samples both ends of the numbered families and their spelling: "range1" has no leading zero,
    // while "vehiclePreview01" has one.
    for (const char* name :
         {"form", "stats", "menu", "clouds", "range1", "range50", "rangeMini", "avatarPreview1",
          "avatarPreview17", "vehiclePreview01", "vehiclePreview03", "levelPreview", "gadget01", "gadget02",
          "mission1", "mission66", "achievement1", "achievement19"})
        EXPECT_TRUE(contains(registered, name)) << name;
    // The same families with the wrong padding ("range01", "vehiclePreview1", "gadget1") or one
    // past their end ("range51", "mission67", "achievement20").
    for (const char* name :
         {"range01", "range51", "vehiclePreview1", "gadget1", "mission67", "achievement20"})
        EXPECT_FALSE(contains(registered, name)) << name;

    const Names& sounds = GameSceneResources::fixedSounds();
    EXPECT_EQ(sounds.size(), 95u);
    EXPECT_EQ(asSet(sounds).size(), 95u);
    for (const char* name : {"advanceFinish.ogg", "bigRocket03.ogg", "caveDrop04.ogg", "scream05.ogg",
                             "missileWhistle02.ogg", "pistolHitWood03.ogg", "woosh.ogg", "doorClose.ogg"})
        EXPECT_TRUE(contains(sounds, name)) << name;
    // With "caveDrop04.ogg" required above, this fixes the end of that series at 4.
    EXPECT_FALSE(contains(sounds, "caveDrop05.ogg"));

    const Names& particles = GameSceneResources::particleFiles();
    EXPECT_EQ(particles.size(), 34u);
    EXPECT_EQ(particles.front(), "particlesAshes.plist");
    for (const char* made : {"particlesSparks.plist", "particlesGrapeshot.plist", "particlesConfetti.plist",
                             "particlesVehicleCloud.plist"})
        EXPECT_TRUE(contains(particles, made)) << made << " is read before the run, not during it";
}

TEST_F(ResourceListsTest, EquipmentSoundsFollowTheTables) {
    // Mambo and President expect the same file: several avatars may share a scream, which is why a
    // sound list can name one file twice.
    struct ScreamCase {
        AvatarType type;
        const char* scream;
    } screams[] = {{AvatarType::Mambo, "screamMambo.ogg"},      {AvatarType::President, "screamMambo.ogg"},
                   {AvatarType::Drakhelis, "screamRous.ogg"},   {AvatarType::Zombie, "screamVincent.ogg"},
                   {AvatarType::Arnold, "screamArnold.ogg"},    {AvatarType::Leader, "screamHan.ogg"},
                   {AvatarType::Sambinho, "screamSambinho.ogg"}};
    for (const ScreamCase& c : screams)
        EXPECT_EQ(GameSceneResources::avatarScream(c.type), c.scream);
    // The cast reaches the lookup with a bare number; it must answer with an empty name, not with
    // another avatar's scream.
    EXPECT_EQ(GameSceneResources::avatarScream(static_cast<AvatarType>(16)), "");

    EXPECT_TRUE(GameSceneResources::vehicleSounds(VehicleType::Boat).empty());
    EXPECT_EQ(GameSceneResources::vehicleSounds(VehicleType::Hippo).size(), 9u);
    EXPECT_EQ(GameSceneResources::vehicleSounds(VehicleType::Submarine),
              (Names{"submarineDoors.ogg", "rocketLauncher01.ogg", "rocketLauncher02.ogg",
                     "rocketLauncher03.ogg"}));
    // As with the avatars, a number without sounds gives an empty list, which a caller can append
    // without a special case.
    EXPECT_TRUE(GameSceneResources::vehicleSounds(static_cast<VehicleType>(13)).empty());

    EXPECT_TRUE(GameSceneResources::weaponSounds(WeaponType::Pistol).empty());
    EXPECT_EQ(GameSceneResources::weaponSounds(WeaponType::Laser),
              GameSceneResources::weaponSounds(WeaponType::RedLaser));
    // Whole-list comparison, so the order of the ball sounds counts too; for the homing missile
    // below only the last entry is pinned.
    EXPECT_EQ(GameSceneResources::weaponSounds(WeaponType::Football),
              (Names{"ball01.ogg", "ball02.ogg", "ball03.ogg", "ballHit01.ogg", "ballHit02.ogg"}));
    EXPECT_EQ(GameSceneResources::weaponSounds(WeaponType::HommingMissile).back(),
              "powerUpHomingMissile.ogg");
}

// The scene is made for one player, yet the avatar and vehicle of the profile's second player must
// add their sounds as well.
TEST_F(ResourceListsTest, SoundsComeFromBothProfilePlayersInAOnePlayerRun) {
    equip(AvatarType::Arnold, AvatarType::Han, VehicleType::Shark, VehicleType::Cloud);
    GameScene* scene = makeScene();
    const Names sounds = scene->getSoundFilenames();

    // The expected order is built in the same sequence as the scene's list: both screams, the
    // vehicle sounds (two for Shark, one for Cloud), the weapons avatar by avatar, then the fixed
    // sounds. Changing that sequence in the scene breaks the comparison even if no sound is lost.
    Names expected{"screamArnold.ogg", "screamHan.ogg", "sharkBite.ogg", "sharkClap.ogg", "cloudLoop.ogg"};
    for (AvatarType avatar : {AvatarType::Arnold, AvatarType::Han})
        for (const WeaponConfig* weapon : AvatarConfig::getAvatar(avatar)->weapons) {
            // ASSERT leaves the test here, before weapon->type would dereference a null entry.
            ASSERT_NE(weapon, nullptr);
            const Names& more = GameSceneResources::weaponSounds(weapon->type);
            expected.insert(expected.end(), more.begin(), more.end());
        }
    const Names& fixed = GameSceneResources::fixedSounds();
    expected.insert(expected.end(), fixed.begin(), fixed.end());
    EXPECT_EQ(sounds, expected);
    // A second call must rebuild the list, not append to the one returned before.
    EXPECT_EQ(scene->getSoundFilenames(), sounds) << "the same on every call";

    // Two avatars of one type name the scream twice; the scene manager loads it once.
    equip(AvatarType::Mambo, AvatarType::King, VehicleType::Boat, VehicleType::Boat);
    const Names twice = scene->getSoundFilenames();
    // Mambo and King share this scream, so one entry per player makes 2. The shark's sounds are
    // gone because the list follows the profile as it is now.
    EXPECT_EQ(std::count(twice.begin(), twice.end(), "screamMambo.ogg"), 2);
    EXPECT_FALSE(contains(twice, "sharkBite.ogg"));
}

TEST_F(ResourceListsTest, SheetsFollowTheRunsStages) {
    GameScene* scene = makeScene();
    GameState* run = scene->getGameState();

    Names preload = GameSceneResources::fixedPreloadSheets();
    // Entry and Cave are preloaded whatever comes next; only the third theme depends on where the
    // run stands.
    for (LevelType type : {LevelType::Entry, LevelType::Cave, run->getNextLevelToPreload()}) {
        const Names theme = LevelParallaxLayer::getTextureNames(type);
        preload.insert(preload.end(), theme.begin(), theme.end());
    }
    EXPECT_EQ(scene->getPreloadTextureFilenames(), preload);
    // Both sides of the comparison above use getTextureNames(), so it would also hold if themes
    // came back empty. These two literal names rule that out for Cave and Entry.
    EXPECT_TRUE(contains(preload, "levelTransition"));
    EXPECT_TRUE(contains(preload, "levelEntry03"));

    Names registered = GameSceneResources::fixedRegisteredSheets();
    const std::vector<LevelType> remaining = run->getRemainingLevelTypes();
    // With two or more stage types left, the loop below checks the order in which their themes are
    // added, not just a single theme.
    ASSERT_GE(remaining.size(), 2u);
    for (LevelType type : remaining) {
        const Names theme = LevelParallaxLayer::getTextureNames(type);
        registered.insert(registered.end(), theme.begin(), theme.end());
    }
    EXPECT_EQ(scene->getNonPreloadTextureFilenames(), registered);
}

TEST_F(ResourceListsTest, OnTheLastStageNoFurtherThemeIsPreloaded) {
    std::unique_ptr<GameState> state = makeRun();
    size_t last = 0;
    // Counts the links between stages, which gives the zero-based index of the last one: a list of
    // five stages takes four steps, so last is 4. An empty list leaves it at 0.
    for (Level* level = state->firstLevel; level && level->next; level = level->next)
        ++last;
    moveToStage(*state, last);
    ASSERT_EQ(state->getNextLevelToPreload(), LevelType::None);
    // Has to be read before std::move(state) below, which leaves the local pointer null.
    const LevelType current = state->getCurrentLevel();

    GameScene* scene = makeScene(std::move(state));
    Names preload = GameSceneResources::fixedPreloadSheets();
    // Entry's three sheets and Cave's one are still preloaded at the end of the run. They are
    // spelled out here, so a change to those themes shows up in this test too.
    preload.insert(preload.end(), {"levelEntry01", "levelEntry02", "levelEntry03", "levelTransition"});
    EXPECT_EQ(scene->getPreloadTextureFilenames(), preload);

    Names registered = GameSceneResources::fixedRegisteredSheets();
    const Names theme = LevelParallaxLayer::getTextureNames(current);
    registered.insert(registered.end(), theme.begin(), theme.end());
    EXPECT_EQ(scene->getNonPreloadTextureFilenames(), registered) << "only the current stage's theme";
}

TEST_F(ResourceListsTest, ThemeSheetsOfEveryLevelType) {
    // Literal names, because the other tests take themes from getTextureNames() itself and would
    // not notice a wrong one.
    EXPECT_EQ(
        LevelParallaxLayer::getTextureNames(LevelType::Jungle),
        (Names{"levelJungle01", "levelJungle02-1", "levelJungle02-2", "levelJungle02-3", "levelJungle03"}));
    EXPECT_EQ(LevelParallaxLayer::getTextureNames(LevelType::FourthOfJuly),
              (Names{"level4thJuly01", "level4thJuly02"}));
    EXPECT_EQ(LevelParallaxLayer::getTextureNames(LevelType::Cave), (Names{"levelTransition"}));
    EXPECT_TRUE(LevelParallaxLayer::getTextureNames(LevelType::None).empty());
    // 15 is one past the last type summed below; it must yield no sheets, as None does.
    EXPECT_TRUE(LevelParallaxLayer::getTextureNames(static_cast<LevelType>(15)).empty());
    size_t total = 0;
    // The sum over types 1 to 14 catches a theme that loses or gains a sheet without listing all
    // 46 names. Adding a sheet to a theme means raising the total.
    for (int type = 1; type <= 14; ++type)
        total += LevelParallaxLayer::getTextureNames(static_cast<LevelType>(type)).size();
    EXPECT_EQ(total, 46u);
}

TEST_F(ResourceListsTest, EveryNamedFileIsOnTheSearchPaths) {
    auto* files = engine::FileUtils::getInstance();
    // fullPathFor() returning an empty path is what counts as missing. The checks below use
    // EXPECT, so one run reports all the absent files, not just the first.
    auto missing = [files](const std::string& name) { return files->fullPathFor(name).empty(); };
    for (const std::string& sheet : GameSceneResources::everySheet()) {
        // A sheet name carries no extension and stands for two files: "gui" needs both gui.plist
        // and gui.png. Sound and particle names already include theirs.
        EXPECT_FALSE(missing(sheet + ".plist")) << sheet;
        EXPECT_FALSE(missing(sheet + ".png")) << sheet;
    }
    for (const std::string& sound : GameSceneResources::everySound())
        EXPECT_FALSE(missing(sound)) << sound;
    for (const std::string& file : GameSceneResources::particleFiles())
        EXPECT_FALSE(missing(file)) << file;
    // Checked by literal name, independently of the three lists above.
    for (const char* file : {"physics.plist", "musicMenu.ogg", "shaderBlurH.vert", "shaderBlurH.frag",
                             "shaderBlurV.vert", "shaderBlurV.frag", "shaderHSV.vert", "shaderHSV.frag",
                             "velmor.png", "splash.jpg", "video720p.mp4", "tutorial.plist", "poker.png"})
        EXPECT_FALSE(missing(file)) << file;
}

} // namespace

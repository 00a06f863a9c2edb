// One director reset gives a fresh game: every game service that keeps state between calls
// registers its reset with the director, so a test (or a restarted host) starts from nothing.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/AvatarConfig.h"
#include "catalogue/VehicleConfig.h"
#include "catalogue/WeaponConfig.h"
#include "common/GameFixture.h"
#include "common/SceneTestSupport.h"
#include "core/media/ParticleManager.h"
#include "core/media/SoundManager.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/scenes/SceneManager.h"
#include "core/services/AdHelper.h"
#include "core/services/Devices.h"
#include "core/services/InternetConnectionChecker.h"
#include "core/text/LocalizedString.h"
#include "core/text/TimeUtil.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/TouchTracker.h"
#include "engine/Director.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "hud/GUILayer.h"
#include "hud/TutorialLayer.h"
#include "online/GCManagerAndroid.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardSettings.h"
#include "play/Box2DHelpers.h"
#include "play/GameScene.h"
#include "rewards/Achievement.h"
#include "rewards/DailyRewardNode.h"

namespace {

class GameResetTest : public GameTest {};

// One row of the table: a change to a service and a probe for it. The probe must hold at the
// start, fail after the change and hold again after the reset. The middle check is what exposes a
// probe that would say true whatever happened.
struct Service {
    const char* name;
    std::function<void()> dirty; // leaves state a fresh game does not have
    std::function<bool()> fresh;
};

// All services are made dirty before the single reset, so the changes pile up in table order and a
// row must not undo what an earlier one did. To cover a new service, add a row with a change that
// its probe can see.
TEST_F(GameResetTest, OneDirectorResetLeavesEveryGameServiceFresh) {

    // The lambdas run later, from the loops below. The row that captures the fixture needs its
    // file helpers; the probes capture nothing.
    const std::vector<Service> services = {
        {"profile", [] { GameManager::getInstance()->_money = 777; },
         [] { return GameManager::getInstance()->_money == 0; }},
        {"parameter table", [] { ParamManager::getInstance()->getValueForKey("ResetProbe"); },
         [] { return !ParamManager::getInstance()->hasKey("ResetProbe"); }},
        {"catalogues",
         [] {
             // The fields are written directly. The probe joins three catalogues with "and", so
             // one visible change is enough to make it false here, while after the reset all three
             // have to be back at their defaults.
             AvatarConfig::getAvatar(AvatarType::Rous)->purchased = true; // in memory only
             VehicleConfig::getVehicle(VehicleType::Shark)->purchased = true;
             WeaponConfig::getWeapon(WeaponType::Laser)->level = 3;
         },
         [] {
             return !AvatarConfig::getAvatar(AvatarType::Rous)->isPurchased() &&
                    !VehicleConfig::getVehicle(VehicleType::Shark)->isPurchased() &&
                    WeaponConfig::getWeapon(WeaponType::Laser)->level == 0;
         }},
        {"strings",
         [this] {
             // A table read from a file that changes afterwards.
             writeFile("strings/Localized_en.strings", "\"RESET_PROBE\" = \"before\";\n");
             // The test's folder comes first, so its table is found ahead of the shipped file of
             // the same name.
             searchFirstIn(tempDir() + "/strings");
             // The freshness check has already looked this text up, so a table may be cached by
             // now. Without the purge the next lookup could answer from that one and never read
             // the probe file.
             PurgeLocalizedStringCached();
             LocalizedString("RESET_PROBE");
             // With the file gone, only a table still held in memory can answer "before". Once
             // that is dropped, the lookup finds no entry and gives back the key itself, which is
             // what the probe waits for.
             std::filesystem::remove(tempDir() + "/strings/Localized_en.strings");
         },
         [] { return std::string(LocalizedString("RESET_PROBE")) == "RESET_PROBE"; }},
        {"sounds", [] { SoundManager::setEffectsVolume(0.25f); },
         [] { return SoundManager::getEffectsVolume() == 1.0f; }},
        {"particles", [] { ParticleManager::getInstance()->preloadParticles("resetProbe.plist"); },
         [] { return ParticleManager::getInstance()->getCachedCount() == 0; }},
        {"touch tracker",
         [] {
             TouchTracker::getInstance()->trackTouch(engine::Touch::create(0, {1, 1}, 768), nullptr);
         },
         [] { return TouchTracker::getInstance()->getTrackedCount() == 0; }},
        {"scene manager",
         [] {
             // The switch needs a running scene to leave, so one is started and stepped first. No
             // step follows the request, which leaves the switch unfinished when the probe asks.
             engine::Director::getInstance()->runWithScene(engine::Scene::create());
             engine::Director::getInstance()->step(kFrameTime);
             SceneManager::getInstance()->loadAndReplaceNextScene(scenetest::RecordingScene::create());
         },
         [] { return !SceneManager::getInstance()->isSwitching(); }},
        {"wall clock", [] { TimeUtil::setClock([] { return 5.0; }); },
         [] { return TimeUtil::nowSeconds() > 1.5e9; }},
        {"points per metre", [] { setPTMRatio(50.0f); }, [] { return getPTMRatio() == 32.0f; }},
        {"layout scale", [] { LayoutReaderHelper::initWithScaleFactor(3.0f); },
         [] { return LayoutReaderHelper::getScaleFactor() == 2.0f; }},
        {"country code",
         [] {
             // The code is stored first so that the check has one to pick up. The probe asks the
             // checker and not the store, because the reset keeps the store and has to empty only
             // what the checker remembers.
             SDCloudUserDefaults::setStringForKey("FR", InternetConnectionChecker::kCountryCodeKey);
             InternetConnectionChecker::checkCountry(false);
         },
         [] { return InternetConnectionChecker::getCountryCode().empty(); }},
        {"rewarded video", [] { AdHelper::didRewardVideo(); },
         [] { return !AdHelper::isVideoRewardCompleted(); }},
        // The achievement records and the device's advertising id.
        {"achievements",
         [] {
             // Set in memory only: the stored flag goes again, so only a rebuilt table reads false.
             Achievement* first = Achievement::getAchievements().front();
             // The setter also writes a stored flag, which is removed next under a key built from
             // the id: id 7 would give "Achievement7Accomplished".
             first->setIsAccomplished(true);
             SDCloudUserDefaults::removeObjectForKey("Achievement" + std::to_string(first->getId()) +
                                                     "Accomplished");
         },
         [] { return !Achievement::getAchievements().front()->isAccomplished(); }},
        {"advertising id", [] { Devices::useAdvertisingId("reset-probe"); },
         [] { return Devices::getAdvertisingId().empty(); }},
        // The shop: the vehicles' multiplier sum kept between purchases.
        {"multiplier sum",
         [] {
             // The order matters here. The sum is asked for while the yacht counts as purchased,
             // so the raised value is the one kept. Then the stored flag is withdrawn, and a sum
             // worked out anew after the reset comes to 100 again, while a kept one stays higher.
             VehicleConfig::getVehicle(VehicleType::Yacht)->setIsPurchased(true);
             VehicleConfig::getMultiplierSumPercentage();
             SDCloudUserDefaults::setBoolForKey(false, "VehicleYachtPurchased");
         },
         [] { return VehicleConfig::getMultiplierSumPercentage() == 100; }},
        {"game-services deferral", [] { GCManagerAndroid::getInstance()->beginDeferringAchievements(); },
         [] { return !GCManagerAndroid::getInstance()->isDeferringAchievements(); }},
        {"daily-reward countdown", [] { DailyRewardNode::setAccumulator(0.5f); },
         [] { return DailyRewardNode::getAccumulator() == 0.0f; }},
        // The own leaderboard: the base URL set for the run and the manager's held-back score.
        {"leaderboard settings", [] { LeaderboardSettings::setBaseUrlForRun("https://board.example/"); },
         [] { return LeaderboardSettings::getBaseUrl().empty(); }},
        {"leaderboard manager", [] { LeaderboardManager::getInstance()->updateMyScore(40); },
         [] { return LeaderboardManager::getInstance()->pendingScore() == 0; }},
        // The run HUD: the coin count of the last refresh and the coin digits' scale.
        {"HUD shared values",
         [] {
             // The HUD values are filled by a real refresh: the scene is loaded before its GUI
             // layer is used, and the coin count is set to 12 because a refresh at 0 would leave
             // the remembered count looking fresh. The probe wants both the count and the digit
             // scale back at zero.
             GameScene* scene = GameScene::create(true, 1, false, nullptr);
             engine::Director::getInstance()->runWithScene(scene);
             scene->loadScene();
             scene->getGameState()->coins = 12;
             scene->getGUILayer()->updateHUD(0.0f);
         },
         [] { return GUILayer::getPreviousCoinCount() == 0 && GUILayer::getCoinDigitBaseScale() == 0.0f; }},
        // The tutorial's brake-hold time, one for the program.
        {"tutorial brake hold", [] { TutorialLayer::setBrakeHoldTime(2.5f); },
         [] { return TutorialLayer::getBrakeHoldTime() == 0.0f; }},
    };

    // Runs before anything is changed, so a failure here points at state left by an earlier test
    // or at a wrong expected default, not at the reset.
    for (const Service& service : services)
        EXPECT_TRUE(service.fresh()) << service.name << " is not fresh at the start of a test";
    // Each change is probed straight away, before the next service is touched, so a failure names
    // the row that caused it.
    for (const Service& service : services) {
        service.dirty();
        EXPECT_FALSE(service.fresh()) << service.name << ": the probe does not see the change";
    }
    // The director reset of the fixture's tear-down, here with the same store and paths.
    engine::Director::getInstance()->reset();
    // The same probes run again. They look their service up on each call, so none of them holds a
    // pointer from before the reset.
    for (const Service& service : services)
        EXPECT_TRUE(service.fresh()) << service.name << " kept its state over a director reset";
}

} // namespace

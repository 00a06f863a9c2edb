/*
 * Runs the launch sequence from the logo to the menu. init lays out the pictures and listens for
 * the leaderboard login; the first onEnter then does the stored-data work, starts the services and
 * sets a timed action going. From there control passes through callbacks: the action starts the
 * video, the video's events reach onVideoCallback, and that sets the timer that calls handOver.
 * The steps find the nodes and the timer by tag, so a missing picture or player leaves a gap that
 * the sequence steps over. Two stored flags keep the reset and the import from running again on
 * later launches.
 */
#include "core/app/SplashScene.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "career/MilitarRange.h"
#include "career/Mission.h"
#include "catalogue/ItemConfig.h"
#include "core/media/SoundManager.h"
#include "core/profile/DeviceSettings.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/profile/VersionManager.h"
#include "core/scenes/DoorLayer.h"
#include "core/scenes/SceneManager.h"
#include "core/services/AdHelper.h"
#include "core/services/AdjustHelper.h"
#include "core/services/GAHelper.h"
#include "core/services/InternetConnectionChecker.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/events/CustomEventListener.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Sprite.h"
#include "online/LeaderboardManager.h"
#include "play/GameScene.h"
#include "play/GameState.h"
#include "rewards/Achievement.h"
#include "rewards/DailyReward.h"

namespace {
const char* const kOldDailyRewardResetKey = "OldDailyRewardReset";
const char* const kOldDataLoadedKey = "OldDataLoaded";
const char* const kOldApplicationIdentifier = "com.brastovelin.skerrin";
const char* const kVideoFile = "video720p.mp4";
constexpr int kVideoZ = 100;

// A full-screen picture, centred and scaled to cover the scene; null when the image is missing.
engine::Sprite* coverSprite(const std::string& file, const engine::Size& screen) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    // The larger of the two ratios fills the screen and lets the other side run over the edge: a
    // 1280 x 720 picture on a 1024 x 768 screen has 0.8 and 1.067, takes 1.067 and becomes 1365 x
    // 768.
    const engine::Size size = sprite->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f)
        sprite->setScale(std::max(screen.width / size.width, screen.height / size.height));
    sprite->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    return sprite;
}
} // namespace

SplashScene* SplashScene::create() {
    return engine::createRef(new (std::nothrow) SplashScene(), [](SplashScene* s) { return s->init(); });
}

bool SplashScene::init() {
    if (!engine::Scene::init()) return false;
    const engine::Size screen = getContentSize();
    if (engine::Sprite* logo = coverSprite("velmor.png", screen)) addChild(logo, 0, kLogoTag);
    DoorLayer::prefetchTextures(); // the switch to the menu comes at the splash's end
    if (engine::Sprite* backdrop = coverSprite("splash.jpg", screen)) {
        backdrop->setVisible(false);
        addChild(backdrop, 0, kBackdropTag);
    }
    engine::CustomEventListener* login =
        engine::CustomEventListener::create(LeaderboardManager::LeaderboardManagerDidLogin,
                                            [this](engine::CustomEvent*) { didLoginLeaderboard(); });
    engine::Director::getInstance()->getEventDispatcher()->addListener(login, this);
    return true;
}

engine::Size SplashScene::getVideoSize(const engine::Size& screen) {
    // A height of 0 would divide by zero below. A 1024 x 768 screen has aspect 1.33, so the height
    // leads and the video is 1365 x 768; 2400 x 1080 has 2.22, so the width leads and it is 2400 x
    // 1350.
    if (screen.height <= 0.0f) return engine::Size(0.0f, 0.0f);
    if (screen.width / screen.height <= kVideoAspect)
        return engine::Size(screen.height * kVideoAspect, screen.height);
    return engine::Size(screen.width, screen.width / kVideoAspect);
}

SplashScene::~SplashScene() {
    // The login listener made in init captures this; left registered, it would call into a
    // destroyed scene.
    engine::Director::getInstance()->getEventDispatcher()->removeListenersForNode(this);
}

void SplashScene::onEnter() {
    engine::Scene::onEnter();
    if (_entered) return; // the sequence runs once
    _entered = true;
    resetDailyRewardOnce();
    // Has to precede the achievements and the mission count sent below; both classes take part in
    // the import.
    loadOldSaveData();
    // The achievements are built here, on what was just imported, so no run frame pays for the
    // table and its first evaluations.
    Achievement::getAchievements();

    // Only the off case is handled: the volume goes to 0, and while the setting is on it stays as
    // it is.
    if (!isMusicEnabled()) SoundManager::setBackgroundMusicVolume(0.0f);
    if (!isSoundFxEnabled()) SoundManager::setEffectsVolume(0.0f);

    VersionManager::getInstance()->start();
    GAHelper::start();
    AdjustHelper::start();
    AdHelper::start();
    InternetConnectionChecker::start();
    GAHelper::addProgressEvent(GAProgressType::Start, 0, Mission::getNumAccomplishedMissions(), 0);

    engine::VideoPlayer* video = engine::VideoPlayer::create();
    if (video) {
        video->setContentSize(getVideoSize(getContentSize()));
        video->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        video->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
        addChild(video, kVideoZ, kVideoTag);
        video->setEventCallback([this](engine::VideoPlayer* sender, engine::VideoEvent event) {
            onVideoCallback(sender, event);
        });
        video->setFileName(kVideoFile);
        video->setTouchEnabled(false);
        video->setVisible(false);
    }

    // Looks the player up by tag when it runs, rather than keeping a pointer: two seconds pass
    // first, and the player may never have been made.
    auto startVideo = engine::CallFunc::create([this] {
        if (auto* player = dynamic_cast<engine::VideoPlayer*>(getChildByTag(kVideoTag))) {
            player->setVisible(true);
            player->play();
        } else {
            // Nothing to play: hand over as if the video had ended.
            onVideoCallback(nullptr, engine::VideoEvent::Failed);
        }
    });
    if (engine::Node* logo = getChildByTag(kLogoTag)) {
        // The logo itself carries the sequence, so RemoveSelf comes last, once startVideo has run.
        logo->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                                 engine::FadeOut::create(1.0f), startVideo,
                                                 engine::RemoveSelf::create()));
    } else {
        runAction(engine::Sequence::create(engine::DelayTime::create(2.0f), startVideo));
    }
}

void SplashScene::didLoginLeaderboard() {
    LeaderboardManager* leaderboard = LeaderboardManager::getInstance();
    if (leaderboard->isLogged()) leaderboard->refreshLeaderboard(false);
}

// startVideo also calls this, with a null sender and Failed, when there is no player, so the
// sender must not be relied on.
void SplashScene::onVideoCallback(engine::VideoPlayer* /*sender*/, engine::VideoEvent event) {
    if (event == engine::VideoEvent::Playing) {
        if (engine::Node* backdrop = getChildByTag(kBackdropTag))
            backdrop->runAction(
                engine::Sequence::create(engine::DelayTime::create(2.0f), engine::Show::create()));
        return;
    }
    // While the timer runs, a further stopping event is dropped, so it neither restarts the wait
    // nor adds a second hand-over.
    if (getActionByTag(kHandOverActionTag)) return;
    if (engine::Node* video = getChildByTag(kVideoTag)) video->setVisible(false);
    engine::Action* handOverLater = engine::Sequence::create(
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { handOver(); }));
    handOverLater->setTag(kHandOverActionTag);
    runAction(handOverLater);
}

void SplashScene::handOver() {
    AdHelper::requestConsent();
    // If the menu scene cannot be made, nothing is switched and the splash stays on screen; the
    // timer is not set again here.
    if (GameScene* menu = GameScene::create(false, 1, false, nullptr))
        SceneManager::getInstance()->loadAndReplaceNextScene(menu);
}

void SplashScene::resetDailyRewardOnce() {
    if (SDCloudUserDefaults::getBoolForKey(kOldDailyRewardResetKey)) return;
    DailyReward::reset();
    // The flag goes in after the reset: a process ended between the two resets again at the next
    // launch rather than never.
    SDCloudUserDefaults::setBoolForKey(true, kOldDailyRewardResetKey);
    SDCloudUserDefaults::synchronize();
}

std::string SplashScene::getOldSaveDataPath() {
    // No separator is put before Library, so the writable path has to end in one.
    return engine::FileUtils::getInstance()->getWritablePath() + "Library/Preferences/" +
           kOldApplicationIdentifier + ".plist";
}

// Once past the first check, the done flag is set whether the old file is missing, unreadable,
// empty or imported, so a later launch does not look for it again.
void SplashScene::loadOldSaveData() {
    if (SDCloudUserDefaults::getBoolForKey(kOldDataLoadedKey)) {
        engine::logDebug("Old save data already loaded");
        return;
    }
    const std::string path = getOldSaveDataPath();
    engine::logDebug("Old save data path: %s", path.c_str());
    engine::ValueMap oldData;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and reaches the read below; ec keeps a failed lookup from throwing.
    std::error_code ec;
    // Whatever the entry is, not only a regular file: what cannot be read is set aside below.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        engine::logDebug("No old save data found");
    } else {
        engine::log("Recovering old save data");
        // The same bounds as the store's own file: anything else is set aside, once, and the
        // import counts as done, as for a missing old save.
        std::string bytes, error;
        if (engine::readRegularFile(path, engine::SettingsStore::kMaxFileSize, bytes, error) ==
            engine::ReadResult::Failed) {
            std::string aside, asideError;
            if (engine::setAsideUnderFreeName(path, aside, asideError))
                engine::log("Old save data cannot be read (%s); set aside as %s", error.c_str(),
                            aside.c_str());
            else
                engine::log("Old save data cannot be read (%s); not set aside (%s)", error.c_str(),
                            asideError.c_str());
        } else {
            if (!bytes.empty()) engine::PropertyList::parseMap(bytes.data(), bytes.size(), oldData, path);
            if (oldData.empty()) engine::log("Old save data is empty");
        }
    }
    // The flag and everything imported reach the file in one replacement: a process killed
    // during the import leaves neither, and the next launch imports again from scratch.
    SDCloudUserDefaults::Batch batch;
    SDCloudUserDefaults::setBoolForKey(true, kOldDataLoadedKey);
    if (!oldData.empty()) {
        GameManager::getInstance()->loadOldData(oldData);
        // These four get a temporary copy each, so nothing they do to it changes oldData for
        // VersionManager at the end.
        Achievement::loadOldData(engine::ValueMap(oldData));
        Mission::loadOldData(engine::ValueMap(oldData));
        MilitarRange::loadOldData(engine::ValueMap(oldData));
        ItemConfig::loadOldData(engine::ValueMap(oldData));
        VersionManager::getInstance()->loadOldData(oldData);
    }
    SDCloudUserDefaults::synchronize();
}

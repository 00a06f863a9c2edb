#include "core/app/SplashScene.h"

#include "catalogue/ItemConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {
const char* const kOldDataLoadedKey = "OldDataLoaded";
const char* const kOldApplicationIdentifier = "com.brastovelin.skerrin";
} // namespace

SplashScene* SplashScene::create() {
    return engine::createRef(new (std::nothrow) SplashScene(), [](SplashScene* s) { return s->init(); });
}

bool SplashScene::init() {
    return engine::Scene::init();
}

void SplashScene::onEnter() {
    engine::Scene::onEnter();
    loadOldSaveData();
}

std::string SplashScene::getOldSaveDataPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + "Library/Preferences/" +
           kOldApplicationIdentifier + ".plist";
}

void SplashScene::loadOldSaveData() {
    if (SDCloudUserDefaults::getBoolForKey(kOldDataLoadedKey)) {
        engine::log("Old save data already loaded");
        return;
    }
    const std::string path = getOldSaveDataPath();
    engine::log("Old save data path: %s", path.c_str());
    auto* files = engine::FileUtils::getInstance();
    engine::ValueMap oldData;
    if (!files->exists(path)) {
        engine::log("No old save data found");
    } else {
        engine::log("Recovering old save data");
        oldData = files->readValueMap(path);
        if (oldData.empty()) engine::log("Old save data is empty");
    }
    // The flag and everything imported reach the file in one replacement: a process killed
    // during the import leaves neither, and the next launch imports again from scratch.
    SDCloudUserDefaults::Batch batch;
    SDCloudUserDefaults::setBoolForKey(true, kOldDataLoadedKey);
    if (!oldData.empty()) {
        GameManager::getInstance()->loadOldData(oldData);
        ItemConfig::loadOldData(oldData);
    }
    SDCloudUserDefaults::synchronize();
}

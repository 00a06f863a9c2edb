#include "core/profile/VersionManager.h"

#include "bridge/NativeUtils.h"
#include "engine/Director.h"
#include "engine/platform/SettingsStore.h"

namespace {
constexpr const char* kLastVersionKey = "lastVersionInstalled";
constexpr const char* kVersionInstalledPrefix = "versionInstalled";
} // namespace

VersionManager* VersionManager::getInstance() {
    static VersionManager* instance = [] {
        auto* manager = new VersionManager(); // lives for the whole process
        // A fresh director knows no version until start() runs again.
        engine::Director::getInstance()->addCacheHooks("versionManager", nullptr, [manager] {
            manager->_previousVersion.clear();
            manager->_currentVersion.clear();
        });
        return manager;
    }();
    return instance;
}

void VersionManager::start() {
    auto* store = engine::SettingsStore::getInstance();
    const std::string current = NativeUtils::takeString(NativeUtils::getBuildVersion());
    const std::string previous = store->getString(kLastVersionKey, "");
    const std::string flagKey = kVersionInstalledPrefix + current;
    // Without a build version there is nothing to record, and writing "" would lose the
    // version that really ran last.
    if (!current.empty() && !store->getBool(flagKey, false)) {
        store->setBool(flagKey, true);
        store->setString(kLastVersionKey, current);
    }
    _previousVersion = previous;
    _currentVersion = current;
}

bool VersionManager::wasVersionInstalled(std::string version) const {
    return engine::SettingsStore::getInstance()->getBool(kVersionInstalledPrefix + version, false);
}

void VersionManager::loadOldData(const engine::ValueMap& map) {
    auto* store = engine::SettingsStore::getInstance();
    for (const auto& [key, value] : map)
        if (key.find(kVersionInstalledPrefix) != std::string::npos) store->setBool(key, value.asBool());
}

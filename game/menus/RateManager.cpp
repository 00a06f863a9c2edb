/*
 * Decides when a rating prompt is due and remembers whether the running version was rated. The
 * counters live in the settings store under fixed keys, so the lazily made singleton holds none of
 * them itself. Its constructor is where a version change is noticed, and therefore has to run
 * before a count is read.
 */
#include "menus/RateManager.h"

#include <climits>
#include <string>

#include "bridge/NativeUtils.h"
#include "core/profile/VersionManager.h"
#include "engine/Director.h"
#include "engine/platform/SettingsStore.h"

namespace {
constexpr const char* kEventCountKey = "RateEventCount";
constexpr const char* kVersionRatedKey = "LastVersionRated";
constexpr const char* kVersionKey = "CurrentVersionTraking";

engine::SettingsStore* store() {
    return engine::SettingsStore::getInstance();
}
} // namespace

RateManager* RateManager::_instance = nullptr;

RateManager* RateManager::getInstance() {
    if (!_instance) {
        _instance = new RateManager();
        // A fresh director compares the stored version again.
        engine::Director::getInstance()->addCacheHooks("rateManager", nullptr, [] { destroyInstance(); });
    }
    return _instance;
}

void RateManager::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

RateManager::RateManager() {
    const std::string current = VersionManager::getInstance()->getCurrentVersion();
    const std::string stored = store()->getString(kVersionKey);
    if (stored.empty() || stored != current) {
        store()->setInt(kEventCountKey, 0);
        store()->setBool(kVersionRatedKey, false);
        store()->setString(kVersionKey, current);
    }
}

bool RateManager::addRateItEventCount() {
    const int counted = store()->getInt(kEventCountKey);
    // The count stops at INT_MAX rather than overflow. The test below uses the value from before
    // this increment: with 5 stored it fails (5 > 5), with 6 stored, on the seventh call, it
    // passes.
    if (counted < INT_MAX) store()->setInt(kEventCountKey, counted + 1);
    return counted > kEventsBeforePrompt - 1 && !isCurrentVersionRated();
}

bool RateManager::isCurrentVersionRated() const {
    return store()->getBool(kVersionRatedKey);
}

void RateManager::resetRateItEventCount() {
    store()->setInt(kEventCountKey, 0);
}

void RateManager::openRateDialog() {
    // Marked before the dialog is asked for, since no answer comes back here;
    // addRateItEventCount() then returns false until the flag is cleared for a new version.
    store()->setBool(kVersionRatedKey, true);
    openStoreRateItDialog();
}

void openStoreRateItDialog() {
    NativeUtils::openRateDialog();
}

void openURL(const std::string& url) {
    NativeUtils::openURL(url.c_str());
}

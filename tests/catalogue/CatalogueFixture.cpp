#include "CatalogueFixture.h"

#include <cstdio>
#include <filesystem>

#include "catalogue/ItemConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"

namespace {
void forgetGameState() {
    ItemConfig::destroyCatalogues();
    GameManager::destroyInstance();
    ParamManager::destroyInstance();
    PurgeLocalizedStringCached();
}
} // namespace

void CatalogueTest::SetUp() {
    EngineTest::SetUp();
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
    forgetGameState();
}

void CatalogueTest::TearDown() {
    forgetGameState();
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
    EngineTest::TearDown();
}

void CatalogueTest::restart() {
    ItemConfig::destroyCatalogues();
    GameManager::destroyInstance();
    const std::string path = engine::SettingsStore::getInstance()->getPath();
    engine::SettingsStore::destroyInstance();
    engine::SettingsStore::open(path);
}

void CatalogueTest::useParameters(const engine::ValueMap& table) {
    const std::string folder = tempDir() + "/parameters";
    std::filesystem::create_directories(folder);
    auto* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->writeValueMap(table, folder + "/parameters.plist"));
    auto paths = files->getSearchPaths();
    paths.insert(paths.begin(), folder);
    files->setSearchPaths(paths);
    ItemConfig::destroyCatalogues();
    ParamManager::destroyInstance();
}

engine::ValueMap CatalogueTest::gameParameters() {
    auto* files = engine::FileUtils::getInstance();
    return files->readValueMap(files->getResourceRoot() + "config/tarnwick/parameters.plist");
}

engine::Value CatalogueTest::entry(int lockedCoins, int lockedGems, int unlockedCoins, int unlockedGems,
                                   int level) {
    auto price = [](int coins, int gems) {
        return engine::Value(
            engine::ValueMap{{"coins", engine::Value(coins)}, {"gems", engine::Value(gems)}});
    };
    return engine::Value(engine::ValueMap{{"locked", price(lockedCoins, lockedGems)},
                                          {"unlocked", price(unlockedCoins, unlockedGems)},
                                          {"level", engine::Value(level)}});
}

engine::Value CatalogueTest::entriesWithRanks(std::initializer_list<std::pair<const char*, int>> ranks) {
    engine::ValueMap entries;
    for (const auto& [key, rank] : ranks)
        entries[key] = entry(0, 10, 1000, 0, rank);
    return engine::Value(entries);
}

void CatalogueTest::reachRank(int type) {
    for (int rank = 1; rank < type; ++rank) {
        char key[40];
        std::snprintf(key, sizeof key, "MilitarRange%dRewarded", rank);
        SDCloudUserDefaults::setBoolForKey(true, key);
    }
}

int CatalogueTest::countLogLines(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : logLines())
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

bool CatalogueTest::isStored(const std::string& key) {
    const std::string absent = "<absent from the store>";
    return engine::SettingsStore::getInstance()->getString(key, absent) != absent;
}

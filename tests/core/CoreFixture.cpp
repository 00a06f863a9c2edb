/*
 * Brings the game's process-wide state to a known start before a test and clears it again
 * afterwards, so that tests can run in any order. A restart inside a test goes less far: it drops
 * the profile and catalogues and reopens the settings file on the same path.
 */
#include "CoreFixture.h"

#include <filesystem>
#include <fstream>

#include "catalogue/ItemConfig.h"
#include "core/app/GameApplication.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/text/LocalizedString.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "play/Box2DHelpers.h"

void CoreTest::SetUp() {
    EngineTest::SetUp();
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
    GameManager::destroyInstance();
    ItemConfig::destroyCatalogues();
    ParamManager::destroyInstance();
    PurgeLocalizedStringCached();
}

void CoreTest::TearDown() {
    GameManager::destroyInstance();
    ItemConfig::destroyCatalogues();
    ParamManager::destroyInstance();
    PurgeLocalizedStringCached();
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
    // The ratio is global, so a test's own value would carry over into the next one.
    setPTMRatio(32.0f);
    EngineTest::TearDown();
}

void CoreTest::restart() {
    GameManager::destroyInstance();
    ItemConfig::destroyCatalogues();
    engine::SettingsStore::destroyInstance();
    engine::SettingsStore::open(settingsPath());
}

std::string CoreTest::writablePath() const {
    return engine::FileUtils::getInstance()->getWritablePath();
}

std::string CoreTest::settingsPath() const {
    return writablePath() + engine::SettingsStore::kFileName;
}

std::string CoreTest::writeFile(const std::string& relativePath, const std::string& contents) {
    const std::filesystem::path path = std::filesystem::path(tempDir()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the contents are on file before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

void CoreTest::searchFirstIn(const std::string& folder) {
    // Starts from the game's own list, not the current one: a second call replaces the first
    // call's folder.
    auto paths = GameApplication::getSearchPaths();
    paths.insert(paths.begin(), folder);
    engine::FileUtils::getInstance()->setSearchPaths(paths);
}

int CoreTest::countLogLines(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : logLines())
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

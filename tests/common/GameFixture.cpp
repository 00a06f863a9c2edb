/*
 * Adds the game's own state to the engine fixture: language, wall clock, time zone, parameter
 * table and settings file. Helpers that change what the game has loaded put the files in place
 * first and then destroy the singletons, so the next use loads anew. The time zone belongs to the
 * process and no engine reset covers it, so TearDown puts it back itself.
 */
#include "common/GameFixture.h"

#include <gtest/gtest.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "catalogue/ItemConfig.h"
#include "common/FileContents.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/text/TimeUtil.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/platform/SettingsStore.h"
#include "online/LeaderboardManager.h"

void GameTest::SetUp() {
    EngineTest::SetUp();
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
}

void GameTest::TearDown() {
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
    if (_zoneSet) {
        // A TZ that was unset must be unset again: an empty TZ means UTC, while none means the
        // system's default zone.
        if (_hadZone)
            ::setenv("TZ", _oldZone.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        _zoneSet = false;
    }
    EngineTest::TearDown();
}

void GameTest::restart() {
    GameManager::destroyInstance();
    LeaderboardManager::destroyInstance();
    ItemConfig::destroyCatalogues();
    engine::SettingsStore::destroyInstance();
    engine::SettingsStore::open(settingsPath());
}

std::string GameTest::writablePath() const {
    return engine::FileUtils::getInstance()->getWritablePath();
}

std::string GameTest::settingsPath() const {
    return writablePath() + engine::SettingsStore::kFileName;
}

std::string GameTest::writeFile(const std::string& relativePath, const std::string& contents) {
    // An absolute relativePath would replace the test's folder, as joining std::filesystem paths
    // does.
    const std::filesystem::path path = std::filesystem::path(tempDir()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the contents are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
}

void GameTest::searchFirstIn(const std::string& folder) {
    auto* files = engine::FileUtils::getInstance();
    auto paths = files->getSearchPaths();
    paths.insert(paths.begin(), folder);
    files->setSearchPaths(paths);
}

void GameTest::useParameters(const engine::ValueMap& table) {
    const std::string folder = tempDir() + "/parameters";
    std::filesystem::create_directories(folder);
    // On failure the ASSERT returns before the search paths or the singletons are touched.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMap(table, folder + "/parameters.plist"));
    searchFirstIn(folder);
    ItemConfig::destroyCatalogues();
    ParamManager::destroyInstance();
}

engine::ValueMap GameTest::gameParameters() {
    auto* files = engine::FileUtils::getInstance();
    // Built from the resource root and not looked up, so a table put in front by useParameters
    // does not hide this one.
    return files->readValueMap(files->getResourceRoot() + "config/tarnwick/parameters.plist");
}

void GameTest::setWallClock(double seconds) {
    _wallClock = seconds;
    // The clock reads _wallClock at each call, so a later setWallClock shows at once; stepping
    // frames does not move it.
    TimeUtil::setClock([this] { return _wallClock; });
}

void GameTest::setTimeZone(const char* zone) {
    // Only the first call saves the old zone; otherwise a second call would save the test's own
    // zone as the one to restore.
    if (!_zoneSet) {
        const char* old = std::getenv("TZ");
        _hadZone = old != nullptr;
        _oldZone = old ? old : "";
        _zoneSet = true;
    }
    ::setenv("TZ", zone, 1);
    ::tzset();
}

engine::ValueMap GameTest::readStoredSettings() {
    engine::SettingsStore::destroyInstance();
    const std::string text = testsupport::readFile(settingsPath());
    engine::ValueMap values;
    std::string error;
    // EXPECT, since ASSERT cannot be used in a function that returns a value; after a failure the
    // map comes back as the parser left it.
    EXPECT_TRUE(engine::PropertyList::parseMap(text.data(), text.size(), values, settingsPath(), &error))
        << "the settings file must parse: " << error;
    return values;
}

int GameTest::countLogLines(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : logLines())
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

bool GameTest::isStored(const std::string& key) {
    const std::string absent = "<absent from the store>";
    return engine::SettingsStore::getInstance()->getString(key, absent) != absent;
}

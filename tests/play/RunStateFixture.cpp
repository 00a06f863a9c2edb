/*
 * Gives the run-state tests a repeatable start and lets each one shape the profile, the parameter
 * table and the run before it asserts. A changed parameter travels through a plist on disk, after
 * which the loaded catalogues and the ParamManager are destroyed, so set it before the run that
 * should use it is made.
 */
#include "RunStateFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "career/MilitarRange.h"
#include "catalogue/ItemConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/services/RandomSource.h"
#include "engine/platform/FileUtils.h"

void RunStateTest::SetUp() {
    GameTest::SetUp();
    setWallClock(kNoon);
    seedRandom(kSeed);
}

std::unique_ptr<GameState> RunStateTest::makeRun(int numPlayers) {
    return std::make_unique<GameState>(numPlayers);
}

GameManager& RunStateTest::profile() {
    return *GameManager::getInstance();
}

void RunStateTest::setParameter(const std::string& table, const std::string& entry,
                                const engine::Value& value) {
    auto* files = engine::FileUtils::getInstance();
    // The copy is taken once and kept, so a second call adds its change to the first.
    if (_parameters.empty()) _parameters = gameParameters();
    _parameters[table].asValueMap()[entry] = value;

    const std::string folder = tempDir() + "/parameters";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/parameters.plist";
    ASSERT_TRUE(files->writeValueMap(_parameters, path));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    std::string plist = text.str();
    // The replacement does not contain the searched text, so the loop ends once each occurrence is
    // gone.
    for (size_t at; (at = plist.find("123456.75")) != std::string::npos;)
        plist.replace(at, 9, "nan");
    std::ofstream(path, std::ios::trunc) << plist;

    // Later calls only rewrite the plist in the folder already on the search paths.
    if (!_ownTable) searchFirstIn(folder);
    _ownTable = true;
    ItemConfig::destroyCatalogues();
    ParamManager::destroyInstance();
}

void RunStateTest::reachRank(int type) {
    for (MilitarRange* rank : MilitarRange::getRanges())
        rank->setRewarded(rank->level < type);
}

Level& RunStateTest::moveToStage(GameState& run, size_t place, float elapsed) {
    Level& level = *run.levels.at(place);
    run.currentLevel = &level;
    level.elapsed = elapsed;
    return level;
}

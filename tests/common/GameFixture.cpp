#include "common/GameFixture.h"

#include "catalogue/ItemConfig.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/text/LocalizedString.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "play/Box2DHelpers.h"

void GameTest::SetUp() {
    EngineTest::SetUp();
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
    resetGame();
}

void GameTest::TearDown() {
    resetGame();
    engine::Application::setCurrentLanguage(engine::LanguageType::English);
    EngineTest::TearDown();
}

void GameTest::resetGame() {
    GameManager::destroyInstance();
    ItemConfig::destroyCatalogues();
    ParamManager::destroyInstance();
    PurgeLocalizedStringCached();
    setPTMRatio(32.0f);
}

std::string GameTest::writablePath() const {
    return engine::FileUtils::getInstance()->getWritablePath();
}

int GameTest::countLogLines(const std::string& fragment) const {
    int count = 0;
    for (const auto& line : logLines())
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

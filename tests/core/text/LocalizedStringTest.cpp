#include "common/GameFixture.h"

#include <cstdio>

#include "core/app/GameApplication.h"
#include "core/text/LocalizedString.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"

namespace {

class LocalizedStringTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        searchFirstIn(tempDir() + "/strings");
    }
    void writeStrings(const char* language, const std::string& contents) {
        writeFile(std::string("strings/Localized_") + language + ".strings", contents);
    }
};

TEST_F(LocalizedStringTest, LookupGivesTheTextOrTheVeryKey) {
    writeStrings("en", "\"MENU_PLAY\" = \"Play\";\n"
                       "\"MENU_EMPTY\" = \"\";\n"
                       "\"MENU_PLAY\" = \"Second\";\n"
                       "\"MENU_LINES\" = \"one\\ntwo\";\n");
    EXPECT_STREQ(LocalizedString("MENU_PLAY"), "Play");
    EXPECT_STREQ(LocalizedString("MENU_PLAY"), "Play");
    EXPECT_STREQ(LocalizedString("MENU_LINES"), "one\ntwo");
    const char* missing = "MENU_MISSING";
    EXPECT_EQ(LocalizedString(missing), missing);
    const char* empty = "MENU_EMPTY";
    EXPECT_EQ(LocalizedString(empty), empty);
    EXPECT_STREQ(LocalizedString(nullptr), "");
}

TEST_F(LocalizedStringTest, DeviceLanguageChoosesTheFileAtLoadTime) {
    writeStrings("en", "\"MENU_PLAY\" = \"Play\";\n");
    writeStrings("fr", "\"MENU_PLAY\" = \"Jouer\";\n");
    writeStrings("pt-br", "\"MENU_PLAY\" = \"Jogar\";\n");
    struct Case {
        engine::LanguageType language;
        const char* text;
    };
    const Case cases[] = {
        {engine::LanguageType::French, "Jouer"},
        {engine::LanguageType::Portuguese, "Jogar"},
        {engine::LanguageType::Other, "Play"},
        {engine::LanguageType::English, "Play"},
    };
    for (const auto& c : cases) {
        engine::Application::setCurrentLanguage(c.language);
        PurgeLocalizedStringCached();
        EXPECT_STREQ(LocalizedString("MENU_PLAY"), c.text);
    }
    // A change of language without a purge keeps the loaded table.
    engine::Application::setCurrentLanguage(engine::LanguageType::French);
    EXPECT_STREQ(LocalizedString("MENU_PLAY"), "Play");
}

TEST_F(LocalizedStringTest, MissingFileShowsKeysLogsOnceAndIsRetried) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(tempDir() + "/empty");
    files->setSearchPaths(GameApplication::getSearchPaths());
    engine::Application::setCurrentLanguage(engine::LanguageType::German);
    clearLog();
    const char* key = "MENU_PLAY";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LocalizedString(key), key);
    EXPECT_EQ(countLogLines("Localized_de.strings"), 1);

    // Each lookup tries again, so a file that appears is read without a purge.
    writeFile("empty/localization/Localized_de.strings", "\"MENU_PLAY\" = \"Spielen\";\n");
    EXPECT_STREQ(LocalizedString(key), "Spielen");

    std::remove((tempDir() + "/empty/localization/Localized_de.strings").c_str());
    files->purgeLookupCache();
    EXPECT_STREQ(LocalizedString(key), "Spielen") << "loaded texts stay until a purge";
    PurgeLocalizedStringCached();
    EXPECT_EQ(LocalizedString(key), key);
}

TEST_F(LocalizedStringTest, FormattedTextsNeverTrustATranslationThatDoesNotFit) {
    writeStrings("en", "\"GAME_DISTANCE\" = \"%d m\";\n"
                       "\"GAME_RANK\" = \"%s: rank %d\";\n"
                       "\"GAME_BROKEN\" = \"%s %s\";\n");
    writeStrings("fr", "\"GAME_DISTANCE\" = \"%s m\";\n"
                       "\"GAME_RANK\" = \"rang %2$d : %1$s\";\n"
                       "\"GAME_BROKEN\" = \"%s\";\n");
    engine::Application::setCurrentLanguage(engine::LanguageType::French);
    clearLog();

    EXPECT_EQ(LocalizedFormat("GAME_RANK", "Mambo", 4), "rang 4 : Mambo");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LocalizedFormat("GAME_DISTANCE", 250), "250 m");
    EXPECT_EQ(countLogLines("GAME_DISTANCE"), 1);
    EXPECT_EQ(LocalizedFormat("GAME_BROKEN", 1), "GAME_BROKEN");
    EXPECT_EQ(LocalizedFormat("GAME_MISSING", 1), "GAME_MISSING");
    EXPECT_EQ(LocalizedFormat("GAME_RANK"), "GAME_RANK") << "arguments forgotten by the caller";
    EXPECT_EQ(countLogLines("GAME_BROKEN"), 1);
    EXPECT_EQ(LocalizedFormat(nullptr), "");
}

} // namespace

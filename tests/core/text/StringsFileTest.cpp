#include <gtest/gtest.h>

#include "core/text/StringsFile.h"

namespace {

TEST(StringsFile, LinesFollowTheReadingRules) {
    struct Case {
        const char* line;
        const char* key; // null: the line gives no entry
        const char* text;
    };
    const Case cases[] = {
        {"\"MENU_PLAY\" = \"Play\";", "MENU_PLAY", "Play"},
        {"MENU_PLAY=Play;", "MENU_PLAY", "Play"},
        {"\t \"MENU_PLAY\"\t=\t\"Play\";\t", "MENU_PLAY", "Play"},
        {"\"A\" = \"x = y = z\";", "A", "x = y = z"},
        {"\"A\" = \"one\\ntwo\";", "A", "one\ntwo"},
        {"\"A\" = \"a\\tb\\\\c\";", "A", "a\\tb\\\\c"},
        {"\"A\" = \"\\n\\n\";", "A", "\n\n"},
        {"\"A\" = \"Play\";\r", "A", "Play"},
        {"\"A\" = \"Play\" ;", "A", "Play\" "},
        {"\"A\" = \"\";", "A", ""},
        {"\"A\" = \"see http://example.org\";", nullptr, nullptr},
        {"// \"A\" = \"x\";", nullptr, nullptr},
        {"\"A\" = \"x\"; /* note */", nullptr, nullptr},
        {"no equals sign here", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        StringsFile::Table table;
        StringsFile::parseLine(c.line, table);
        if (!c.key) {
            EXPECT_TRUE(table.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(table.size(), 1u) << c.line;
        EXPECT_EQ(table.begin()->first, c.key) << c.line;
        EXPECT_EQ(table.begin()->second, c.text) << c.line;
    }
}

TEST(StringsFile, WholeFileKeepsTheFirstTextAndReadsInsideBlockComments) {
    const std::string contents = "/* Menu texts\n"
                                 "\"INSIDE\" = \"read\";\n"
                                 "*/\n"
                                 "\"MENU_PLAY\" = \"Play\";\r\n"
                                 "\"MENU_PLAY\" = \"Second\";\n"
                                 "\"MENU_SHOP\" = \"Shop\";"; // no line feed at the end
    const auto table = StringsFile::parse(contents);
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at("INSIDE"), "read");
    EXPECT_EQ(table.at("MENU_PLAY"), "Play");
    EXPECT_EQ(table.at("MENU_SHOP"), "Shop");
}

TEST(StringsFile, LanguageChoosesTheFile) {
    using L = engine::LanguageType;
    EXPECT_STREQ(StringsFile::fileNameForLanguage(L::French), "Localized_fr.strings");
    EXPECT_STREQ(StringsFile::fileNameForLanguage(L::Italian), "Localized_it.strings");
    EXPECT_STREQ(StringsFile::fileNameForLanguage(L::German), "Localized_de.strings");
    EXPECT_STREQ(StringsFile::fileNameForLanguage(L::Spanish), "Localized_es.strings");
    EXPECT_STREQ(StringsFile::fileNameForLanguage(L::Portuguese), "Localized_pt-br.strings");
    EXPECT_STREQ(StringsFile::fileNameForLanguage(L::English), "Localized_en.strings");
    EXPECT_STREQ(StringsFile::fileNameForLanguage(L::Other), "Localized_en.strings");
}

} // namespace
